#!/usr/bin/env bash
# Measures what a keystroke costs the real editor: zeledit on a virtual display (Xvfb), its
# main window 1380x880 with the song window maximized, a generated song open; "a" and
# Backspace typed in turns with xdotool, 60 ms apart, with the cursor at the start or at the
# end of track 1 (which runs to the song's end). The figure is the CPU of the whole process
# (all threads, from /proc/PID/stat) per key, less what the editor spends idle in the same
# time. The keystroke benchmark (bench/editor) measures the same thing inside one process.
#   bash bench/editor/measure-editor.sh [BUILD_DIR] [KEY_PAIRS]
# BUILD_DIR: a build with app/zeledit and bench/core/zel_bench_core (default build/release).
# Prints one line per song and place; the screenshots of each session go to $ZEL_SHOTS when
# it names a folder; ZEL_SIZES="100000 1000000" narrows the songs.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=$(cd "${1:-build/release}" && pwd)
pairs=${2:-40}
zeledit=$build/app/zeledit
songs=$build/bench/core/zel_bench_core
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "measure-editor: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -x "$zeledit" ] && [ -x "$songs" ] || { echo "measure-editor: build $build first (zeledit, zel_bench_core)" >&2; exit 1; }

work=$(mktemp -d)
display=":$((100 + $$ % 400))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
# Settings, desktop files and the running editor's endpoint of this run only.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
sleep 1

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Waits until the process has used no CPU for a second: keys that take longer than the time
# between them queue up, and are counted only once they are all handled.
settle() {
    local last now
    last=$(cpu_ticks "$1")
    while sleep 1; now=$(cpu_ticks "$1"); [ "$now" != "$last" ]; do
        last=$now
    done
}

shot() {
    [ -n "${ZEL_SHOTS:-}" ] || return 0
    mkdir -p "$ZEL_SHOTS"
    import -window root "$ZEL_SHOTS/$1.png" 2>/dev/null || true
}

# Where things are in the main window at 1380x880, with the song window maximized: the
# song window's title bar before maximizing, the first cell of track 1, a point of track 1's
# row right of its end once the view shows the song's end.
title_x=200 title_y=60
row1_x=40 row1_y=80
end_x=1300

printf '%-8s %-6s %12s %12s\n' song place "ms/key" "idle ms/s"
for size in ${ZEL_SIZES:-100000 1000000 10000000}; do
    song=$work/song-$size.zel
    "$songs" --write-song saved "$size" "$song"
    for place in start end; do
        (cd "$work" && exec "$zeledit" "$song") &
        editor=$!
        win=$(xdotool search --sync --onlyvisible --pid "$editor" | head -1)
        settle "$editor" # the song is open
        xdotool windowmove "$win" 0 0 windowsize "$win" 1380 880 windowfocus --sync "$win"
        sleep 1
        xdotool mousemove "$title_x" "$title_y" click --repeat 2 --delay 80 1
        sleep 1
        if [ "$place" = end ]; then
            xdotool mousemove "$row1_x" "$row1_y" click 1 key alt+Right
            sleep 1
            xdotool mousemove "$end_x" "$row1_y" click 1
        else
            xdotool mousemove "$row1_x" "$row1_y" click 1
        fi
        xdotool mousemove 1370 870
        settle "$editor"
        shot "editor-$size-$place"
        # What the editor spends without keys (caret, timers) in the time the keys take.
        seconds=$(awk -v p="$pairs" 'BEGIN { print p * 2 * 0.06 }')
        idle0=$(cpu_ticks "$editor")
        sleep "$seconds"
        idle1=$(cpu_ticks "$editor")
        before=$(cpu_ticks "$editor")
        start=$(date +%s.%N)
        for _ in $(seq "$pairs"); do
            xdotool key a
            sleep 0.06
            xdotool key BackSpace
            sleep 0.06
        done
        settle "$editor"
        after=$(cpu_ticks "$editor")
        end=$(date +%s.%N)
        shot "editor-$size-$place-typed"
        awk -v b="$before" -v a="$after" -v i0="$idle0" -v i1="$idle1" -v t="$ticks" \
            -v n="$((2 * pairs))" -v s="$seconds" -v w0="$start" -v w1="$end" \
            -v size="$size" -v place="$place" 'BEGIN {
                idle = (i1 - i0) / t / s           # seconds of CPU per second idle
                busy = (a - b) / t - idle * (w1 - w0)
                printf "%-8s %-6s %12.2f %12.2f\n", size, place, busy / n * 1000, idle * 1000
            }'
        kill "$editor"
        wait "$editor" 2>/dev/null || true
        editor=
    done
done
