#!/bin/bash
# Builds Quelmar and runs every test. Installs what is missing on a fresh Debian 12 machine.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quelmar_build
cd "$QUELMAR_BUILD"
ctest --output-on-failure -j "$(nproc)"
