# Sourced by the process tests: counted checks and the closing "N passed, N failed" line.
failures=0
checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check CONDITION MESSAGE: CONDITION is evaluated by the shell.
check() {
    checks=$((checks + 1))
    if ! eval "$1"; then fail "$2"; fi
}
summary() {
    echo "$((checks - failures)) passed, $failures failed"
    [ "$failures" = 0 ]
}
