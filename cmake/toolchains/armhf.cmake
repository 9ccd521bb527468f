# SPDX-License-Identifier: MIT
# armhf: Debian's g++-arm-linux-gnueabihf, programs run by qemu-arm-static.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(numerello_triple arm-linux-gnueabihf)
set(numerello_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
