#!/usr/bin/env bash
# Installs everything Numerello needs to build, run and test, from Debian 12's packages. With
# NUMERELLO_SKIP_DEPS=1 (or run.sh/test.sh --no-deps) it does nothing, for a machine that has
# them already.
set -euo pipefail
if [ "${NUMERELLO_SKIP_DEPS:-0}" = 1 ]; then
    exit 0
fi
if [ "$(id -u)" != 0 ]; then
    echo "deps.sh: run as root (apt-get needs it), e.g. sudo $0" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
    cmake ninja-build g++ clang llvm libclang-rt-14-dev binutils pkg-config \
    libgtest-dev libbenchmark-dev \
    qt6-base-dev libgl-dev fonts-dejavu-core \
    xvfb xauth xdotool x11-utils xclip python3 openbox \
    qt6-wayland qt6-translations-l10n weston \
    dbus at-spi2-core python3-pyatspi orca speech-dispatcher unicode-data \
    desktop-file-utils appstream dpkg-dev file lintian devscripts groff-base clang-format \
    g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu qemu-user-static \
    emscripten googletest nodejs fonttools python3-brotli chromium chromium-driver python3-selenium \
    >/dev/null
