#!/bin/bash
# Builds Quelmar and runs every test. Installs what is missing on a fresh Debian 12 machine.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quelmar_install_packages "${QUELMAR_PACKAGES[@]}"
formatted=true
quelmar_check_format || formatted=false
quelmar_build
cd "$QUELMAR_BUILD"
ctest --output-on-failure -j "$(nproc)"
# The tests run even so; an unformatted file still fails the run.
$formatted || { echo "The run fails: files above are not formatted." >&2; exit 1; }
