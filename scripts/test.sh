#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the dependencies, then builds and runs every test: the unit and process tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, the web
# build (engine tests under node, the page in headless Chromium), the cross builds' tests under
# qemu, and last the whole suite on the release build, whose ctest summary is the final line.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --no-deps ]; then
    export NUMERELLO_SKIP_DEPS=1
    shift
fi
scripts/deps.sh test
# Every tool is installed now: a process test that finds one missing fails instead of skipping.
export NUMERELLO_REQUIRE_TOOLS=1
jobs=$(nproc)
fuzz_seconds=${NUMERELLO_FUZZ_SECONDS:-60}

echo "== formatting of the project's own sources"
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
    echo "clang-format: the files above drift from .clang-format (clang-format -i fixes them)" >&2
    exit 1
fi

echo "== sanitized build and tests"
# build PRESET: configure and build, showing the end of the log only when that fails.
build() {
    if ! { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; } >"build/$1.log" 2>&1; then
        tail -n 60 "build/$1.log"
        exit 1
    fi
}

mkdir -p build
build sanitize
if ! ctest --preset sanitize -j "$jobs" >build/sanitize/ctest.log 2>&1; then
    cat build/sanitize/ctest.log
    exit 1
fi
grep 'tests passed' build/sanitize/ctest.log

echo "== fuzzing for $fuzz_seconds s in all"
build fuzz
# The differential target, which can find wrong results, gets two shares of the time. Each target
# starts from the seeds in fuzz/corpus/ (the engine's boundaries) and what earlier runs found.
for target in request:1 differential:2 resources:1 command_line:1; do
    name=${target%%:*}
    seconds=$((fuzz_seconds * ${target##*:} / 5))
    [ "$seconds" -ge 1 ] || seconds=1
    mkdir -p "build/fuzz/corpus/$name"
    if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus/$name" "fuzz/corpus/$name" \
        >"build/fuzz/$name.log" 2>&1; then
        tail -n 60 "build/fuzz/$name.log"
        exit 1
    fi
    echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$name.log" | awk '{print $2}') runs in $seconds s"
done

echo "== web build and tests (WebAssembly: the engine under node, the page in headless Chromium)"
build web
if ! ctest --preset web -j "$jobs" >build/web/ctest.log 2>&1; then
    cat build/web/ctest.log
    exit 1
fi
grep 'tests passed' build/web/ctest.log

echo "== release build"
build default

echo "== the WebAssembly converter under node: the same bytes as the release build"
# The web build's engine and explanation (the converter built for node) against the release
# build's, over lines of every kind, in the plain, --json and --explain forms.
/usr/bin/python3 tests/process/lines_of_every_kind.py 20000 23 build/web/lines
timeout 600 bash tests/process/same_output.sh build/default/cli/numerello-convert \
    build/web/cli/numerello-convert-node build/web/lines "WebAssembly under node"

echo "== a distribution's most aggressive flags: the same bytes as the release build"
# Every flag that could change the arithmetic, in CXXFLAGS and LDFLAGS as a packager sets them:
# the build's own flags must undo them, and the programs' start must undo crtfastmath.o's
# flush-to-zero. The tables of the text, engine, explanation and command-line tests run on that
# build, and its converter is compared with the release build's over lines of every kind.
hostile="-Ofast -funsafe-math-optimizations -ffp-contract=fast -march=native -flto=auto"
if ! { CXXFLAGS="$hostile" LDFLAGS="-Ofast -flto=auto" cmake -S . -B build/flags -G Ninja \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DNUMERELLO_GUI=OFF \
           -DNUMERELLO_BENCH=OFF &&
      cmake --build build/flags -j "$jobs" --target text_tests engine_tests explain_tests cli_tests \
                                                    numerello-convert; } \
        >build/flags.log 2>&1; then
    tail -n 60 build/flags.log
    exit 1
fi
for tables in text_tests engine_tests explain_tests cli_tests; do
    if ! timeout 600 "build/flags/tests/$tables" >"build/flags/$tables.log" 2>&1; then
        grep -E 'FAILED|Failure' -A4 "build/flags/$tables.log" | head -n 60
        exit 1
    fi
    echo "$tables with $hostile: $(grep -E '^\[  PASSED  \]' "build/flags/$tables.log")"
done
/usr/bin/python3 tests/process/lines_of_every_kind.py 20000 19 build/flags/lines
timeout 600 bash tests/process/same_output.sh build/default/cli/numerello-convert \
    build/flags/cli/numerello-convert \
    build/flags/lines "$hostile"

echo "== cross builds under qemu (32-bit x86 with SSE2, 32-bit ARM, big-endian s390x)"
scripts/cross_test.sh i686 armhf s390x | grep -v '^\['

echo "== release tests"
set +e
ctest --preset default -j "$jobs" --no-label-summary 2>&1 | grep -v -e '^Total Test time' -e '^$'
exit "${PIPESTATUS[0]}"
