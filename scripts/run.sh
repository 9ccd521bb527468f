#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the dialog needs (the run profile of scripts/deps.sh), builds it without the tests
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --no-deps ]; then
    export NUMERELLO_SKIP_DEPS=1
    shift
fi
scripts/deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run
exec build/run/app/numerello "$@"
