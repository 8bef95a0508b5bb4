#!/usr/bin/env bash
# Fails when a source file includes a folder of a higher layer than its own. The layers are the
# rows of the README's layout table, lowest first (one source of truth): a file belongs to the
# row of its longest folder prefix, and each `#include "folder/..."` may name only folders of
# that row or of the rows above it. Every folder holding sources must have a row, every row's
# folders must exist, and every CMake target a row names must be defined in its folders.
#   check-layers.sh [ROOT]      checks the tree at ROOT (the checkout by default)
#   check-layers.sh --self-test checks that the check fails on a planted upward include
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--self-test" ]; then
    source "$here/scripts/self-test.sh"
    # The lowest layer reaching up to the editor, a core header reaching into the widgets, and
    # the reader and the alignment reaching up to the document they serve.
    self_test "$0" "check-layers self-test: planted upward includes fail" \
        'resources/StringTable.cpp:#include "app/ZelEditApp.h"' \
        'model/ZelObj.h:#include "widgets/ZelEditView.h"' \
        'format/ZelReader.cpp:#include "document/ZelEditDoc.h"' \
        'align/Align.h:#include "document/ZelEditDoc.h"'
    exit 0
fi

root=${1:-$here}
cd "$root"

# The table: its header row starts with "| folder | CMake targets |"; one line per row,
# "RANK folder..." then "targets" and the target names.
table=$(awk '
    /^\| folder \| CMake targets \|/ { intable = 1; next }
    intable && !/^\|/ { exit }
    intable && /^\|---/ { next }
    intable {
        split($0, cells, "|")
        ++rank
        folders = ""; targets = ""
        n = split(cells[2], parts, "`")
        for (i = 2; i <= n; i += 2) folders = folders " " parts[i]
        n = split(cells[3], parts, "`")
        for (i = 2; i <= n; i += 2) targets = targets " " parts[i]
        print rank "|" folders "|" targets
    }' README.md)
[ -n "$table" ] || { echo "check-layers: no layout table in README.md" >&2; exit 1; }

declare -A rank_of
status=0
while IFS='|' read -r rank folders targets; do
    for folder in $folders; do
        [ -d "$folder" ] || { echo "README.md: layer folder $folder does not exist"; status=1; }
        rank_of[${folder%/}]=$rank
    done
done <<<"$table"

# The row of a folder: its longest prefix in the table, into $layer ("" for none).
layer_folder() {
    local dir=$1
    layer=
    while [ "$dir" != "." ] && [ -n "$dir" ]; do
        if [ -n "${rank_of[$dir]+set}" ]; then
            layer=$dir
            return
        fi
        [[ $dir == */* ]] && dir=${dir%/*} || dir=.
    done
}

while IFS='|' read -r rank folders targets; do
    for target in $targets; do
        found=
        for folder in $folders; do
            while IFS= read -r cmake; do
                layer_folder "${cmake%/*}"
                [ "$layer" = "${folder%/}" ] && found=$cmake
            done < <(grep -rlE --include=CMakeLists.txt \
                "^\s*(add_library|add_executable|zel_add_library)\(${target}( |\)|$)" "$folder" || true)
        done
        [ -n "$found" ] || { echo "README.md: target $target is not defined in${folders}"; status=1; }
    done
done <<<"$table"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sources=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    sources=$(find . \( -name build -o -name '.*' ! -name . \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

checked=0
while IFS= read -r file; do
    [ -n "$file" ] || continue
    [ -f "$file" ] || continue
    layer_folder "${file%/*}"
    own=$layer
    if [ -z "$own" ]; then
        echo "$file: its folder has no row in the README's layout table"
        status=1
        continue
    fi
    checked=$((checked + 1))
    while IFS=: read -r line path; do
        layer_folder "${path%/*}"
        inc=$layer
        [ -n "$inc" ] || continue
        if [ "${rank_of[$inc]}" -gt "${rank_of[$own]}" ]; then
            echo "$file:$line: includes \"$path\": $inc/ is a higher layer than $own/"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]+"' "$file" |
        sed -E 's|^([0-9]+):[^"]*"([^"]+)".*|\1:\2|')
done <<<"$sources"

[ $status -eq 0 ] && echo "check-layers: $checked files keep to the layers of README.md"
exit $status
