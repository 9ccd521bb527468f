# SPDX-License-Identifier: MIT
# i686: Debian's g++-i686-linux-gnu, programs run by qemu-i386-static.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(numerello_triple i686-linux-gnu)
set(numerello_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
