#!/bin/bash
# Builds Quelmar and starts it, with an optional design file: ./run.sh [design.yag]
# Installs what is missing on a fresh Debian 12 machine.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
quelmar_build
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "Quelmar needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "Without one, build/bin/quelmar-cli calc FILE.yag calculates a design." >&2
    exit 1
fi
exec "$QUELMAR_BUILD/bin/quelmar" "$@"
