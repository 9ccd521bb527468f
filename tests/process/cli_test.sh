#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs numerello-convert as a process: output, exit status and messages, single and batch, and
# every way its input or output can fail.
set -u
. "$(dirname "$0")/checks.sh"
bin=$1
# Second argument: the sanitizers of the build, or "emulated" for a cross build run by qemu.
unlimited=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect STATUS OUTPUT ARGS...: stdout must be OUTPUT and a newline, the exit status STATUS.
expect() {
    local status=$1 output=$2
    shift 2
    local got rc
    got=$("$bin" "$@" 2>/dev/null; printf x)
    rc=$("$bin" "$@" >/dev/null 2>&1; echo $?)
    check '[ "$got" = "$output"$'"'"'\n'"'"'x ]' "$* printed '${got%x}', expected '$output'"
    check '[ "$rc" = "$status" ]' "$* exited $rc, expected $status"
}

# usage WORD ARGS...: exit status 2, nothing on stdout, one line on stderr naming WORD.
usage() {
    local word=$1
    shift
    local out err rc
    err=$("$bin" "$@" 2>&1 >/dev/null)
    out=$("$bin" "$@" 2>/dev/null)
    rc=$("$bin" "$@" >/dev/null 2>&1; echo $?)
    check '[ "$rc" = 2 ] && [ -z "$out" ]' "$* exited $rc, printed '$out'"
    check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *"$word"* ]]' \
          "$* message '$err' does not name '$word' in one line"
}

# io_error WHAT STATUS_AND_ERR: the run gave status 3 and one line "cannot WHAT: ...".
io_error() {
    local what=$1 rc=$2 err=$3 label=$4
    check '[ "$rc" = 3 ]' "$label: exit status $rc, expected 3"
    check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == "numerello-convert: cannot $what: "* ]]' \
          "$label: message '$err'"
}

# One request from the arguments: the output and the exit status.
single_requests() {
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
}

# Arguments that are no request: status 2 and one line naming what is wrong.
usage_errors() {
    usage xyz xyz bin 1
    usage abc dec abc 1
    usage NUMERAL dec bin
    usage NUMERAL
    usage "unexpected argument 'extra'" dec bin 1 extra
    usage "unexpected argument '2'" dec bin -- 1 2
    usage "'extra' conflicts with it" --batch extra
    usage "takes no argument" dec bin --json=1 5
    usage "unknown option '--foo'" --foo
    usage "'\\x1b[2Jx'" "$(printf '\033[2Jx')" bin 1
}

# --version, --help and --all.
informational() {
    check '"$bin" --version | grep -qx "numerello-convert 1.0.0.1"' "--version"
    check '"$bin" --help | grep -q "3  the input could not be read"' "--help names status 3"
    # --help wins wherever it stands, as getopt_long programs have it; prefixes name their option.
    check '"$bin" dec bin 5 --help | grep -q "^Usage: numerello-convert"' "--help after a request"
    check '"$bin" --vers | grep -qx "numerello-convert 1.0.0.1"' "--vers"
    check '[ "$("$bin" --all hex FF)" = "$(printf "bin 11111111.0\nhex FF.0\noct 377.0\ndec 255.000000")" ]' "--all hex FF"
}

# Batch: the value carries over between lines; malformed lines give an empty line and status 2.
batch() {
    local batch_in batch_want got
    batch_in=$'dec\tbin\t10.625\nhex\thex\t12G\nnone\tbin\tignored\nnone\tdec\nbad line\nxyz\tbin\t1\ndec\tdec\t 1\nnone\tdec\t'
    batch_want=$'1010.101\nErrore\n1010.101\n\n\n\nErrore\n0000'
    got=$(printf '%s' "$batch_in" | "$bin" --batch 2>"$tmp/err"; echo "rc=$?")
    check '[ "$got" = "$batch_want"$'"'"'\n'"'"'"rc=2" ]' "batch printed: $got"
    check 'grep -qx "line 4: expected FROM<TAB>TO<TAB>NUMERAL" "$tmp/err"' "batch line 4 message"
    check 'grep -q "^line 6: unknown source base '"'xyz'"'" "$tmp/err"' "batch line 6 message"

    got=$(printf 'hex\tdec\tff\n' | "$bin" --batch; echo "rc=$?")
    check '[ "$got" = $'"'"'255.000000\nrc=0'"'"' ]' "good batch printed: $got"
}

# Output that cannot be written: a full device, in every mode.
unwritable_output() {
    for args in "dec bin 10.625" "--batch" "--help" "--version"; do
        # shellcheck disable=SC2086
        err=$(printf 'dec\tbin\t1\n' | "$bin" $args 2>&1 >/dev/full)
        io_error "write the output" "$?" "$err" "$args >/dev/full"
        check '[[ "$err" == *"No space left on device" ]]' "$args >/dev/full: $err"
    done
}

# A reader that goes away, with SIGPIPE ignored: the batch stops at once (yes never ends, so a
# batch that went on would hang here until the timeout).
reader_goes_away() {
    local statuses
    statuses=$( (trap '' PIPE; yes $'dec\tbin\t10.625' 2>/dev/null | timeout 60 "$bin" --batch 2>"$tmp/err" | head -n 1 >/dev/null; echo "${PIPESTATUS[1]}") )
    io_error "write the output" "$statuses" "$(cat "$tmp/err")" "closed pipe"
    check 'grep -q "Broken pipe" "$tmp/err"' "closed pipe names the reason: $(cat "$tmp/err")"
}

