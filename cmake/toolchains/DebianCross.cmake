# SPDX-License-Identifier: MIT
# A cross build with Debian's g++-<triple> whose programs (tests, build tools) run under
# qemu-user-static. Included by the per-architecture files, which set numerello_triple and
# numerello_qemu. With -DNUMERELLO_CROSS_CLANG=ON the compiler is clang++ for the same triple,
# with the cross g++'s libraries and headers.
set(CMAKE_SYSTEM_NAME Linux)
if(NUMERELLO_CROSS_CLANG)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_CXX_COMPILER_TARGET ${numerello_triple})
else()
    set(CMAKE_CXX_COMPILER ${numerello_triple}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${numerello_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${numerello_qemu}-static -L /usr/${numerello_triple})
