#!/bin/bash
# Starts the desktop program on a virtual display and saves a picture of the screen, to look at
# the windows on a machine without a display: scripts/screenshot.sh OUT.png [design.yag]
# QUELMAR_SCREENSHOT_INPUT, when set, is a list of xdotool commands separated by ';' that run
# before the picture is taken, e.g. "key alt+f; sleep 1" to show the File menu.
# Installs Xvfb and the picture tools first (not needed for building or testing).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
[ $# -ge 1 ] || { echo "usage: $0 OUT.png [design.yag]" >&2; exit 2; }
out=$(realpath -m "$1")
shift
quelmar_install_packages xvfb xauth imagemagick xdotool
quelmar_build
export QUELMAR_SCREENSHOT_INPUT=${QUELMAR_SCREENSHOT_INPUT:-}
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" "$@" &
    program=$!
    sleep 3
    IFS=";" read -ra steps <<< "$QUELMAR_SCREENSHOT_INPUT"
    for step in "${steps[@]}"; do
        read -ra words <<< "$step"
        [ ${#words[@]} -eq 0 ] && continue
        if [ "${words[0]}" = sleep ]; then sleep "${words[1]}"; else xdotool "${words[@]}"; fi
    done
    /usr/bin/import -window root "'"$out"'"
    kill "$program"
' "$QUELMAR_BUILD/bin/quelmar" "$@"
echo "Saved $out"
