#!/usr/bin/env bash
# The executable's .rsrc section holds exactly the compiled resource file of the build.
set -eu
executable=$1
compiled=$2
extracted=$(mktemp)
trap 'rm -f "$extracted"' EXIT
objcopy -O binary --only-section=.rsrc "$executable" "$extracted"
if cmp "$extracted" "$compiled"; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed: the .rsrc section differs from $compiled"
    exit 1
fi
