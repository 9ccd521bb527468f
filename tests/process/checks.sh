# SPDX-License-Identifier: MIT
# Sourced by the process tests: counted checks and the closing "N passed, N failed" line.
failures=0
checks=0
# The suite's one Python (cmake/Python.cmake), which ctest hands every test.
python=${NUMERELLO_PYTHON:-/usr/bin/python3}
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

# private_session: a work directory ($work) with a private XDG runtime directory in it, removed
# at exit together with the background processes named in $background (stop PID... adds them).
private_session() {
    work=$(mktemp -d)
    background=
    trap 'for pid in $background; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
stop_at_exit() { background="$background $*"; }

# start_xvfb: a private X server on a free display (inside private_session), stopped at exit;
# exports DISPLAY. When the server does not come up within ten seconds the test ends, failed.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    stop_at_exit $!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ ! -s "$work/display" ]; then
        fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
        summary
        exit 1
    fi
    export DISPLAY=:$(cat "$work/display")
}

# skip REASON: ends the test as skipped (status 77, which ctest counts as skipped), saying why,
# and leaves the reason where ctest's closing list of skips finds it (NUMERELLO_SKIP_DIR, named
# by NUMERELLO_TEST_NAME, both set by the build's test definitions).
skip() {
    echo "SKIP: $*"
    if [ -n "${NUMERELLO_SKIP_DIR:-}" ] && [ -n "${NUMERELLO_TEST_NAME:-}" ]; then
        mkdir -p "$NUMERELLO_SKIP_DIR" && echo "$*" >"$NUMERELLO_SKIP_DIR/$NUMERELLO_TEST_NAME"
    fi
    exit 77
}

# need_file FILE PACKAGE: as need, for a data file that PACKAGE installs.
need_file() {
    [ -e "$1" ] && return 0
    if [ "${NUMERELLO_REQUIRE_TOOLS:-0}" = 1 ]; then
        echo "FAIL: missing $1 (package $2)"
        exit 1
    fi
    skip "missing $1 (package $2)"
}

# need TOOL...: a process test whose tools are missing is skipped (status 77, which ctest counts
# as skipped), so that a distribution can run the suite with what it has; with
# NUMERELLO_REQUIRE_TOOLS=1 (the README's test command, which installs every tool) it fails.
need() {
    local missing=() tool
    for tool; do command -v "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
    [ ${#missing[@]} = 0 ] && return 0
    if [ "${NUMERELLO_REQUIRE_TOOLS:-0}" = 1 ]; then
        echo "FAIL: missing ${missing[*]}"
        exit 1
    fi
    skip "missing ${missing[*]}"
}
