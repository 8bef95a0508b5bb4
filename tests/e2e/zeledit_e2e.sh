#!/usr/bin/env bash
# Starts zeledit under Xvfb in a temporary folder holding default.zel, makes a new song with
# Ctrl+N, saves it with Ctrl+S through the Save As dialog, and checks the file against
# `zeltool format` of the template; hands a song to the running editor from a second start,
# starts again after an editor was killed outright, and on a second display; prints a song
# to a PDF with /pt and checks the page.
# Usage: zeledit_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import convert pdftoppm pdfinfo

make_work "$screens"
cp "$source_dir/examples/default.zel" "$work/default.zel"
cp "$source_dir/examples/example.zel" "$work/song.zel"

export ZELEDIT=$zeledit SCREENS=$screens SOURCE_DIR=$source_dir
cd "$work"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/session.sh"

"$zeltool" format default.zel -o expected.zel
if ! cmp expected.zel saved.zel; then
    echo "FAIL: the saved song differs from zeltool format of the template"
    exit 1
fi
echo "ok: saved.zel equals zeltool format default.zel"

pages=$(pdfinfo out.pdf | sed -n 's/^Pages: *//p')
if [ "$pages" != 1 ]; then
    echo "FAIL: out.pdf has ${pages:-no} pages"
    exit 1
fi
pdftoppm -r 96 -png -singlefile out.pdf page
cp page.png "$screens/print.png"
# The share of the page in the label column's grey and in the event boxes' lavender.
share() { convert page.png -fuzz 4% -fill black -opaque "$1" -fill white +opaque black \
    -colorspace gray -format '%[fx:1-mean]' info:; }
grey=$(share 'rgb(153,153,153)')
lavender=$(share 'rgb(204,204,255)')
echo "page: grey $grey, lavender $lavender"
if ! awk -v g="$grey" -v l="$lavender" 'BEGIN { exit !(g > 0.005 && l > 0.001) }'; then
    echo "FAIL: the printed page does not show the grid"
    exit 1
fi
echo "ok: out.pdf is one page showing the grid"
