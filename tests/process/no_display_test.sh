#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where no display can be opened the program says so in one line and exits non-zero, instead of
# the toolkit's abort: with no display named at all, and with one that does not answer.
set -u
. "$(dirname "$0")/checks.sh"
numerello=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

try() { # try ENV...: run the program with only these display settings
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" \
          "$numerello" 2>&1 >/dev/null)
    status=$?
}

try
check '[ "$status" = 1 ]' "no display: exit status $status"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *DISPLAY* ]]' "no display said: $err"

try DISPLAY=:9731
check '[ "$status" = 1 ]' "unreachable display: exit status $status"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *":9731"* ]]' "unreachable display said: $err"
summary
