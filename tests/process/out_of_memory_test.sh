#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# numerello-convert when memory runs out: with every allocation from the N-th on failing (a
# preload library that fails malloc, calloc, realloc and operator new), for each N from the
# process's first allocation to past the last of each mode, the program ends with status 3 and
# the one line "numerello-convert: out of memory", or as it would have without the failure; a
# batch's output is the start of its full output, in whole answers (an explanation's block is
# not followed by the blank line that would begin the next). The same under a sweep of address
# space limits (ulimit -v) from below what the loader needs to above what the program needs:
# never an abort or a crash.
set -u
. "$(dirname "$0")/checks.sh"
bin=$1
shim=$2
private_session
printf 'dec\tbin\t10.625\nhex\tdec\tFF.8\nbin\toct\t101.101\nxx\tbin\t1\ndec\thex\t0.1\n' >"$work/lines"
for line in 1 22 333; do printf 'oct\thex\t%d.7\n' "$line"; done >>"$work/lines"

# mode NAME ARGS...: every N for one mode.
mode() {
    local name=$1
    shift
    local blocks=0
    [[ " $* " == *" --explain "* && " $* " == *" --batch "* ]] && blocks=1
    "$bin" "$@" <"$work/lines" >"$work/full" 2>"$work/full-err"
    local full_status=$?
    NUMERELLO_COUNT_TO=$work/count LD_PRELOAD=$shim "$bin" "$@" <"$work/lines" >/dev/null 2>&1
    local calls
    calls=$(cat "$work/count")
    check '[ "$calls" -gt 0 ]' "$name: the preload library counted no allocation"
    local problem="" n status size
    for n in $(seq 1 $((calls + 2))); do
        NUMERELLO_FAIL_FROM=$n LD_PRELOAD=$shim "$bin" "$@" <"$work/lines" >"$work/out" 2>"$work/err"
        status=$?
        size=$(stat -c %s "$work/out")
        if [ "$status" = 3 ]; then
            # The message last (a batch may have reported a malformed line before it), and
            # what was written whole lines from the start of the full output.
            if [ "$(tail -n 1 "$work/err")" != "numerello-convert: out of memory" ]; then
                problem="N=$n: stderr $(head -c 200 "$work/err")"
            elif [ "$size" -gt 0 ] && { ! cmp -s -n "$size" "$work/out" "$work/full" ||
                                         [ "$(tail -c 1 "$work/out" | od -An -c | tr -d ' ')" != '\n' ]; }; then
                problem="N=$n: the output is not the start of the full output in whole lines"
            elif [ "$blocks" = 1 ] && [ "$size" -gt 0 ] && [ -z "$(tail -n 1 "$work/out")" ]; then
                problem="N=$n: the output ends in the blank line before a block that is not there"
            fi
        elif [ "$status" != "$full_status" ] || ! cmp -s "$work/out" "$work/full"; then
            problem="N=$n: status $status (without failures $full_status), stderr $(head -c 200 "$work/err")"
        fi
        [ -n "$problem" ] && break
    done
    check '[ -z "$problem" ]' "$name: $problem"
}

mode "single request" dec bin 10.625
mode "--explain" --explain dec bin 0.1
mode "--json" --json hex dec FF.8
mode "--batch" --batch
mode "--batch --json" --batch --json
mode "--batch --explain" --explain --batch
mode "--help" --help

# ulimit -v: below about 5,800 KB the dynamic loader cannot map the libraries or allocate its own
# data (status 127, with its own message: "error while loading shared libraries: ..." or a bare
# "out of memory", which depends on where the binary's segments fall); from there the program's
# own allocations fail until it has what it needs.
sweep() {
    local name=$1 problem="" v status outcomes=""
    shift
    "$bin" "$@" <"$work/lines" >"$work/full" 2>/dev/null
    for v in $(seq 3000 40 9000); do
        status=$( (ulimit -v "$v" && exec "$bin" "$@" <"$work/lines" >"$work/out" 2>"$work/err"); echo $?)
        case $status in
        127) grep -q 'error while loading shared libraries' "$work/err" ||
                 [ "$(cat "$work/err")" = "out of memory" ] || problem="$v KB: 127 $(head -c 200 "$work/err")" ;;
        3) [ "$(tail -n 1 "$work/err")" = "numerello-convert: out of memory" ] &&
               cmp -s -n "$(stat -c %s "$work/out")" "$work/out" "$work/full" ||
               problem="$v KB: status 3, $(head -c 200 "$work/err")" ;;
        0 | 2) cmp -s "$work/out" "$work/full" || problem="$v KB: status $status with other output" ;;
        *) problem="$v KB: status $status, $(head -c 200 "$work/err")" ;;
        esac
        [[ " $outcomes " == *" $status "* ]] || outcomes="$outcomes $status"
        [ -n "$problem" ] && break
    done
    check '[ -z "$problem" ]' "ulimit -v, $name: $problem"
    check '[[ "$outcomes" == *3* ]]' "ulimit -v, $name: no limit ran out of memory in the program (statuses:$outcomes)"
}
sweep "--batch" --batch
sweep "--batch --explain" --explain --batch
sweep "--help" --help
summary
