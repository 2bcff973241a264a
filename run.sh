#!/bin/bash
# Builds Quelmar and starts it, with an optional design file: ./run.sh [design.yag]
# Installs what is missing on a fresh Debian 12 machine.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quelmar_build
if [ $# -eq 0 ]; then
    echo "Until the desktop window is built, run.sh calculates a design file: ./run.sh design.yag"
    exec "$QUELMAR_BUILD/bin/quelmar-cli" --help
fi
exec "$QUELMAR_BUILD/bin/quelmar-cli" calc "$1"