# Input that cannot be read: a directory, a closed descriptor, a descriptor open for writing.
unreadable_input() {
    local err
    err=$("$bin" --batch </ 2>&1 >/dev/null)
    io_error "read the input" "$?" "$err" "directory as input"
    check '[[ "$err" == *"Is a directory" ]]' "directory as input: $err"
    err=$("$bin" --batch 2>&1 >/dev/null <&-)
    io_error "read the input" "$?" "$err" "closed input"
    err=$("$bin" --batch 2>&1 >/dev/null 0>"$tmp/write-only")
    io_error "read the input" "$?" "$err" "write-only input"
}

# A line over the limit is skipped in constant memory and the batch goes on; a million lines
# stream. Not under AddressSanitizer, whose shadow memory alone is larger than the limit, nor
# under qemu, whose translation buffer is.
long_lines() {
    local limit got
    limit="ulimit -v 65536"
    [ -n "$unlimited" ] && limit=true
    got=$( (printf 'dec\tbin\t'; head -c 100000000 /dev/zero | tr '\0' 1; printf '\nhex\tdec\tFF.8\n') |
          (eval "$limit"; "$bin" --batch 2>"$tmp/err"; echo "rc=$?"))
    check '[ "$got" = $'"'"'\n255.500000\nrc=2'"'"' ]' "100 MB line: $got"
    check 'grep -qx "line 1: longer than 1048576 bytes" "$tmp/err"' "100 MB line message: $(head -c 200 "$tmp/err")"
    got=$(yes $'oct\thex\t777.77' | head -n 1000000 | (eval "$limit"; "$bin" --batch) | uniq -c)
    check '[ "$(echo $got)" = "1000000 1FF.FC" ]' "long batch: $got"
}

# --explain and --json: the same statuses as the plain form; JSON that parses whatever the input.
explained_forms() {
    local rc
    check '"$bin" --explain dec bin 0.1 | grep -qx "output:   0.000110011001100 (the fraction is cut at 15 digits; its full expansion has 55)"' \
          "--explain dec bin 0.1: $("$bin" --explain dec bin 0.1)"
    rc=$("$bin" --explain hex oct 12G >/dev/null; echo $?)
    check '[ "$rc" = 1 ]' "--explain of a sentinel exits $rc, expected 1"
    check '"$bin" --json dec hex -- 0.3 | "$python" -c "import json,sys; d=json.load(sys.stdin); assert d[\"output\"] == \"0.4CCCCCCCCCCCD\""' \
          "--json dec hex 0.3: $("$bin" --json dec hex -- 0.3)"
    "$python" - >"$tmp/random-lines" <<'PY'
import random, sys
rng = random.Random(20261218)
pieces = [b"dec", b"hex", b"bin", b"oct", b"none", b"\t", b"0", b"1", b"9", b"F", b".", b"..",
          b"\r", b"\x1b[2J", b"\xff", b"\xc3\xa8", b"\xed\xa0\x80", b"\"", b"\\", b"\x00",
          b"\xef\xbb\xbf", b"G", b"-"]
for _ in range(3000):
    line = b"".join(rng.choice(pieces) for _ in range(rng.randrange(0, 12)))
    if rng.random() < 0.7:
        line = rng.choice([b"dec", b"hex", b"bin", b"oct", b"none"]) + b"\t" + \
               rng.choice([b"dec", b"hex", b"bin", b"oct", b"none"]) + b"\t" + line
    sys.stdout.buffer.write(line.replace(b"\n", b"") + b"\n")
PY
    "$bin" --json --batch <"$tmp/random-lines" >"$tmp/json" 2>/dev/null
    check '"$python" -c "import json,sys; lines=open(sys.argv[1]).read().splitlines(); assert len(lines) == 3000; [json.loads(l) for l in lines]" "$tmp/json"' \
          "--json --batch over random lines is not one valid JSON object a line"
    "$bin" --explain --batch <"$tmp/random-lines" >"$tmp/explained" 2>/dev/null
    check '[ "$(grep -c "^output:\|^malformed:" "$tmp/explained")" = 3000 ]' "--explain --batch: not one block a line"
    usage "exclude each other" --explain --json dec bin 1
    check '"$bin" --explain --help | grep -q "^Usage: numerello-convert"' "--explain --help"
}

# A program that sends one line and waits for its answer gets it: output is not held back while
# the batch waits for input. Through two named pipes rather than a coprocess, whose status bash
# may lose when it reaps the process early: wait gives this background job's own status.
answers_while_input_stays_open() {
    local conv_pid answer status
    mkfifo "$tmp/to-batch" "$tmp/from-batch"
    "$bin" --batch <"$tmp/to-batch" >"$tmp/from-batch" &
    conv_pid=$!
    exec {to_batch}>"$tmp/to-batch" {from_batch}<"$tmp/from-batch"
    printf 'dec\tbin\t10.625\n' >&"$to_batch"
    answer=timeout
    read -r -t 20 answer <&"$from_batch"
    check '[ "$answer" = 1010.101 ]' "answer while the input stays open: $answer"
    exec {to_batch}>&-
    status=0
    wait "$conv_pid" || status=$?
    exec {from_batch}<&-
    check '[ "$status" = 0 ]' "the batch did not end well at the end of its input: $status"
}

single_requests
usage_errors
informational
batch
unwritable_output
reader_goes_away
unreadable_input
long_lines
explained_forms
answers_while_input_stays_open
summary
