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

for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$screens" "$work/data" "$work/config/Quennet" "$work/cache"
mkdir -m 700 "$work/runtime"
cp "$source_dir/examples/default.zel" "$work/default.zel"

# The template's header with the given track lines ("N=tokens"); the others empty.
song() {
    sed -e '/^[0-9]*=/d' "$source_dir/examples/default.zel" | tr -d '\r'
    for t in $(seq 0 18); do
        line="$t="
        for arg in "$@"; do
            case $arg in "$t="*) line=$arg ;; esac
        done
        echo "$line"
    done
}
song "1=defg" | sed 's/$/\r/' >"$work/song.zel"
cp "$work/song.zel" "$work/original.zel"
printf '[Recovery]\nIntervalSeconds=2\n' >"$work/config/Quennet/ZelEdit.conf"

# Settings, copies and the running editor's endpoint of this run stay in the temporary folder.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
export ZELEDIT=$zeledit SCREENS=$screens RECOVERY=$work/data/Quennet/ZelEdit/recovery
unset QT_QPA_PLATFORM
cd "$work"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$source_dir/tests/e2e/recovery_session.sh"

check() {
    song "$@" | sed 's/$/\r/' >expected-in.zel
    "$zeltool" format expected-in.zel -o expected.zel
    if ! cmp expected.zel song.zel; then
        echo "FAIL: song.zel is not the song expected"
        diff <(tr -d '\r' <expected.zel) <(tr -d '\r' <song.zel) || true
        exit 1
    fi
}
check "0=xabc" "1=defg"
echo "ok: the restored song was saved to its file, and the song saved before kill -9 too"
