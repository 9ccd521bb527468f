#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the engine, text, resource and command-line tests with Debian's cross compilers and runs
# them under qemu-user-static (cmake/toolchains/ARCH.cmake), then feeds the same lines of every
# kind (tests/process/lines_of_every_kind.py: valid, invalid, long, non-ASCII, malformed) to every
# architecture's converter and to the native one: --batch, --json and --explain must give the same
# bytes, exit status included.
#   scripts/cross_test.sh [ARCH...]
# (default: i686 armhf s390x; all: i686 armhf arm64 s390x ppc64el riscv64; `scripts/deps.sh
# cross` installs every compiler). NUMERELLO_REFERENCE names the native converter (default: the
# release build's, else the run build's); without it nothing is compared, which is a failure.
# NUMERELLO_CROSS_CLANG=1 builds with clang++ for the same triples instead of g++.
# NUMERELLO_CROSS_LINES sets the number of compared lines (default 20,000).
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(i686 armhf s390x)
jobs=$(nproc)
reference=${NUMERELLO_REFERENCE:-}
if [ -z "$reference" ]; then
    reference=build/default/cli/numerello-convert
    [ -x "$reference" ] || [ ! -x build/run/cli/numerello-convert ] || reference=build/run/cli/numerello-convert
fi
compiler=g++
clang=()
if [ "${NUMERELLO_CROSS_CLANG:-0}" = 1 ]; then
    compiler=clang++
    clang=(-DNUMERELLO_CROSS_CLANG=ON)
fi
if [ ! -x "$reference" ]; then
    echo "cross_test.sh: no native converter at $reference to compare with (build the default or run preset first, or set NUMERELLO_REFERENCE)" >&2
    exit 1
fi
declare -A triple=([i686]=i686-linux-gnu [armhf]=arm-linux-gnueabihf [arm64]=aarch64-linux-gnu
                   [s390x]=s390x-linux-gnu [ppc64el]=powerpc64le-linux-gnu [riscv64]=riscv64-linux-gnu)
for arch in "${arches[@]}"; do
    if [ -z "${triple[$arch]:-}" ]; then
        echo "cross_test.sh: unknown architecture '$arch' (use ${!triple[*]})" >&2
        exit 2
    fi
    if ! command -v "${triple[$arch]}-g++" >/dev/null; then
        echo "cross_test.sh: ${triple[$arch]}-g++ is missing (scripts/deps.sh cross installs g++-${triple[$arch]})" >&2
        exit 1
    fi
done
mkdir -p build/cross
lines=build/cross/lines
/usr/bin/python3 tests/process/lines_of_every_kind.py "${NUMERELLO_CROSS_LINES:-20000}" 20261219 "$lines"
for arch in "${arches[@]}"; do
    dir=build/cross/$arch${clang:+-clang}
    echo "== $arch ($compiler)"
    if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$arch.cmake" \
               "${clang[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
               -DNUMERELLO_GUI=OFF -DNUMERELLO_RESOURCES=ON -DNUMERELLO_BENCH=OFF &&
           cmake --build "$dir" -j "$jobs"; } >"$dir.log" 2>&1; then
        tail -n 40 "$dir.log"
        exit 1
    fi
    if ! ctest --test-dir "$dir" -j "$jobs" --timeout 900 >"$dir/ctest.log" 2>&1; then
        cat "$dir/ctest.log"
        exit 1
    fi
    # The summary, and which tests did not run and why (a skip is not a pass).
    sed -n '/tests passed/,$p' "$dir/ctest.log" | grep -v -e '^Total Test time' -e '^$'
    timeout 1200 bash tests/process/same_output.sh "$reference" "$dir/tests/numerello-convert-emulated" \
        "$lines" "$arch"
done
