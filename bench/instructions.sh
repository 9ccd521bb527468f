#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instruction counts by callgrind for the release build (default preset): each engine case and
# the batch per line (inside the batch alone), from the difference of two runs of
# numerello-count, and the whole one-shot process `numerello-convert dec bin 10.625`.
#   bench/instructions.sh [BUILD_DIR]
set -euo pipefail
# A failed count inside $(...) ends the script, not only its subshell.
shopt -s inherit_errexit
if ! command -v valgrind >/dev/null; then
    echo "instructions.sh: valgrind is missing (it is in the test profile: scripts/deps.sh test)" >&2
    exit 1
fi
build=${1:-$(dirname "$0")/../build/default}
count=$build/bench/numerello-count
convert=$build/cli/numerello-convert

collected() { # collected [CALLGRIND_OPTION] PROGRAM ARGS...: the instructions counted for one run
    local options=()
    if [[ $1 == --* ]]; then
        options+=("$1")
        shift
    fi
    local counted
    counted=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "${options[@]}" "$@" 2>&1 >/dev/null |
        awk '/Collected :/ {print $4}')
    if [[ ! $counted =~ ^[0-9]+$ ]]; then
        echo "instructions.sh: callgrind counted nothing for $*" >&2
        exit 1
    fi
    echo "$counted"
}
per_run() { # per_run CASE LOW HIGH [CALLGRIND_OPTION]: instructions per run of CASE
    local low high
    low=$(collected ${4:+"$4"} "$count" "$1" "$2")
    high=$(collected ${4:+"$4"} "$count" "$1" "$3")
    echo $(((high - low) / ($3 - $2)))
}

row() { # row LABEL COUNT
    printf '%-16s %12s\n' "$1" "$2"
}
row case instructions
for name in dec-bin dec-hex hex-dec bin-oct; do
    n=$(per_run "$name" 1000 11000)
    row "$name" "$n"
done
for name in long-random long-zeros long-overflow long-hex-integer long-hex-fraction; do
    n=$(per_run "$name" 10 60)
    row "$name" "$n"
done
# Only what runs inside the batch counts, not the benchmark's building of its input.
n=$(per_run batch 10000 110000 --toggle-collect='cli::RunBatch*')
row "batch line" "$n"
n=$(per_run batch-1000 100 1100 --toggle-collect='cli::RunBatch*')
row "batch 1000" "$n"
n=$(per_run batch-32767 10 60 --toggle-collect='cli::RunBatch*')
row "batch 32767" "$n"
n=$(collected "$convert" dec bin 10.625)
row "one-shot" "$n"
