# SPDX-License-Identifier: MIT
# A cross build with Debian's g++-<triple> whose programs (tests, build tools) run under
# qemu-user-static. Included by the per-architecture files, which set numerello_triple and
# numerello_qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${numerello_triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${numerello_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${numerello_qemu}-static -L /usr/${numerello_triple})
