#!/usr/bin/env bash
# The part of the undo end-to-end test that runs on the virtual display (see undo_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/undo-failed.png" || true
    exit 1
}

# Waits until the main window's title (as the window system has it) is $1.
wait_title() {
    local deadline=$((SECONDS + 30))
    while [ "$(xdotool getwindowname "$main")" != "$1" ]; do
        ((SECONDS < deadline)) || fail "the title is \"$(xdotool getwindowname "$main")\", not \"$1\""
        sleep 0.1
    done
}

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
origin=$(wait_view "$SCREENS/undo-start.png") || fail "no song view on the screen"
read -r ox oy <<<"$origin"
echo "view at $ox,$oy"

# In front of d of track 1 (the filler before it, at columns 0-4, then d at column 5).
before=$(screen_sum)
xdotool mousemove $((ox + 32 + 10 * 5 + 5)) $((oy + 24 + 12)) click 1
wait_screen_change "$before" || fail "the click changed nothing on the screen"
before=$(screen_sum)
xdotool type --delay 60 abc
# b c selected with Shift+Left and deleted.
xdotool key --delay 60 shift+Left shift+Left Delete
wait_screen_change "$before" || fail "typing and deleting changed nothing on the screen"
import -window root "$SCREENS/undo-deleted.png"
# Two undos (the Delete, then the c), one redo (the c).
before=$(screen_sum)
xdotool key --delay 100 ctrl+z ctrl+z
wait_screen_change "$before" || fail "Ctrl+Z changed nothing on the screen"
import -window root "$SCREENS/undo-undone.png"
before=$(screen_sum)
xdotool key ctrl+y
wait_screen_change "$before" || fail "Ctrl+Y changed nothing on the screen"
import -window root "$SCREENS/undo-redone.png"
# Modified: the title carries the marker.
wait_title "ZelEdit - song.zel*"

saved=$(file_sum song.zel)
xdotool key ctrl+s
wait_file_change song.zel "$saved" || fail "Ctrl+S did not write song.zel"
wait_title "ZelEdit - song.zel"
echo "ok: the title shows the marker while the song is modified, and loses it on Ctrl+S"
# Keys that change nothing leave the saved song unmodified; a note sets the marker, and
# undo back to the save point takes it away again.
xdotool key --delay 60 Return Escape m
sleep 0.5
[ "$(xdotool getwindowname "$main")" = "ZelEdit - song.zel" ] ||
    fail "a key that changes nothing marked the song modified"
xdotool type --delay 60 q
wait_title "ZelEdit - song.zel*"
xdotool key ctrl+z
wait_title "ZelEdit - song.zel"
echo "ok: keys that change nothing leave the title; undo back to the save point clears the marker"
# Saved: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
wait "$pid"
