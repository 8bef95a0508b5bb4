#!/usr/bin/env bash
# The part of the end-to-end test that runs on the virtual display (see zeledit_e2e.sh).
set -euo pipefail

# Waits (at most 30 s) for a visible window whose title matches; prints its id.
wait_window() {
    timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

"$ZELEDIT" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - ZelEdit1$')
xdotool windowfocus --sync "$main"
import -window root "$SCREENS/start.png"

xdotool key ctrl+n
wait_window '^ZelEdit - ZelEdit2$' >/dev/null

xdotool key alt+f
sleep 0.5 # the menu has no title to wait for; give it a moment to paint
import -window root "$SCREENS/file-menu.png"
xdotool key Escape

xdotool key ctrl+s
dialog=$(wait_window '名前を付けて保存')
xdotool windowfocus --sync "$dialog"
import -window root "$SCREENS/save-as.png"
xdotool key ctrl+a
xdotool type --delay 20 saved
xdotool key Return
wait_window '^ZelEdit - saved\.zel$' >/dev/null
import -window root "$SCREENS/saved.png"

# Both songs are unmodified: Exit asks nothing.
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null
trap - EXIT
wait "$pid" # its exit status: a clean end

"$ZELEDIT" /pt song.zel out.pdf x x
