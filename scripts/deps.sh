#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Numerello needs from Debian 12's packages, by profile (scripts/packages/*.list):
#   run   build and run the dialog and numerello-convert (scripts/run.sh)
#   web   build the web page, besides the run profile's compiler and tools
#   test  everything: run, web and every test's tools (scripts/test.sh; the default)
# With NUMERELLO_SKIP_DEPS=1 (or run.sh/test.sh --no-deps) it does nothing, for a machine that
# has them already. apt waits for a lock another apt holds (an update notifier at boot) instead
# of failing.
set -euo pipefail
profile=${1:-test}
here=$(dirname "$0")
case $profile in
run) lists=(run) ;;
web) lists=(run web) ;;
test) lists=(run web test) ;;
*)
    echo "deps.sh: unknown profile '$profile' (use run, web or test)" >&2
    exit 2
    ;;
esac
if [ "${NUMERELLO_SKIP_DEPS:-0}" = 1 ]; then
    exit 0
fi
if [ "$(id -u)" != 0 ]; then
    echo "deps.sh: run as root (apt-get needs it), e.g. sudo $0 $profile" >&2
    exit 1
fi
packages=()
for list in "${lists[@]}"; do
    while read -r package; do
        packages+=("$package")
    done < <(grep -v '^#' "$here/packages/$list.list" | grep .)
done
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "${packages[@]}" >/dev/null
