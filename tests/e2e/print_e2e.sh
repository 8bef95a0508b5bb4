#!/usr/bin/env bash
# Printing end to end: zeledit under Xvfb opens a long song, File > 印刷プレビュー shows its
# pages (the preview's title gives their count, at least two) and closes with Escape; beside
# it, the count zeltool render --pdf gives on A4. Screenshots of the preview land in
# SCREENSHOT_DIR.
# Usage: print_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import pdfinfo

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
cp "$source_dir/tests/fixtures/long-song.zel" "$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/print_session.sh"

shown=$(cat preview-pages)
if [ "$shown" -lt 2 ]; then
    echo "FAIL: the preview shows $shown page(s) of a song several pages long"
    exit 1
fi
"$zeltool" render song.zel --pdf a4.pdf
a4=$(pdfinfo a4.pdf | sed -n 's/^Pages: *//p')
echo "ok: the preview showed $shown pages ($a4 on A4 from zeltool render --pdf)"
