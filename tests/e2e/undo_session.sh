#!/usr/bin/env bash
# The part of the undo end-to-end test that runs on the virtual display (see undo_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/undo-failed.png" || true
    exit 1
}

# The view's client origin on the screen: the top-left corner of the grey label column, the
# first row holding a run of its 31 grey pixels.
view_origin() {
    convert "$1" txt:- | awk -F'[,: ]+' '
        /#999999/ { if ($2 == y && $1 == x + 1) { n++ } else { n = 1; start = $1 }
                    x = $1; y = $2
                    if (n == 31) { print start, y; exit } next }
        { n = 0 }'
}

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
sleep 0.5
import -window root "$SCREENS/undo-start.png"
read -r ox oy < <(view_origin "$SCREENS/undo-start.png")
[ -n "${oy:-}" ] || fail "no song view on the screen"
echo "view at $ox,$oy"

# In front of d of track 1 (the filler before it, at columns 0-4, then d at column 5).
xdotool mousemove $((ox + 32 + 10 * 5 + 5)) $((oy + 24 + 12)) click 1
sleep 0.2
xdotool type --delay 60 abc
# b c selected with Shift+Left and deleted.
xdotool key --delay 60 shift+Left shift+Left Delete
sleep 0.3
import -window root "$SCREENS/undo-deleted.png"
# Two undos (the Delete, then the c), one redo (the c).
xdotool key --delay 100 ctrl+z ctrl+z
sleep 0.3
import -window root "$SCREENS/undo-undone.png"
xdotool key ctrl+y
sleep 0.3
import -window root "$SCREENS/undo-redone.png"

xdotool key ctrl+s
sleep 1
# Saved: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
wait "$pid"
