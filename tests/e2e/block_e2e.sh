#!/usr/bin/env bash
# Blocks of several tracks in the real zeledit under Xvfb with xdotool and xclip: a block
# stretched with Alt+Shift+arrows in one song and copied (another program reads its track
# lines as text and under application/x-zelnote-block), pasted by a second editor into another
# song and into a shorter track there, then plain text from xclip pasted into one track; Ctrl+S,
# and the saved file compared with `zeltool format` of the expected song.
# Usage: block_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool xclip import convert

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
mkdir -m 700 "$work/runtime2"

song "0=[#0]abcd" "1=[%3:0]efgh" | sed 's/$/\r/' >"$work/a.zel"
song "0=abc" "1=de" "2=f" | sed 's/$/\r/' >"$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens RUNTIME2=$work/runtime2
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/block_session.sh"

# The block b c / f g went before e of track 1 and at the end of track 2 (shorter); the plain
# text's notes x y z into track 0 alone.
expect_song "0=xyzabc" "1=dbce" "2=ffg"
echo "ok: song.zel holds the pasted block and the plain text"
