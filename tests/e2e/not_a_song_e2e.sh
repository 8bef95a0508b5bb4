#!/usr/bin/env bash
# A file that is no song, handed to the running editor under Xvfb: its message is dismissed,
# no window opens for it, and Ctrl+S (which reaches the new song, and so the Save As dialog,
# cancelled) leaves the file byte for byte. Then a song that did not read whole (a NUL byte,
# bytes that are no code page 932): its message is dismissed, Ctrl+S asks, and Enter (the
# default answer, No) leaves the file byte for byte too.
# Usage: not_a_song_e2e.sh ZELEDIT SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
source_dir=$2
screens=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import cmp

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
# 151 KB of a program: a binary with a .zel name.
head -c 154624 "$zeledit" >"$work/blob.zel"
cp "$work/blob.zel" "$work/blob.orig"
printf 'TZEL;\r\nTitle=\202\r\n[Code]\r\n0=ab\r\n\0001=cd\r\n' >"$work/lossy.zel"
cp "$work/lossy.zel" "$work/lossy.orig"

export ZELEDIT=$zeledit SCREENS=$screens E2E_DIR=$(dirname "$(realpath "$0")")
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash -s <<'SESSION'
set -euo pipefail
source "$E2E_DIR/x11.sh"
"$ZELEDIT" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - ZelEdit1$')
xdotool windowfocus --sync "$main"

# A second start hands the file over to the running editor and ends.
timeout 20 "$ZELEDIT" blob.zel
box=$(wait_window '^ZelEdit$')
import -window root "$SCREENS/not-a-song.png"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_gone '^ZelEdit$'
if xdotool search --name 'blob\.zel' >/dev/null; then
    echo "FAIL: a window opened for a file that is no song"
    exit 1
fi

xdotool windowfocus --sync "$main"
xdotool key ctrl+s
dialog=$(wait_window '名前を付けて保存')
xdotool windowfocus --sync "$dialog"
xdotool key Escape
wait_gone '名前を付けて保存'

timeout 20 "$ZELEDIT" lossy.zel
box=$(wait_window '^ZelEdit$')
import -window root "$SCREENS/read-losses.png"
xdotool windowfocus --sync "$box"
xdotool key Return
song=$(wait_window '^ZelEdit - lossy\.zel$')
wait_gone '^ZelEdit$'
xdotool windowfocus --sync "$song"
xdotool key ctrl+s
box=$(wait_window '^ZelEdit$')
import -window root "$SCREENS/save-over-losses.png"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_gone '^ZelEdit$'
kill "$pid"
wait "$pid" || true
trap - EXIT
SESSION

if ! cmp blob.orig blob.zel; then
    echo "FAIL: the file that is no song was changed"
    exit 1
fi
echo "ok: the file that is no song is unchanged"
if ! cmp lossy.orig lossy.zel; then
    echo "FAIL: Enter at the question saved over the song that did not read whole"
    exit 1
fi
echo "ok: the song that did not read whole is unchanged after Ctrl+S and Enter"
