#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instruction counts by callgrind for the release build (default preset): each engine case and
# the batch per line (inside the batch alone), from the difference of two runs of
# numerello-count, and the whole one-shot process `numerello-convert dec bin 10.625`.
#   bench/instructions.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(dirname "$0")/../build/default}
count=$build/bench/numerello-count
convert=$build/cli/numerello-convert

collected() { # collected [CALLGRIND_OPTION] PROGRAM ARGS...: the instructions counted for one run
    local options=()
    if [[ $1 == --* ]]; then
        options+=("$1")
        shift
    fi
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "${options[@]}" "$@" 2>&1 >/dev/null |
        awk '/Collected :/ {print $4}'
}
per_run() { # per_run CASE LOW HIGH [CALLGRIND_OPTION]: instructions per run of CASE
    local low high
    low=$(collected ${4:+"$4"} "$count" "$1" "$2")
    high=$(collected ${4:+"$4"} "$count" "$1" "$3")
    echo $(((high - low) / ($3 - $2)))
}

printf '%-16s %12s\n' case instructions
for name in dec-bin dec-hex hex-dec bin-oct; do
    printf '%-16s %12s\n' "$name" "$(per_run "$name" 1000 11000)"
done
for name in long-random long-zeros long-overflow long-hex-integer long-hex-fraction; do
    printf '%-16s %12s\n' "$name" "$(per_run "$name" 10 60)"
done
# Only what runs inside the batch counts, not the benchmark's building of its input.
printf '%-16s %12s\n' "batch line" "$(per_run batch 10000 110000 --toggle-collect='cli::RunBatch*')"
printf '%-16s %12s\n' "batch 1000" "$(per_run batch-1000 100 1100 --toggle-collect='cli::RunBatch*')"
printf '%-16s %12s\n' "batch 32767" "$(per_run batch-32767 10 60 --toggle-collect='cli::RunBatch*')"
printf '%-16s %12s\n' "one-shot" "$(collected "$convert" dec bin 10.625)"
