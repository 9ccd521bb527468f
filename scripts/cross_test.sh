#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the engine, text, resource and command-line tests with Debian's cross compilers and runs
# them under qemu-user-static (cmake/toolchains/ARCH.cmake), then feeds the same random batch
# lines to every architecture's converter and to the native one: the output must be the same
# bytes. Usage: scripts/cross_test.sh [ARCH...] (default: i686 armhf s390x; all: i686 armhf arm64
# s390x ppc64el riscv64). NUMERELLO_REFERENCE names the native converter (default: the release
# build's).
set -euo pipefail
cd "$(dirname "$0")/.."
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(i686 armhf s390x)
jobs=$(nproc)
reference=${NUMERELLO_REFERENCE:-build/default/cli/numerello-convert}
mkdir -p build/cross
/usr/bin/python3 - build/cross/lines <<'PY'
import random, sys
rng = random.Random(20261219)
bases = ["dec", "hex", "bin", "oct", "none"]
digits = {"dec": "0123456789", "hex": "0123456789ABCDEFabcdef", "bin": "01", "oct": "01234567",
          "none": "0123456789"}
with open(sys.argv[1], "w") as out:
    for _ in range(50000):
        source, target = rng.choice(bases), rng.choice(bases[:4] + ["none"])
        n = rng.choice([1, 3, 8, 15, 16, 17, 20, 30, 53, 64, 120, 400])
        numeral = "".join(rng.choice(digits[source]) for _ in range(n))
        if rng.random() < 0.7:
            cut = rng.randrange(0, n + 1)
            numeral = numeral[:cut] + "." + numeral[cut:]
        out.write(f"{source}\t{target}\t{numeral}\n")
PY
for arch in "${arches[@]}"; do
    dir=build/cross/$arch
    echo "== $arch"
    if ! { cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$arch.cmake" \
               -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DNUMERELLO_GUI=OFF \
               -DNUMERELLO_RESOURCES=ON -DNUMERELLO_BENCH=OFF &&
           cmake --build "$dir" -j "$jobs"; } >"$dir.log" 2>&1; then
        tail -n 40 "$dir.log"
        exit 1
    fi
    if ! ctest --test-dir "$dir" -j "$jobs" --timeout 900 >"$dir/ctest.log" 2>&1; then
        cat "$dir/ctest.log"
        exit 1
    fi
    grep 'tests passed' "$dir/ctest.log"
    # The lines are well formed: both converters must exit 0.
    if ! "$dir/tests/numerello-convert-emulated" --batch <build/cross/lines >"$dir/batch.out"; then
        echo "$arch: the batch failed" >&2
        exit 1
    fi
    if [ ! -x "$reference" ]; then
        echo "$arch: no native converter at $reference, so the batch output was not compared"
    else
        "$reference" --batch <build/cross/lines >build/cross/native.out ||
            { echo "the native converter's batch failed" >&2; exit 1; }
        if ! cmp -s build/cross/native.out "$dir/batch.out"; then
            echo "$arch: the batch output differs from the native converter's:" >&2
            diff build/cross/native.out "$dir/batch.out" | head -n 10 >&2
            exit 1
        fi
        echo "$arch: $(wc -l <"$dir/batch.out") batch lines, the same bytes as the native converter"
    fi
done
