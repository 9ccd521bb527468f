#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` puts down, checked by the desktop's own validators, and the Debian
# package that CPack makes of it.
set -u
build=$1
compiler=${2:-GNU}
. "$(dirname "$0")/checks.sh"
need cpack dpkg-deb dpkg-shlibdeps lintian hardening-check desktop-file-validate appstreamcli file readelf
[ -x /usr/libexec/appstreamcli-compose ] || need appstreamcli-compose
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=it.numerello.Numerello

# Directories that exist before the install, as /usr/local/bin and /usr/local/share/man do on
# Debian: the uninstall at the end must leave them.
mkdir -p "$work/prefix/bin" "$work/prefix/share/man"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/numerello bin/numerello-convert share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml; do
    check "[ -f '$work/prefix/$file' ]" "$file not installed"
done
for size in 16 32 48 64 128; do
    png=$work/prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    check "file '$png' | grep -q 'PNG image data, $size x $size, 8-bit/color RGBA'" "icon $size: $(file "$png")"
done
svg=$work/prefix/share/icons/hicolor/scalable/apps/$id.svg
check "file '$svg' | grep -q 'SVG Scalable Vector Graphics image'" "scalable icon: $(file "$svg")"
check "[ \"\$(grep -c '<rect ' '$svg')\" -gt 20 ]" "the scalable icon draws nothing"
check "desktop-file-validate '$work/prefix/share/applications/$id.desktop'" "desktop-file-validate"
check "grep -qx 'Categories=Utility;Calculator;' '$work/prefix/share/applications/$id.desktop'" "categories"
check "appstreamcli validate --no-net '$work/prefix/share/metainfo/$id.metainfo.xml' >/dev/null" "appstreamcli validate"
# What a software centre's catalogue makes of the installed tree: one component, with its icons,
# and no issue of any level (a missing 64-pixel icon, for one, drops the component).
compose_out=$(appstreamcli compose --no-net --print-report=full --prefix=/ --origin=numerello \
                  --result-root="$work/catalogue" "$work/prefix" 2>&1)
composed=$?
check "[ \$composed = 0 ] && [ \"\$(zcat '$work/catalogue/share/swcatalog/xml/numerello.xml.gz' | grep -c '<component ')\" = 1 ]" \
      "appstreamcli compose: $compose_out"
check '! grep -qE "^ +[EWIP]: " <<<"$compose_out"' "appstreamcli compose reports issues: $compose_out"
for size in 64 128; do
    check "[ -s '$work/catalogue/share/swcatalog/icons/numerello/${size}x$size/$id.png' ]" \
          "the catalogue has no $size-pixel icon"
done
check "[ \"\$('$work/prefix/bin/numerello-convert' hex dec FF.8)\" = 255.500000 ]" "installed numerello-convert"
check "[ ! -e '$work/prefix/share/lintian' ] && [ ! -e '$work/prefix/share/doc/numerello/changelog.Debian.gz' ]" \
      "a plain install put Debian's packaging files down"
# No RUNPATH or RPATH in any program, built or installed: an empty entry would be the current
# directory, from which a library named like one of the system's would be loaded.
for program in "$work/prefix/bin/numerello" "$work/prefix/bin/numerello-convert" \
               "$build/app/numerello" "$build/cli/numerello-convert"; do
    check "! readelf -d '$program' | grep -qE 'R(UN)?PATH'" "$program: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
done
mkdir "$work/hostile"
printf 'not a library' >"$work/hostile/libstdc++.so.6"
cp "$work/hostile/libstdc++.so.6" "$work/hostile/libgcc_s.so.1"
check "[ \"\$(cd '$work/hostile' && '$build/cli/numerello-convert' dec bin 5 2>&1)\" = 101.0 ]" \
      "numerello-convert run from a directory holding a fake libstdc++.so.6"

(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null 2>&1)
deb=$(ls "$work"/package/numerello_*.deb 2>/dev/null | head -n 1)
check '[ -n "$deb" ]' "cpack made no .deb"
if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    check '[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* && "$depends" == *qt6-translations-l10n* ]]' "Depends: $depends"
    recommends=$(dpkg-deb -f "$deb" Recommends)
    check '[[ "$recommends" == *qt6-wayland* && "$recommends" == *fonts-dejavu-core* ]]' "Recommends: $recommends"
    check "dpkg-deb -c '$deb' | grep -q './usr/share/applications/$id.desktop'" "package contents"
    # Debian's own files are the package's alone: not in a plain install into another prefix.
    check "dpkg-deb -c '$deb' | grep -q './usr/share/lintian/overrides/numerello' &&
           dpkg-deb -c '$deb' | grep -q './usr/share/doc/numerello/changelog.Debian.gz'" \
          "the package lacks its lintian override or changelog"
    check "[ \"\$(dpkg-deb -f '$deb' Version)\" = 1.0.0.1-1 ]" "package version"
    # Lintian as a distribution runs it: no error and no warning.
    lintian_out=$(lintian "$deb" 2>&1)
    check '! grep -q "^[EW]: " <<<"$lintian_out"' "lintian: $lintian_out"
    # Every hardening feature that the toolchain can give. Debian 12's C start files carry no
    # CET property, so no program of the release passes the control-flow check (ls fails it
    # too); numerello-convert has no call that fortify could check at run time (its memcpy,
    # read and poll calls have sizes only known at run time, or proven safe at compile time).
    # clang cannot use glibc's checked printf family (it lacks __builtin_va_arg_pack), which is
    # where the dialog's fortified calls are under g++.
    dialog_flags=--nocfprotection
    [ "$compiler" = Clang ] && dialog_flags="$dialog_flags --nofortify"
    dpkg-deb -x "$deb" "$work/unpacked"
    check "hardening-check $dialog_flags '$work/unpacked/usr/bin/numerello' >/dev/null" \
          "hardening-check numerello: $(hardening-check $dialog_flags "$work/unpacked/usr/bin/numerello")"
    check "hardening-check --nocfprotection --nofortify '$work/unpacked/usr/bin/numerello-convert' >/dev/null" \
          "hardening-check numerello-convert: $(hardening-check --nocfprotection --nofortify "$work/unpacked/usr/bin/numerello-convert")"
    for file in usr/share/man/man1/numerello.1.gz usr/share/man/man1/numerello-convert.1.gz \
                usr/share/doc/numerello/copyright usr/share/doc/numerello/changelog.Debian.gz \
                usr/share/bash-completion/completions/numerello-convert; do
        check "[ -s '$work/unpacked/$file' ]" "$file not in the package"
    done
    for page in numerello numerello-convert; do
        check "[ -z \"\$(LC_ALL=C.UTF-8 groff -ww -z -man <(zcat '$work/unpacked/usr/share/man/man1/$page.1.gz') 2>&1)\" ]" \
              "groff warns on $page(1)"
    done
fi
# The uninstall target removes every installed file and the directories the install made, and
# leaves those that were there before. (Run last: it removes what the checks above looked at.)
# The package made in between must not redirect it to the package's paths.
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1
uninstalled=$?
check "[ \$uninstalled = 0 ]" "uninstall: $(tail -n 3 "$work/uninstall.log")"
left=$(cd "$work/prefix" && find . | sort | tr '\n' ' ')
check '[ "$left" = ". ./bin ./share ./share/man " ]' "after the uninstall (only the directories made before the install should be left): $left"
check "grep -q '^-- Removed: $work/prefix/bin/numerello-convert\$' '$work/uninstall.log'" \
      "the uninstall did not say what it removed: $(head -n 3 "$work/uninstall.log")"
summary
