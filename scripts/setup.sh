#!/usr/bin/env bash
# Installs what building and testing Sondrel needs on Debian 12, and nothing when
# everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang clang-format libclang-rt-14-dev make pkg-config git
    qt6-base-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xclip xdotool imagemagick x11-apps poppler-utils fonts-dejavu-core
    librtmidi-dev jackd2
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
