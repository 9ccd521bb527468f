#!/usr/bin/env bash
# Runs numerello-convert as a process: output, exit status and messages, single and batch.
set -u
bin=$1
sanitized=${2:-}
failures=0
checks=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS OUTPUT ARGS...: stdout must be OUTPUT and a newline, the exit status STATUS.
expect() {
    local status=$1 output=$2
    shift 2
    local got rc
    got=$("$bin" "$@" 2>/dev/null; printf x)
    rc=$("$bin" "$@" >/dev/null 2>&1; echo $?)
    checks=$((checks + 1))
    [ "$got" = "$output"$'\n'x ] || fail "$* printed '${got%x}', expected '$output'"
    [ "$rc" = "$status" ] || fail "$* exited $rc, expected $status"
}

# usage ARGS...: exit status 2, nothing on stdout, one line on stderr naming $USAGE_WORD.
usage() {
    local word=$1
    shift
    local out err rc
    err=$("$bin" "$@" 2>&1 >/dev/null)
    out=$("$bin" "$@" 2>/dev/null)
    rc=$("$bin" "$@" >/dev/null 2>&1; echo $?)
    checks=$((checks + 1))
    [ "$rc" = 2 ] || fail "$* exited $rc, expected 2"
    [ -z "$out" ] || fail "$* printed '$out' on stdout"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "$* wrote more than one line: $err"
    [[ "$err" == *"$word"* ]] || fail "$* message '$err' does not name '$word'"
}

expect 0 "1010.101" dec bin 10.625
expect 0 "A.A" DEC Hex 10.625
expect 0 "255.500000" hex dec FF.8
expect 0 "0.0" dec bin ""
expect 0 "0.000000" dec dec ""
expect 0 "0.0" none bin 42
expect 1 "0000" none dec 42
expect 1 "Base !!!" hex none 12G
expect 1 "Errore" hex oct 12G
expect 1 "Errore" dec bin -5
expect 1 "Errore" dec bin -- -5
expect 0 "101.0" dec bin -- 5
expect 1 "Errore" dec hex 1.2.5
expect 1 "Errore" dec dec "$(printf '\xc4\xb1')"
expect 1 "Errore" dec dec "$(printf '1\xff')"
expect 1 "Errore" dec dec "$(printf '\xef\xbc\x91')"
expect 0 "FFFFFFFF.0" hex hex FFFFFFFF
expect 0 "$(printf '1%.0s' {1..53}).0" bin bin "$(printf '1%.0s' {1..53})"

usage xyz xyz bin 1
usage abc dec abc 1
usage NUMERAL dec bin
usage NUMERAL
usage extra dec bin 1 extra
usage --foo --foo

checks=$((checks + 1))
"$bin" --version | grep -qx 'numerello-convert 1.0.0.1' || fail "--version"
checks=$((checks + 1))
"$bin" --help | grep -q 'FROM TO NUMERAL' || fail "--help"

# Batch: the value carries over between lines; malformed lines give an empty line and status 2.
batch_in=$'dec\tbin\t10.625\nhex\thex\t12G\nnone\tbin\tignored\nnone\tdec\nbad line\nxyz\tbin\t1\ndec\tdec\t 1\ndec\tbin'
batch_want=$'1010.101\nErrore\n1010.101\n0000\n\n\nErrore\n0.0'
checks=$((checks + 1))
got=$(printf '%s' "$batch_in" | "$bin" --batch 2>/tmp/numerello-batch-err.$$; echo "rc=$?")
[ "$got" = "$batch_want"$'\n'"rc=2" ] || fail "batch printed: $got"
grep -qx 'line 5: expected FROM<TAB>TO<TAB>NUMERAL' /tmp/numerello-batch-err.$$ || fail "batch line 5 message"
grep -q "^line 6: unknown source base 'xyz'" /tmp/numerello-batch-err.$$ || fail "batch line 6 message"
rm -f /tmp/numerello-batch-err.$$

checks=$((checks + 1))
got=$(printf 'hex\tdec\tff\n' | "$bin" --batch; echo "rc=$?")
[ "$got" = $'255.000000\nrc=0' ] || fail "good batch printed: $got"

# A long batch streams: a million lines, every one answered, in 64 MiB of address space (not
# under AddressSanitizer, whose shadow memory alone is larger).
checks=$((checks + 1))
limit="ulimit -v 65536"
[ -n "$sanitized" ] && limit=true
got=$(yes $'oct\thex\t777.77' | head -n 1000000 | (eval "$limit"; "$bin" --batch) | uniq -c)
[ "$(echo $got)" = "1000000 1FF.FC" ] || fail "long batch: $got"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]
