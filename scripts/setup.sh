#!/bin/bash
# Installs what a fresh Debian 12 machine lacks for building Quelmar, then configures and builds
# it into build/. Sourced by run.sh and test.sh.
set -euo pipefail

QUELMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUELMAR_BUILD=${QUELMAR_BUILD:-$QUELMAR_ROOT/build}
QUELMAR_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nec2c
    dpkg-dev file
    qt6-base-dev qt6-svg-dev fonts-dejavu-core fonts-liberation)

quelmar_install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]} ..."
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
}

quelmar_build() {
    quelmar_install_packages "${QUELMAR_PACKAGES[@]}"
    cmake -S "$QUELMAR_ROOT" -B "$QUELMAR_BUILD" -G Ninja >/dev/null
    cmake --build "$QUELMAR_BUILD" -j "$(nproc)"
}
