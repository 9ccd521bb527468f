#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The executable's .rsrc section holds exactly the compiled resource file of the build.
set -u
. "$(dirname "$0")/checks.sh"
executable=$1
compiled=$2
extracted=$(mktemp)
trap 'rm -f "$extracted"' EXIT
check 'objcopy -O binary --only-section=.rsrc "$executable" "$extracted"' "objcopy could not extract .rsrc"
check 'cmp -s "$extracted" "$compiled"' "the .rsrc section differs from $compiled"
summary
