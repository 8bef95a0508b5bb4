#!/usr/bin/env bash
# The event dialog and the song info dialog end to end: zeledit under Xvfb, driven with
# xdotool, inserts a Control 7 event of value 100 through the event dialog and changes the
# title in the song info dialog, saving after each; the saved file is checked after each
# save. Screenshots of both dialogs land in SCREENSHOT_DIR.
# Usage: dialogs_e2e.sh ZELEDIT SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
source_dir=$2
screens=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
cp "$source_dir/examples/example.zel" "$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/dialogs_session.sh"
echo "ok: the event and the title reached the file"
