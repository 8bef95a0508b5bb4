#!/usr/bin/env bash
# The part of the editing end-to-end test that runs on the virtual display (see edit_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/edit-failed.png" || true
    exit 1
}

# Waits (at most 30 s) for the clipboard to hold a text, read by another program.
clipboard_is() {
    local got=
    for _ in $(seq 150); do
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$got" = "$1" ] && break
        sleep 0.2
    done
    [ "$got" = "$1" ] || fail "the clipboard holds '$got', not '$1'"
    echo "ok: another program reads '$1' from the clipboard"
}

# Grid column c of track t, in the middle of its cell.
at() {
    echo $((ox + 32 + 10 * $1 + 5)) $((oy + 24 * $2 + 12))
}
# A click that moves the cursor: done once the view shows it.
click() {
    local before
    before=$(screen_sum)
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2") click 1
    wait_screen_change "$before" || fail "the click at $1,$2 changed nothing on the screen"
}

"$ZELEDIT" song.zel &
pid=$!
xclip_pid=
trap 'kill "$pid" 2>/dev/null || true; [ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
origin=$(wait_view "$SCREENS/edit-start.png") || fail "no song view on the screen"
read -r ox oy <<<"$origin"
echo "view at $ox,$oy"

# Notes typed in front of d of track 1 (defg), then b c selected with Shift+Left and copied.
click 0 1
before=$(screen_sum)
xdotool type --delay 60 abc
xdotool key --delay 60 shift+Left shift+Left
wait_screen_change "$before" || fail "typing and selecting changed nothing on the screen"
import -window root "$SCREENS/edit-shift-selection.png"
xdotool key ctrl+c
clipboard_is bc

# a selected with a drag that leaves the window on the left and comes back, then cut.
# The press moves the caret; out of the window the selection is empty, which shows nothing
# new; back over column 1 it holds a.
before=$(screen_sum)
# shellcheck disable=SC2046
xdotool mousemove $(at 0 1) mousedown 1
wait_screen_change "$before" || fail "the press changed nothing on the screen"
xdotool mousemove 2 $((oy + 40))
before=$(screen_sum)
# shellcheck disable=SC2046
xdotool mousemove $(at 1 1)
wait_screen_change "$before" || fail "the drag back selected nothing"
import -window root "$SCREENS/edit-drag-selection.png"
xdotool mouseup 1
xdotool key shift+Delete
clipboard_is a

# Pasted at the end of the track, then text another program puts on the clipboard.
click 30 1
xdotool key ctrl+v
printf 'xy' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
xclip_pid=$!
clipboard_is xy
before=$(screen_sum)
xdotool key shift+Insert
wait_screen_change "$before" || fail "Shift+Insert pasted nothing"
import -window root "$SCREENS/edit-pasted.png"

# Backspace at the end; Tab, Enter and Escape type nothing; notes in track 3.
click 30 1
xdotool key --delay 60 BackSpace Tab Return Escape
click 0 3
before=$(screen_sum)
xdotool type --delay 60 op
wait_screen_change "$before" || fail "typing in track 3 changed nothing on the screen"
import -window root "$SCREENS/edit-final.png"

saved=$(file_sum song.zel)
xdotool key ctrl+s
wait_file_change song.zel "$saved" || fail "Ctrl+S did not write song.zel"
# Saved: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
[ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true
wait "$pid"
