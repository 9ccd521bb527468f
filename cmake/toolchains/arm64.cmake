# SPDX-License-Identifier: MIT
# arm64: Debian's g++-aarch64-linux-gnu, programs run by qemu-aarch64-static.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(numerello_triple aarch64-linux-gnu)
set(numerello_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
