#!/usr/bin/env bash
# The part of the outside-change end-to-end test that runs on the virtual display (see
# disk_change_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/disk-change-failed.png" || true
    exit 1
}

# Waits for the message box, keeps a picture of it, answers it with the keys given.
answer_box() {
    local picture=$1 box
    shift
    box=$(wait_window '^ZelEdit$') || fail "no message box for $picture"
    wait_screen_still
    import -window root "$SCREENS/$picture.png"
    xdotool windowfocus --sync "$box"
    xdotool key --delay 100 "$@"
    wait_gone '^ZelEdit$' || fail "the message box $picture stayed"
}

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
origin=$(wait_view "$SCREENS/disk-change-start.png") || fail "no song view on the screen"
read -r ox oy <<<"$origin"

# In front of d of track 1: a.
before=$(screen_sum)
xdotool mousemove $((ox + 32 + 5)) $((oy + 24 + 12)) click 1
wait_screen_change "$before" || fail "the click changed nothing on the screen"
xdotool type --delay 60 a

# Another program: a note after g of track 1, written by rename as sed -i does.
sed -i 's/^1=defg/1=defgh/' song.zel
cp song.zel other.zel
# The editor is in front: it says at once that the file changed under the modified song.
answer_box disk-change-told Return

# Ctrl+S asks; Escape cancels and writes nothing.
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
answer_box disk-change-ask Escape
cmp -s song.zel other.zel || fail "Escape at the question wrote song.zel"

# Ctrl+S again; 上書き保存 (the first button, Cancel holding the focus) writes ours.
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
answer_box disk-change-overwrite shift+Tab shift+Tab space
wait_file_change song.zel "$(file_sum other.zel)" || fail "上書き保存 did not write song.zel"

# Unmodified now: a change outside is offered, and Enter (Yes) reads it again.
sed -i 's/^2=\r$/2=x\r/' song.zel
answer_box disk-change-reload Return
wait_screen_still
import -window root "$SCREENS/disk-change-reloaded.png"

# Read again, the song is the file: b typed in front of x of track 2, Ctrl+S writes without a
# question, and Exit asks nothing.
xdotool windowfocus --sync "$main"
before=$(screen_sum)
xdotool mousemove $((ox + 32 + 5)) $((oy + 48 + 12)) click 1
wait_screen_change "$before" || fail "the click changed nothing on the screen"
xdotool type --delay 60 b
saved=$(file_sum song.zel)
xdotool key ctrl+s
wait_file_change song.zel "$saved" || fail "Ctrl+S after reading the file again did not write"
xdotool key alt+f x
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
wait "$pid"
