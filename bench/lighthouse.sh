#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lighthouse's mobile scores of the web build's page (after `ctest --preset web`, which installs
# the pinned Lighthouse into the build tree), with the performance target: at least 99.
#   bench/lighthouse.sh [WEB_BUILD_DIR]
set -euo pipefail
build=${1:-$(dirname "$0")/../build/web}
exec /usr/bin/python3 "$(dirname "$0")/../tests/web/lighthouse_test.py" "$build/site" \
    "$build/page-tools/node_modules/lighthouse/cli/index.js" --performance 0.99
