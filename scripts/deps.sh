#!/usr/bin/env bash
# Installs everything Numerello needs to build, run and test, from Debian 12's packages.
set -euo pipefail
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
    dbus at-spi2-core python3-pyatspi \
    desktop-file-utils appstream dpkg-dev file >/dev/null
