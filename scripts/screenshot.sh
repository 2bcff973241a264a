#!/bin/bash
# Starts the desktop program on a virtual display and saves a picture of the screen, to look at
# the windows on a machine without a display:
#   scripts/screenshot.sh [--keys "KEYS"] OUT.png [design.yag]
# With --keys the keys are typed into the program first, as xdotool names them, one group per
# word ("alt+c p" opens Calculate > Pattern; "Return" answers a prompt with its default); a
# number waits that many seconds more (for the NEC 2 engine, say).
# Installs Xvfb and the picture tools first (not needed for building or testing).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
keys=""
if [ "${1:-}" = "--keys" ]; then
    [ $# -ge 2 ] || { echo "usage: $0 [--keys KEYS] OUT.png [design.yag]" >&2; exit 2; }
    keys=$2
    shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--keys KEYS] OUT.png [design.yag]" >&2; exit 2; }
out=$(realpath -m "$1")
shift
quelmar_install_packages xvfb xauth imagemagick xdotool
quelmar_build
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" "$@" &
    program=$!
    sleep 3
    for group in '"$keys"'; do
        if [[ $group =~ ^[0-9]+$ ]]; then sleep "$group"; continue; fi
        # Without a window manager the focus goes astray after a dialog: give it to the newest
        # visible window before each key.
        window=$(xdotool search --onlyvisible --name "." | tail -1)
        xdotool windowfocus --sync "$window"
        xdotool key "$group"
        sleep 2
    done
    /usr/bin/import -window root "'"$out"'"
    kill "$program"
' "$QUELMAR_BUILD/bin/quelmar" "$@"
echo "Saved $out"
