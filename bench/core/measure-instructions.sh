#!/usr/bin/env bash
# Counts with callgrind the instructions of opening and saving a generated song (read, align,
# write into memory) and of decoding its bytes with iconv, and prints their ratio; SIZES
# (default "1000000 10000000") are the songs' sizes in bytes. Needs a release build with the
# benchmarks (bench/run makes one).
#   bash bench/core/measure-instructions.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build/release}" && pwd)
command -v valgrind >/dev/null || { echo "measure-instructions: valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions callgrind collected in function $2 of a run in mode $1 on song $3.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$2" \
        "$build/bench/core/zel_bench_opensave" "$1" "$3" >/dev/null 2>"$work/log"
    awk '/^summary:/ { print $2 }' "$work/out"
}

printf '%-9s %16s %16s %7s\n' song open+save iconv ratio
previous=
for size in ${SIZES:-1000000 10000000}; do
    song=$work/song-$size.zel
    "$build/bench/core/zel_bench_core" --write-song saved "$size" "$song"
    song_ir=$(count song ZelOpenAndSave "$song")
    iconv_ir=$(count iconv ZelIconvDecode "$song")
    printf '%-9s %16s %16s %7.2f' "$size" "$song_ir" "$iconv_ir" \
        "$(awk -v a="$song_ir" -v b="$iconv_ir" 'BEGIN { print a / b }')"
    [ -n "$previous" ] && printf '   growth %.2fx' "$(awk -v a="$song_ir" -v b="$previous" 'BEGIN { print a / b }')"
    printf '\n'
    previous=$song_ir
done
