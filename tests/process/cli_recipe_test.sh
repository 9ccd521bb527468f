#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's recipe for the command line alone, as written: it updates the package lists
# before it installs, its packages are installed here
# (the test command installs them) and name a build tool, and its configure, build and install
# lines work in a fresh build directory without Qt (the configure finds no Qt) into a private
# prefix; the installed converter and its manual page work.
set -u
. "$(dirname "$0")/checks.sh"
source_dir=$1
private_session
recipe=$(sed -n '/<!-- cli-only recipe/,/^```$/p' "$source_dir/README.md" | sed '1,2d;$d')
check '[ "$(wc -l <<<"$recipe")" = 3 ]' "the recipe is not three lines: $recipe"
install=$(sed -n 1p <<<"$recipe")
# A fresh machine has no package lists yet: the recipe updates them before it installs (its run
# in a fresh Debian 12 is the proof; this keeps the line from losing the update).
check '[[ "$install" =~ ^sudo\ apt-get\ update\ \&\&\ sudo\ apt-get\ install\ -y\  ]]' \
      "the recipe does not update the package lists before it installs: $install"
packages=$(sed 's/.*--no-install-recommends //' <<<"$install")
for package in $packages; do
    check "dpkg-query -W -f='\${Status}' '$package' 2>/dev/null | grep -q 'install ok installed'" \
          "the recipe's package $package is not installed"
done
check '[[ " $packages " == *" ninja-build "* ]]' "the recipe names no build tool: $packages"
# The configure and build lines as written, in a copy of the tree (the recipe's build/cli is
# relative to the source), installing into a prefix of the test's own instead of with sudo.
mkdir "$work/tree"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/tree" -xf -
cd "$work/tree" || exit 1
configure=$(sed -n 2p <<<"$recipe")
check "eval '$configure' >'$work/configure.log' 2>&1" "configure: $(tail -n 5 "$work/configure.log" 2>/dev/null)"
check "! grep -q 'Qt6_DIR:PATH=/' build/cli/CMakeCache.txt" "the configure looked for Qt and found it"
build=$(sed -n 3p <<<"$recipe" | sed "s|sudo cmake --install build/cli|DESTDIR=$work/root cmake --install build/cli|")
check "eval '$build' >'$work/build.log' 2>&1" "build and install: $(tail -n 5 "$work/build.log" 2>/dev/null)"
installed=$work/root/usr/local
check "[ \"\$('$installed/bin/numerello-convert' dec bin 10.625)\" = 1010.101 ]" "the installed converter"
check "MANPATH='$installed/share/man' man -P cat numerello-convert 2>/dev/null | grep -q 'numerello-convert'" \
      "man numerello-convert"
summary
