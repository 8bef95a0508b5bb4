#!/usr/bin/env bash
# Undo and redo in the real zeledit under Xvfb with xdotool: notes typed, a selection deleted,
# two undos, one redo, Ctrl+S; the main window's title (xdotool getwindowname) carries the
# modified marker until Ctrl+S, keys that change nothing leave it off, and undo back to the
# save point takes it away; then compares the saved file with `zeltool format` of the
# expected song.
# Usage: undo_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import convert

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"

song "1=defg" "2=[%1]xy" | sed 's/$/\r/' >"$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/undo_session.sh"

# Typed a b c before d; b c deleted; the Delete and the c undone; the c redone.
expect_song "1=[]abcdefg" "2=[%1]xy"
echo "ok: song.zel holds the song as undo and redo left it"
