#!/usr/bin/env bash
# Installs what is missing, builds the editor optimised (with debug information, for a useful
# backtrace), and starts it on the bundled example song. The tests keep the debug build.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=relwithdebinfo
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target zeledit zeltool

build=$PWD/build/$preset
zeltool=$build/tools/zeltool/zeltool
"$zeltool" check examples/example.zel examples/default.zel

# The main job: the editor on the example song, started in a working folder that holds
# default.zel (new songs are made from it). A song saved there is kept between runs.
zeledit=$build/app/zeledit
work=build/run
mkdir -p "$work"
cp examples/default.zel "$work/default.zel"
[ -e "$work/example.zel" ] || cp examples/example.zel "$work/example.zel"
cd "$work"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: DISPLAY and WAYLAND_DISPLAY are not set, and ZelEdit is a window." >&2
    echo "Run it on a virtual display (screenshots with: import -window root shot.png):" >&2
    echo "  cd $PWD && xvfb-run -a -s '-screen 0 1280x800x24' $zeledit example.zel" >&2
    exit 0
fi
# With ZelEdit already running on this display, the example song opens in that window.
exec "$zeledit" example.zel
