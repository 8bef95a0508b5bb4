#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/pictures/*.png) and of the AppStream entry from
# the programs of one build: grid pictures with `zeltool render`, window and dialog pictures
# from the real zeledit on a virtual X display (Xvfb, driven with xdotool, captured with
# ImageMagick's import). Run it after a change that shows on screen, look at the pictures,
# commit them.
# Usage: make-pictures.sh [BUILD_DIR]   (default build/package, built here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=${1:-build/package}
if [ "$build" = build/package ]; then
    bash scripts/setup.sh
    cmake --preset package >/dev/null
    cmake --build --preset package --target zeledit zeltool >/dev/null
fi
zeltool=$(realpath "$build/tools/zeltool/zeltool")
zeledit=$(realpath "$build/app/zeledit")
out=$source_dir/docs/pictures
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/config" "$work/cache" "$work/run"
chmod 700 "$work/run"
cp examples/default.zel "$work/default.zel"
cp examples/example.zel "$work/example.zel"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run
cd "$work"

# Small files: a palette of 256 colours keeps the text sharp at a third of the size.
shrink() {
    convert "$1" -strip -colors 256 "PNG8:$2"
    rm -f "$1"
}

# The cursor and anchor that a zeltool edit session ends with, as render options.
cursor_after() {
    "$zeltool" edit example.zel "$@" | python3 -c '
import json, sys
s = json.load(sys.stdin)
print("--cursor %d:%d --anchor %d" % (s["cursor"]["track"], s["cursor"]["column"], s["anchor"]))'
}

# The grid: the start of the example song, all 19 tracks.
"$zeltool" render example.zel -o grid.png --size 520x460
shrink grid.png "$out/grid.png"
# A selection: notes c d e f of track N01 (columns 15 to 19).
"$zeltool" render example.zel -o selection.png --size 560x110 --cursor 1:19 --anchor 15
shrink selection.png "$out/selection.png"
# A block: columns 15 to 19 of tracks N01 to N03 (Alt+Shift+arrows or an Alt+drag).
"$zeltool" render example.zel -o block.png --size 560x160 --cursor 3:19 --anchor 1:15
shrink block.png "$out/block.png"
# A page: the cursor in the first page of track SYS, then Select Page (Ctrl+P).
# shellcheck disable=SC2046
"$zeltool" render example.zel -o page.png --size 560x110 \
    $(cursor_after key:Right key:Right key:Right key:Ctrl+P)
shrink page.png "$out/page.png"
# Zoom: the start of the example song at 150 %.
"$zeltool" render example.zel -o zoom.png --size 560x190 --zoom 150
shrink zoom.png "$out/zoom.png"
# Pinned track names: the song scrolled 24 columns, its track names still at the left edge.
"$zeltool" render example.zel -o pinned.png --size 560x110 --first-col 24 --pin-labels
shrink pinned.png "$out/pinned-labels.png"
# A printed page: the first page of a long song, printed into a PDF as the editor prints it,
# at 60 dots per inch.
cp "$source_dir/tests/fixtures/long-song.zel" long-song.zel
"$zeltool" render long-song.zel --pdf printed.pdf
pdftoppm -png -r 60 -f 1 -l 1 -singlefile printed.pdf printed
shrink printed.png "$out/printed-page.png"

# The windows, on a virtual display.
export ZELEDIT=$zeledit OUT=$out
xvfb-run -a -s "-noreset -screen 0 1280x800x24" bash -s <<'SESSION'
set -euo pipefail
wait_window() {
    timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}
# The part of the screen that a window covers (menus are windows of their own).
grab_area() {
    local x y w h
    eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/\1=/p')"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
shrink() {
    convert "$1" -strip -colors 256 "PNG8:$2"
    rm -f "$1"
}

"$ZELEDIT" example.zel &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(wait_window '^ZelEdit - example\.zel$')
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" 760 520
xdotool windowfocus --sync "$main"
sleep 1
import -window "$main" main.png
shrink main.png "$OUT/main-window.png"

xdotool key alt+e
sleep 0.7
grab_area "$main" edit-menu.png
shrink edit-menu.png "$OUT/edit-menu.png"
xdotool key Escape Escape
sleep 0.3

# The event dialog on the program event at the start of track N01 (a double-click edits the
# event under the pointer; the grid's rows are 24 pixels high below the tool bar).
xdotool mousemove --window "$main" 60 106 click --repeat 2 --delay 80 1
dialog=$(wait_window '^イベント$')
sleep 0.5
import -window "$dialog" event.png
shrink event.png "$OUT/event-dialog.png"
xdotool key Escape
sleep 0.3

xdotool windowfocus --sync "$main"
xdotool key ctrl+i
dialog=$(wait_window '^曲情報$')
sleep 0.5
import -window "$dialog" info.png
shrink info.png "$OUT/info-dialog.png"
xdotool key Escape
sleep 0.3

# The status bar with the cursor on that event: the event's line and the readout.
xdotool windowfocus --sync "$main"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/\1=/p')"
import -window root -crop "${WIDTH}x24+${X}+$((Y + HEIGHT - 24))" +repage status.png
shrink status.png "$OUT/status-bar.png"
# The tooltip of an event box: the pointer rests on the first event of track SYS.
xdotool mousemove --window "$main" 60 82
sleep 0.3
xdotool mousemove --window "$main" 62 83
sleep 2
import -window root -crop "420x130+${X}+$((Y + 60))" +repage tooltip.png
shrink tooltip.png "$OUT/tooltip.png"
kill "$pid"
SESSION
ls -l "$out"
