#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dependency profiles (scripts/packages/*.list): the test command's profile holds the run
# profile (every run package is installed here), and the run profile is enough to configure the
# dialog's build: a configure of the run preset's settings with nothing on PATH but the programs
# of the run profile's packages, their dependencies and Debian's essential packages.
set -u
. "$(dirname "$0")/checks.sh"
source_dir=$1
if [ "${NUMERELLO_REQUIRE_TOOLS:-0}" != 1 ]; then
    skip "checks the package lists against a machine that the test command set up"
fi
need apt-cache dpkg-query
private_session
lists=$source_dir/scripts/packages
packages() { grep -v '^#' "$lists/$1.list" | grep .; }
for list in run headless package web cross test; do
    check "[ -s '$lists/$list.list' ]" "no $list profile"
done
for package in $(packages run) $(packages headless) $(packages package) $(packages web); do
    check "dpkg-query -W -f='\${Status}' '$package' 2>/dev/null | grep -q 'install ok installed'" \
          "$package of a smaller profile is not installed by the test command's"
done
# The page's tests install their npm tools with npm, which Debian's nodejs lacks: deps.sh adds it.
check "command -v npm >/dev/null" "no npm after the test profile's install"
# The run profile's closure: its packages and everything they depend on, and the essential ones.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
              --no-replaces --no-enhances $(packages run) 2>/dev/null |
          grep -v '^ ' | grep -v '^<' | sed 's/:.*//' | sort -u)
essential=$(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
check '[ "$(wc -l <<<"$closure")" -gt 50 ]' "the run profile's dependencies could not be listed"
mkdir "$work/bin"
for package in $closure $essential; do
    dpkg -L "$package" 2>/dev/null | grep -E '^(/usr)?/s?bin/[^/]+$'
done | sort -u | while read -r program; do
    [ -x "$program" ] && [ ! -d "$program" ] && ln -sf "$program" "$work/bin/"
done
check '[ -x "$work/bin/cmake" ] && [ -x "$work/bin/g++" ]' "the run profile has no cmake or g++"
check '[ ! -e "$work/bin/Xvfb" ] && [ ! -e "$work/bin/lintian" ]' "test tools in the run profile's PATH"
# (CMake would look in the system's directories as well: they are ignored, so that every program
# comes from the PATH given.)
PATH=$work/bin "$work/bin/cmake" -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_IGNORE_PATH="/usr/bin;/bin;/usr/sbin;/sbin;/usr/local/bin" \
    -DCMAKE_CXX_COMPILER="$work/bin/g++" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DNUMERELLO_BENCH=OFF >"$work/configure.log" 2>&1
configured=$?
check '[ "$configured" = 0 ]' "the run profile's programs do not configure the dialog: $(grep -m3 -i 'error\|could not' "$work/configure.log")"
summary
