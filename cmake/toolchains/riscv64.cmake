# SPDX-License-Identifier: MIT
# riscv64: Debian's g++-riscv64-linux-gnu, programs run by qemu-riscv64-static.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(numerello_triple riscv64-linux-gnu)
set(numerello_qemu riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
