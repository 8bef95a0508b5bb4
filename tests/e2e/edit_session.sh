#!/usr/bin/env bash
# The part of the editing end-to-end test that runs on the virtual display (see edit_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/edit-failed.png" || true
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

# Waits (at most 10 s) for the clipboard to hold a text, read by another program.
clipboard_is() {
    local got=
    for _ in $(seq 50); do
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
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2") click 1
    sleep 0.2
}

"$ZELEDIT" song.zel &
pid=$!
xclip_pid=
trap 'kill "$pid" 2>/dev/null || true; [ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
sleep 0.5
import -window root "$SCREENS/edit-start.png"
read -r ox oy < <(view_origin "$SCREENS/edit-start.png")
[ -n "${oy:-}" ] || fail "no song view on the screen"
echo "view at $ox,$oy"

# Notes typed in front of d of track 1 (defg), then b c selected with Shift+Left and copied.
click 0 1
xdotool type --delay 60 abc
xdotool key --delay 60 shift+Left shift+Left
sleep 0.3
import -window root "$SCREENS/edit-shift-selection.png"
xdotool key ctrl+c
sleep 0.3
clipboard_is bc

# a selected with a drag that leaves the window on the left and comes back, then cut.
# shellcheck disable=SC2046
xdotool mousemove $(at 0 1) mousedown 1
sleep 0.1
xdotool mousemove 2 $((oy + 40))
sleep 0.1
# shellcheck disable=SC2046
xdotool mousemove $(at 1 1)
sleep 0.2
import -window root "$SCREENS/edit-drag-selection.png"
xdotool mouseup 1
xdotool key shift+Delete
sleep 0.3
clipboard_is a

# Pasted at the end of the track, then text another program puts on the clipboard.
click 30 1
xdotool key ctrl+v
printf 'xy' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
xclip_pid=$!
clipboard_is xy
xdotool key shift+Insert
sleep 0.3
import -window root "$SCREENS/edit-pasted.png"

# Backspace at the end; Tab, Enter and Escape type nothing; notes in track 3.
click 30 1
xdotool key --delay 60 BackSpace Tab Return Escape
click 0 3
xdotool type --delay 60 op
sleep 0.3
import -window root "$SCREENS/edit-final.png"

xdotool key ctrl+s
sleep 1
# Saved: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
[ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true
wait "$pid"
