#!/bin/bash
# Installs what a fresh Debian 12 machine lacks for building Quelmar, then configures and builds
# it into build/. Sourced by run.sh and test.sh.
set -euo pipefail

QUELMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUELMAR_BUILD=${QUELMAR_BUILD:-$QUELMAR_ROOT/build}
QUELMAR_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nec2c
    dpkg-dev file clang-format
    qt6-base-dev qt6-svg-dev fonts-dejavu-core fonts-liberation)
# ON makes every compiler warning an error (the CI build sets it); OFF, the default, at home.
QUELMAR_WERROR=${QUELMAR_WERROR:-OFF}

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
    cmake -S "$QUELMAR_ROOT" -B "$QUELMAR_BUILD" -G Ninja -DQUELMAR_WERROR="$QUELMAR_WERROR" \
        >/dev/null
    cmake --build "$QUELMAR_BUILD" -j "$(nproc)"
}

# Names every source file under src/, tests/, bench/ and fuzz/ that clang-format (with the
# .clang-format at the root) would change, and fails when there is one. Without clang-format
# nothing is checked.
quelmar_check_format() {
    if ! command -v clang-format >/dev/null; then
        echo "clang-format is not installed: the formatting was not checked."
        return 0
    fi
    local unformatted
    unformatted=$(cd "$QUELMAR_ROOT" &&
        find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run --Werror 2>&1 |
            sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u || true)
    [ -z "$unformatted" ] && return 0
    echo "Not formatted as .clang-format says (clang-format -i FILE formats it):"
    echo "$unformatted" | sed 's/^/  /'
    return 1
}
