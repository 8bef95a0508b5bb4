#!/usr/bin/env bash
# Fails when product code changes a song behind the document's back. Every change of a song,
# the cursor or the selection goes through the document's gate (document/), which realigns,
# sets the anchor and tells the views once; outside it no product source may
#   - align a whole song (AlignAllTracks: only the document does, after reading one),
#   - write the anchor (m_nAnchorCol, m_nAnchorTrack) or the cursor (m_Cursor; the model's own
#     cursor moves excepted),
#   - call UpdateAllViews (the framework's document in platform/ defines it).
# Comments are not code: text after // is ignored. Tests, benchmarks and fuzz targets build
# their songs by hand and are not checked.
#   check-gate.sh [ROOT]       checks the tree at ROOT (the checkout by default)
#   check-gate.sh --self-test  checks that the check fails on each planted call
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--self-test" ]; then
    source "$here/scripts/self-test.sh"
    self_test "$0" "check-gate self-test: planted calls fail" \
        "edit/SongEditor.cpp:void Planted(CZelCode& code) { AlignAllTracks(code); }" \
        "dialogs/DialogCommands.cpp:void Planted(CZelEditDoc& doc) { doc.m_nAnchorCol = 0; }" \
        "view/SongViewInput.cpp:void Planted(CZelEditDoc* p) { p->m_Code.m_Cursor.m_nIndex = 0; }" \
        "tools/zeltool/RenderCommand.cpp:void Planted(CZelEditDoc& doc) { doc.UpdateAllViews(nullptr); }" \
        "widgets/ZelEditView.cpp:void Planted(CZelEditDoc* p) { p->m_nAnchorCol++; }" \
        "edit/SongEditorKeys.cpp:void Planted(CZelEditDoc& doc) { doc.m_nAnchorTrack = 3; }"
    exit 0
fi

root=${1:-$here}
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sources=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    sources=$(find . \( -name build -o -name '.*' ! -name . \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi

write='[[:space:]]*(=[^=]|\+=|-=|\+\+|--)'
status=0
checked=0
while IFS= read -r file; do
    [ -f "$file" ] || continue
    case $file in
    tests/* | bench/* | fuzz/* | document/* | align/* | platform/* | history/*) continue ;;
    esac
    checked=$((checked + 1))
    rules=("AlignAllTracks[[:space:]]*\\(|call of AlignAllTracks"
        "(m_nAnchor(Col|Track)$write|(\\+\\+|--)[[:space:]]*[A-Za-z_>.-]*m_nAnchor(Col|Track))|write of the anchor"
        "UpdateAllViews[[:space:]]*\\(|call of UpdateAllViews")
    [[ $file == model/* ]] || rules+=("m_Cursor(\\.m_[A-Za-z]+)?$write|write of the cursor")
    for rule in "${rules[@]}"; do
        while IFS=: read -r line _; do
            echo "$file:$line: ${rule##*|} outside the document's gate"
            status=1
        done < <(sed 's|//.*||' "$file" | grep -nE "${rule%|*}" || true)
    done
done <<<"$sources"

[ $status -eq 0 ] && echo "check-gate: $checked files change songs only through the document"
exit $status
