# SPDX-License-Identifier: MIT
# ppc64el: Debian's g++-powerpc64le-linux-gnu, programs run by qemu-ppc64le-static.
set(CMAKE_SYSTEM_PROCESSOR powerpc64le)
set(numerello_triple powerpc64le-linux-gnu)
set(numerello_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
