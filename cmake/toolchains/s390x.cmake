# SPDX-License-Identifier: MIT
# s390x: Debian's g++-s390x-linux-gnu, programs run by qemu-s390x-static.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(numerello_triple s390x-linux-gnu)
set(numerello_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
