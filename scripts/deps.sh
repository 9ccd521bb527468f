#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Numerello needs from Debian 12's packages, by profile (scripts/packages/*.list):
#   run       build and run the dialog and numerello-convert (scripts/run.sh)
#   headless  the run profile and a virtual X server, for `xvfb-run` (Xvfb, xauth)
#   package   the run profile and what CPack's Debian package needs (dpkg-shlibdeps, file)
#   web       build the web page and its engine tests, besides the run profile's tools
#   cross     the cross builds of scripts/cross_test.sh for all six architectures, under qemu
#   test      everything the test command runs: run, headless, package, web and every test's and
#             benchmark's tools (scripts/test.sh; the default)
# Several profiles may be named at once. With NUMERELLO_SKIP_DEPS=1 (or run.sh/test.sh --no-deps)
# it does nothing, for a machine that has them already. apt waits for the locks another apt
# holds (an update at boot, an update notifier) instead of failing.
set -euo pipefail
here=$(dirname "$0")
[ $# -gt 0 ] || set -- test
lists=()
for profile; do
    case $profile in
    run) lists+=(run) ;;
    headless) lists+=(run headless) ;;
    package) lists+=(run package) ;;
    web) lists+=(run web) ;;
    cross) lists+=(run cross) ;;
    test) lists+=(run headless package web test) ;;
    *)
        echo "deps.sh: unknown profile '$profile' (use run, headless, package, web, cross or test)" >&2
        exit 2
        ;;
    esac
done
if [ "${NUMERELLO_SKIP_DEPS:-0}" = 1 ]; then
    exit 0
fi
if [ "$(id -u)" != 0 ]; then
    echo "deps.sh: run as root (apt-get needs it), e.g. sudo $0 $*" >&2
    exit 1
fi
packages=()
for list in $(printf '%s\n' "${lists[@]}" | sort -u); do
    while read -r package; do
        packages+=("$package")
    done < <(grep -v '^#' "$here/packages/$list.list" | grep .)
done
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
# DPkg::Lock::Timeout covers dpkg's locks, not the package lists' lock that `apt-get update`
# takes, which is the one a boot-time update holds: that one is waited for here, up to ten
# minutes.
update() {
    local deadline=$((SECONDS + 600)) log
    log=$(mktemp)
    while ! "${apt[@]}" update 2>"$log"; do
        if ! grep -q 'Could not get lock' "$log" || [ "$SECONDS" -ge "$deadline" ]; then
            cat "$log" >&2
            rm -f "$log"
            echo "deps.sh: apt-get update failed" >&2
            return 1
        fi
        sleep 2
    done
    rm -f "$log"
}
update
"${apt[@]}" install -y --no-install-recommends "${packages[@]}" >/dev/null
# The page's tests install their npm tools (axe-core, Lighthouse) with npm. Debian 12's nodejs
# does not contain npm, which is a package of its own there; a Node.js that brings its own npm
# (and conflicts with Debian's) is left as it is.
if [[ " ${lists[*]} " == *" test "* ]] && ! command -v npm >/dev/null; then
    "${apt[@]}" install -y --no-install-recommends npm >/dev/null
fi
