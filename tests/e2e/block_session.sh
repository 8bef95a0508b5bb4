#!/usr/bin/env bash
# The part of the block end-to-end test that runs on the virtual display (see block_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/block-failed.png" || true
    exit 1
}

# Waits (at most 30 s) for the clipboard to hold $2 under the type $1, read by another program.
clipboard_is() {
    local got=
    for _ in $(seq 150); do
        got=$(xclip -o -selection clipboard -t "$1" 2>/dev/null | od -An -c | tr -s ' \n' ' ' || true)
        [ "$got" = "$2" ] && break
        sleep 0.2
    done
    [ "$got" = "$2" ] || fail "the clipboard holds '$got' as $1, not '$2'"
    echo "ok: another program reads '$2' from the clipboard as $1"
}

# Grid column c of track t of the view at ox, oy, in the middle of its cell.
at() {
    echo $((ox + 32 + 10 * $1 + 5)) $((oy + 24 * $2 + 12))
}
click() {
    local before
    before=$(screen_sum)
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$1" "$2") click 1
    wait_screen_change "$before" || fail "the click at $1,$2 changed nothing on the screen"
}

"$ZELEDIT" a.zel &
pid=$!
pid2=
xclip_pid=
trap 'kill "$pid" 2>/dev/null || true; [ -z "$pid2" ] || kill "$pid2" 2>/dev/null || true; [ -z "$xclip_pid" ] || kill "$xclip_pid" 2>/dev/null || true' EXIT

main=$(wait_window '^ZelEdit - a\.zel$')
xdotool windowfocus --sync "$main"
origin=$(wait_view "$SCREENS/block-start.png") || fail "no song view on the screen"
read -r ox oy <<<"$origin"

# Before b of track 0 (after [#0] and a: column 6); the block over two tracks and two columns.
click 6 0
before=$(screen_sum)
xdotool key --delay 80 alt+shift+Down alt+shift+Right alt+shift+Right
wait_screen_change "$before" || fail "Alt+Shift+arrows changed nothing on the screen"
import -window root "$SCREENS/block-selected.png"
xdotool key ctrl+c
block=' 0 = b c \r \n 1 = f g \r \n '
clipboard_is application/x-zelnote-block "$block"
clipboard_is UTF8_STRING "$block"

# A second editor of its own (another endpoint) opens the other song; the first keeps the
# clipboard.
XDG_RUNTIME_DIR=$RUNTIME2 "$ZELEDIT" song.zel &
pid2=$!
main2=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main2"
origin=$(wait_view "$SCREENS/block-second.png") || fail "no second song view on the screen"
read -r ox oy <<<"$origin"

# Before e of track 1 (de): the block's second line falls into track 2 (f), shorter.
click 1 1
before=$(screen_sum)
xdotool key ctrl+v
wait_screen_change "$before" || fail "Ctrl+V pasted nothing"
import -window root "$SCREENS/block-pasted.png"

# Plain text of another program, lines of the song file's form: into track 0 alone.
printf '5=xy\n6=z' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
xclip_pid=$!
clipboard_is UTF8_STRING ' 5 = x y \n 6 = z '
click 0 0
before=$(screen_sum)
xdotool key ctrl+v
wait_screen_change "$before" || fail "Ctrl+V of plain text pasted nothing"
import -window root "$SCREENS/block-plain.png"

saved=$(file_sum song.zel)
xdotool key ctrl+s
wait_file_change song.zel "$saved" || fail "Ctrl+S did not write song.zel"
xdotool key alt+f x
timeout 30 tail --pid="$pid2" -f /dev/null || fail "the second zeledit did not end"
wait "$pid2" || true
pid2=
