#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where no display can be opened the program says so in one line and exits non-zero, instead of
# the toolkit's abort: with no display named at all, with one that does not answer, and with each
# variable that decides the platform set wrongly. The line names the variable that caused it,
# with its value escaped as the converter escapes input.
set -u
. "$(dirname "$0")/checks.sh"
numerello=$1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

try() { # try ENV...: run the program with only these display settings
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" \
          timeout 20 "$numerello" 2>&1 >/dev/null)
    status=$?
}
# fails_saying ENV... -- TEXT...: status 1, one line, holding each TEXT, and no raw escape byte.
fails_saying() {
    local settings=() texts=() text
    while [ "$1" != -- ]; do settings+=("$1"); shift; done
    shift
    texts=("$@")
    try "${settings[@]}"
    # (Shown with cat -v: a failing line must not drive the terminal of whoever reads it.)
    local what shown
    what=$(cat -v <<<"${settings[*]}")
    shown=$(cat -v <<<"$err")
    check '[ "$status" = 1 ]' "$what: exit status $status ($shown)"
    check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ]' "$what: not one line: $shown"
    check "! printf '%s' \"\$err\" | grep -q \$'\\x1b'" "$what: a raw escape byte in: $shown"
    for text in "${texts[@]}"; do
        check '[[ "$err" == *"$text"* ]]' "$what: no '$text' in: $shown"
    done
}

try
check '[ "$status" = 1 ]' "no display: exit status $status"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *DISPLAY* ]]' "no display said: $err"

try DISPLAY=:9731
check '[ "$status" = 1 ]' "unreachable display: exit status $status"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *":9731"* ]]' "unreachable display said: $err"
# The variable that decides it, named with its value.
fails_saying QT_QPA_PLATFORM=linuxfb -- "QT_QPA_PLATFORM is 'linuxfb'"
fails_saying QT_QPA_PLATFORM=eglfs -- "QT_QPA_PLATFORM is 'eglfs'"
fails_saying QT_QPA_PLATFORM=garbage DISPLAY=:9731 -- "QT_QPA_PLATFORM is 'garbage'" "no platform"
fails_saying QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-9731 -- "DISPLAY is not set" "QT_QPA_PLATFORM is 'xcb'"
fails_saying QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nothere-9731 -- "WAYLAND_DISPLAY is 'nothere-9731'"
fails_saying WAYLAND_DISPLAY=wayland-9731 XDG_RUNTIME_DIR= -- "XDG_RUNTIME_DIR is not set"
# A value with terminal escape sequences (retitle, clear the screen) is shown escaped.
fails_saying "DISPLAY=$(printf '\033]0;PWNED\a\033[2J:9731')" -- "DISPLAY is '\\x1b]0;PWNED\\x07\\x1b[2J:9731'"
summary
