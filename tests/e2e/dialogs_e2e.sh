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

for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$screens" "$work/data" "$work/config" "$work/cache"
cp "$source_dir/examples/default.zel" "$work/default.zel"
cp "$source_dir/examples/example.zel" "$work/song.zel"

# Settings and desktop files of this run stay in the temporary folder.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export ZELEDIT=$zeledit SCREENS=$screens
cd "$work"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$source_dir/tests/e2e/dialogs_session.sh"
echo "ok: the event and the title reached the file"
