#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two converters (another architecture's under its emulator, another build's) against the same
# lines: --batch, --json --batch and --explain --batch must give the same standard output, the
# same standard error and the same exit status, byte for byte.
#   same_output.sh REFERENCE CANDIDATE LINES NAME
# A missing reference is a failure, never a pass.
set -u
reference=$1
candidate=$2
lines=$3
name=$4
if [ ! -x "$reference" ]; then
    echo "$name: no reference converter at $reference, so nothing could be compared" >&2
    exit 1
fi
if [ ! -s "$lines" ]; then
    echo "$name: no lines to compare in $lines" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differs=0
for mode in --batch "--json --batch" "--explain --batch"; do
    for side in reference candidate; do
        # shellcheck disable=SC2086 # the mode is two words
        "${!side}" $mode <"$lines" >"$work/$side.out" 2>"$work/$side.err"
        echo $? >"$work/$side.status"
    done
    for part in out err status; do
        if ! cmp -s "$work/reference.$part" "$work/candidate.$part"; then
            echo "$name $mode: the $part differs from the reference's:" >&2
            diff "$work/reference.$part" "$work/candidate.$part" | cut -c 1-300 | head -n 6 >&2
            differs=1
        fi
    done
    if [ "$(wc -l <"$work/reference.out")" -lt "$(wc -l <"$lines")" ]; then
        echo "$name $mode: the reference wrote fewer lines than it read" >&2
        differs=1
    fi
    [ "$differs" = 0 ] &&
        echo "$name $mode: $(wc -l <"$lines") lines, exit $(cat "$work/reference.status"), the same bytes as the reference"
done
exit "$differs"
