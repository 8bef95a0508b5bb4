#!/usr/bin/env bash
# Edits a song in the real zeledit under Xvfb with xdotool: notes typed, a selection made with
# Shift and one with a drag, copy and cut read by another program through the clipboard
# (xclip), pastes of ZelEdit's own text and of text another program put there, Backspace,
# Ctrl+S; then compares the saved file with `zeltool format` of the expected song.
# Usage: edit_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool xclip import convert

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"

song "1=defg" | sed 's/$/\r/' >"$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/edit_session.sh"

expect_song "1=bcdefgax" "3=op"
echo "ok: song.zel holds the edited tracks"
