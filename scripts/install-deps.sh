#!/usr/bin/env bash
# Installs every Debian 12 package that the build and the tests need. Quick when all are there.
set -euo pipefail

packages=(
    juce-modules-source libx11-dev libxcomposite-dev libxcursor-dev libxrender-dev pkgconf
    libflac-dev libvorbis-dev libogg-dev
    cmake ninja-build g++ ccache lld libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
