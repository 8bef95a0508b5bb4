#!/usr/bin/env bash
# The part of dialogs_e2e.sh that runs on the virtual display.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"
# Waits (at most 30 s) until the file holds the fixed string.
wait_content() {
    local i
    for i in $(seq 1 60); do
        if grep -qF -- "$1" "$2"; then
            return 0
        fi
        sleep 0.5
    done
    echo "FAIL: $2 does not hold $1"
    return 1
}

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel')
xdotool windowfocus --sync "$main"
wait_view "$SCREENS/e2e-dialogs-start.png" >/dev/null

if grep -qF '[$7:100][#0]' song.zel; then
    echo "FAIL: the song holds the event before the test"
    exit 1
fi

# An open menu keeps Space for itself: the insert-event item shows Space as its key, and
# the key must not run it from the menu.
before=$(screen_sum)
xdotool key alt+e
wait_screen_change "$before"
xdotool key space
sleep 1
if xdotool search --name '^イベント$' >/dev/null; then
    echo "FAIL: Space in the open Edit menu opened the event dialog"
    exit 1
fi
xdotool key Escape Escape
sleep 0.3

# Insert an event before the cursor (the first token of track 0) with Space; with
# ZEL_E2E_INSERT=menu through the menu item of the same command.
if [ "${ZEL_E2E_INSERT:-space}" = menu ]; then
    before=$(screen_sum)
    xdotool key alt+e
    wait_screen_change "$before" # the menu shows
    xdotool key Up Return # the last item: イベントの挿入
else
    xdotool key space
fi
dialog=$(wait_window '^イベント$')
xdotool windowfocus --sync "$dialog"
# The kind list has the focus: Null, Kernel, Control.
xdotool key Down Down
# The number list: its first item, then down to 7 (Volume MSB).
xdotool key Tab Home Down Down Down Down Down Down Down
# The value: typed.
xdotool key Tab
before=$(screen_sum "$dialog")
xdotool type --delay 20 100
wait_screen_change "$before" "$dialog"
import -window "$dialog" "$SCREENS/e2e-event-dialog.png"
xdotool key Return
wait_gone '^イベント$'
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
wait_content '[$7:100][#0]' song.zel
import -window root "$SCREENS/e2e-event-inserted.png"

# The song info opens in the title, its text selected: an input method's toggle key
# (fcitx5's Ctrl+Space, which would press a focused button) closes nothing, and typing replaces
# the title at once.
xdotool key ctrl+i
dialog=$(wait_window '^曲情報$')
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+space
sleep 0.3
if ! xdotool search --name '^曲情報$' >/dev/null; then
    echo "FAIL: Ctrl+Space closed the song info dialog"
    exit 1
fi
before=$(screen_sum "$dialog")
xdotool type --delay 20 'E2E Title'
wait_screen_change "$before" "$dialog"
import -window "$dialog" "$SCREENS/e2e-info-dialog.png"
xdotool key Return
wait_gone '^曲情報$'
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
wait_content $'Title=E2E Title\r' song.zel
grep -qF 'Builder=Quennet' song.zel

kill "$pid"
trap - EXIT
