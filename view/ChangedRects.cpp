// The rectangles a change of the song leaves different in a view.
#include "view/ChangedRects.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

int InkReach(const CViewGeometry& g) {
    // Twice the note font's height: wider than any glyph of it, with its overhangs.
    const int nColWidth = std::max(g.nColWidth, 1);
    return std::max((2 * g.nNoteHeight + nColWidth - 1) / nColWidth, 1);
}

std::vector<CRect> ChangedRects(const CSongChange& change, const CViewGeometry& g,
                                const CRect& rcClient) {
    std::vector<CRect> rects;
    const auto add = [&rects, &rcClient](const CRect& rc) {
        const CRect r = rc.Intersect(rcClient);
        if (!r.IsRectEmpty())
            rects.push_back(r);
    };
    // Neighbouring changed rows go as one rectangle from the leftmost of their starts: a
    // realignment changes many rows from nearby columns, and one rectangle spares the paint
    // a clip of many parts, which costs more than the few pixels more it paints.
    const std::int64_t nReach = InkReach(g);
    int nRunTop = 0;
    int nRunLeft = 0;
    bool bInRun = false;
    for (int t = 0; t <= TRACK_COUNT; ++t) {
        const std::int64_t nFrom = t < TRACK_COUNT ? change.m_nFromCol[static_cast<std::size_t>(t)]
                                                   : CSongChange::UNCHANGED;
        const auto nCol =
            static_cast<int>(std::clamp<std::int64_t>(nFrom - nReach, INT_MIN, INT_MAX));
        const int left = std::max(g.ColumnX(nCol), rcClient.left);
        // A row that changed right of the client area alone shows no change.
        if (nFrom == CSongChange::UNCHANGED || left >= rcClient.right) {
            if (bInRun)
                add(CRect(nRunLeft, nRunTop, rcClient.right, g.RowTop(t)));
            bInRun = false;
            continue;
        }
        nRunLeft = bInRun ? std::min(nRunLeft, left) : left;
        if (!bInRun)
            nRunTop = g.RowTop(t);
        bInRun = true;
    }
    if (change.m_before != change.m_after) {
        for (const CSongCaret& caret : {change.m_before, change.m_after})
            add(g.BandRect(caret.m_nTrackNo, caret.m_nCursorCol, caret.m_nAnchor));
    }
    return rects;
}
