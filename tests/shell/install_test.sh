#!/usr/bin/env bash
# What `cmake --install` puts down, checked by the desktop's own validators, and the Debian
# package that CPack makes of it.
set -u
build=$1
. "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=it.numerello.Numerello

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/numerello bin/numerello-convert share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml; do
    check "[ -f '$work/prefix/$file' ]" "$file not installed"
done
for size in 16 32 48; do
    png=$work/prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    check "file '$png' | grep -q 'PNG image data, $size x $size, 8-bit/color RGBA'" "icon $size: $(file "$png")"
done
check "desktop-file-validate '$work/prefix/share/applications/$id.desktop'" "desktop-file-validate"
check "grep -qx 'Categories=Utility;Calculator;' '$work/prefix/share/applications/$id.desktop'" "categories"
check "appstreamcli validate --no-net '$work/prefix/share/metainfo/$id.metainfo.xml' >/dev/null" "appstreamcli validate"
check "[ \"\$('$work/prefix/bin/numerello-convert' hex dec FF.8)\" = 255.500000 ]" "installed numerello-convert"

(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null 2>&1)
deb=$(ls "$work"/package/numerello_*.deb 2>/dev/null | head -n 1)
check '[ -n "$deb" ]' "cpack made no .deb"
if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    check '[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* && "$depends" == *qt6-translations-l10n* ]]' "Depends: $depends"
    recommends=$(dpkg-deb -f "$deb" Recommends)
    check '[[ "$recommends" == *qt6-wayland* && "$recommends" == *fonts-dejavu-core* ]]' "Recommends: $recommends"
    check "dpkg-deb -c '$deb' | grep -q './usr/share/applications/$id.desktop'" "package contents"
    check "[ \"\$(dpkg-deb -f '$deb' Version)\" = 1.0.0.1 ]" "package version"
fi
summary
