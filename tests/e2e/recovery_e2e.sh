#!/usr/bin/env bash
# Recovery copies end to end: zeledit under Xvfb opens a song, notes are typed, the copy is
# written (the interval set to 2 s in the settings of this run), the editor is killed with
# kill -9; the next start offers the song, restoring shows it modified with its title and
# path, the file untouched until the Save that the close prompt asks for. Then: a song saved
# before kill -9 is not offered; an exit that closes a song without saving leaves no copy.
# Screenshots land in SCREENSHOT_DIR.
# Usage: recovery_e2e.sh ZELEDIT ZELTOOL SOURCE_DIR SCREENSHOT_DIR
set -euo pipefail

zeledit=$1
zeltool=$2
source_dir=$3
screens=$4

source "$(dirname "${BASH_SOURCE[0]}")/e2e_setup.sh"
need_tools xvfb-run xdotool import

make_work "$screens"
mkdir -p "$work/config/Quennet"
cp "$source_dir/examples/default.zel" "$work/default.zel"

song "1=defg" | sed 's/$/\r/' >"$work/song.zel"
cp "$work/song.zel" "$work/original.zel"
printf '[Recovery]\nIntervalSeconds=2\n' >"$work/config/Quennet/ZelEdit.conf"

export ZELEDIT=$zeledit SCREENS=$screens RECOVERY=$work/data/Quennet/ZelEdit/recovery
unset QT_QPA_PLATFORM
cd "$work"
# -noreset: Xvfb resets when its last client goes, and an editor started just then cannot
# connect; this session starts the editor again at once after each exit.
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash "$source_dir/tests/e2e/recovery_session.sh"

expect_song "0=xabc" "1=defg"
echo "ok: the restored song was saved to its file, and the song saved before kill -9 too"
