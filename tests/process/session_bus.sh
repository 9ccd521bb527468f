#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test on a session bus of its own (dbus-run-session), on which the accessibility bus is
# started on demand; without dbus-run-session the test is skipped, saying so (or fails in the
# test command).
#   session_bus.sh PROGRAM ARGS...
set -u
. "$(dirname "$0")/checks.sh"
need dbus-run-session
exec dbus-run-session -- "$@"
