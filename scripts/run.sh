#!/usr/bin/env bash
# Installs the dependencies, builds Numerello and starts the dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --no-deps ]; then
    export NUMERELLO_SKIP_DEPS=1
    shift
fi
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/app/numerello "$@"
