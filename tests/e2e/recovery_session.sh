#!/usr/bin/env bash
# The part of the recovery end-to-end test that runs on the virtual display (see
# recovery_e2e.sh).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

fail() {
    echo "FAIL: $*"
    import -window root "$SCREENS/recovery-failed.png" || true
    exit 1
}

# Waits (at most 20 s) until the recovery folder holds a record, or (with "none") none.
wait_records() {
    for _ in $(seq 100); do
        if compgen -G "$RECOVERY/*.rec" >/dev/null; then
            [ "$1" = some ] && return 0
        else
            [ "$1" = none ] && return 0
        fi
        sleep 0.2
    done
    fail "the recovery folder does not hold $1 record(s): $(ls -la "$RECOVERY" 2>&1)"
}

# 1. Notes typed into a song, the copy written, the editor killed.
"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
wait_view "$SCREENS/recovery-start.png" >/dev/null || fail "no song view on the screen"
xdotool type --delay 60 abc
wait_records some
[ "$(stat -c %a "$RECOVERY")" = 700 ] || fail "the recovery folder is not private"
kill -9 "$pid"
wait "$pid" || true
trap - EXIT
cmp -s song.zel original.zel || fail "song.zel changed before any Save"
echo "ok: a copy was written while the song was modified; the editor was killed"

# 2. The next start offers it; restored, it is modified, with its title and path.
"$ZELEDIT" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
dialog=$(wait_window '^曲の復元$') || fail "no recovery dialog"
[ -n "$dialog" ] || fail "no recovery dialog"
xdotool windowfocus --sync "$dialog"
wait_screen_still || fail "the recovery dialog did not settle"
import -window root "$SCREENS/recovery-dialog.png"
xdotool key Return
# Restored, the song is modified: its title carries the marker.
main=$(wait_window '^ZelEdit - song\.zel\*$')
wait_view "$SCREENS/recovery-restored.png" >/dev/null || fail "no restored song on the screen"
cmp -s song.zel original.zel || fail "restoring changed song.zel"
echo "ok: the start offered the song; restored, song.zel is open and the file untouched"

# Exit asks about the restored song (it is modified); Yes saves it to its file.
xdotool windowfocus --sync "$main"
xdotool key alt+f x
prompt=$(wait_window '^ZelEdit$') || fail "no prompt on exit"
[ -n "$prompt" ] || fail "no prompt on exit"
import -window root "$SCREENS/recovery-exit-prompt.png"
xdotool windowfocus --sync "$prompt"
xdotool key Return
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
wait "$pid" || fail "zeledit ended with an error"
cmp -s song.zel original.zel && fail "Yes on the prompt did not save song.zel"
wait_records none
echo "ok: the close prompt asked, Save wrote song.zel, no copy is left"

# 3. Saved before kill -9: nothing is offered at the next start.
"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - song\.zel$')
xdotool windowfocus --sync "$main"
wait_view "$SCREENS/recovery-saved-start.png" >/dev/null || fail "no song view on the screen"
xdotool type --delay 60 x
wait_records some
xdotool key ctrl+s
wait_records none
kill -9 "$pid"
wait "$pid" || true
trap - EXIT

"$ZELEDIT" song.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - song\.zel$')
# The offer comes before the song's window; once the song shows, it would be there.
wait_view "$SCREENS/recovery-not-offered.png" >/dev/null || fail "no song view on the screen"
if xdotool search --onlyvisible --name '^曲の復元$' >/dev/null; then
    fail "a song saved before kill -9 was offered"
fi
echo "ok: a song saved before kill -9 is not offered"

# 4. Exit, and No to the prompt: the copy goes with the song, nothing is left behind.
xdotool windowfocus --sync "$main"
xdotool type --delay 60 y
wait_records some
xdotool key alt+f x
prompt=$(wait_window '^ZelEdit$') || fail "no prompt on exit"
[ -n "$prompt" ] || fail "no prompt on exit"
xdotool windowfocus --sync "$prompt"
xdotool key alt+n
timeout 30 tail --pid="$pid" -f /dev/null || fail "zeledit did not end"
trap - EXIT
wait "$pid"
left=$(find "$RECOVERY" -type f | wc -l)
[ "$left" = 0 ] || fail "$left files left in the recovery folder after a normal exit"
echo "ok: a normal exit, the song closed without saving, leaves nothing behind"
