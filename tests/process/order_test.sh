#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The order of a framework program's start and end, as its reporting application tells it, and
# the exit code that the framework's entry answers.
set -u
. "$(dirname "$0")/checks.sh"
program=$1
expected='app constructed and registered
start application
dialog constructed
modal run ended with 2; main window cleared
dialog destroyed
start application returns FALSE
exit instance
app destroyed after the start returned: yes; dialog: gone; still current: yes'
private_session
got=$(QT_QPA_PLATFORM=offscreen timeout 60 "$program" --ignored -platform xcb)
status=$?
check '[ "$status" != 124 ]' "the program did not end within 60 s"
check '[ "$got" = "$expected" ]' "the program said: $got"
check '[ "$status" = 7 ]' "exit status $status, expected the 7 that ExitInstance answered"
summary
