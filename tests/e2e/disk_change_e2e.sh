#!/usr/bin/env bash
# Another program changes the open song's file (sed -i) under Xvfb: the editor, holding a
# modified song, says so; Ctrl+S asks before overwriting, Escape cancels and the file keeps
# the other change; Ctrl+S again and "上書き保存" writes ours. Then the unmodified song, changed
# again outside, is offered and read again, and saved without a question. Screenshots land in SCREENSHOT_DIR.
# Usage: disk_change_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import convert cmp

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
song "1=defg" | sed 's/$/\r/' >"$work/song.zel"

export ZELEDIT=$zeledit ZELTOOL=$zeltool SCREENS=$screens
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/disk_change_session.sh"

# Ours (a before d) overwrote the other change (h after g); the other program's second change
# (x in track 2) was read again, and b typed before it saved.
expect_song "1=adefg" "2=bx"
echo "ok: the other change survived Cancel, ours was written on 上書き保存, the next change was read again"
