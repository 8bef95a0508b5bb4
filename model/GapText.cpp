// The token text of a stretch of a track, written straight from notes and columns, and the
// places of the events of one kind it stores.
#include "model/GapSong.h"

#include <algorithm>

// Turns a run of a track's tokens into text without building the tokens. Locate finds the gap
// holding the first one; from there each gap gives its rows, then the note that closes it, until
// the count is used up. The result counts tokens, not characters, and out is appended to, not
// cleared.
std::size_t CGapSong::AppendText(int nTrackNo, std::size_t nFrom, std::size_t nCount,
                                 std::u16string& out) const {
    const std::size_t nLength = TrackLength(nTrackNo);
    if (nFrom >= nLength || nCount == 0)
        return 0;
    // Cannot wrap, since nFrom is below nLength here; adding nFrom and nCount instead could
    // overflow.
    nCount = std::min(nCount, nLength - nFrom);
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const Place place = Locate(nTrackNo, nFrom);
    // Columns are sorted by gap and a gap may have none, so this may land on a later gap's column,
    // which then waits until g reaches it.
    auto col = std::lower_bound(track.columns.begin(), track.columns.end(), place.nGap,
                                [](const Column& c, std::size_t gap) { return c.nGap < gap; });
    std::size_t nLeft = nCount;
    bool bFirst = true;
    for (std::size_t g = place.nGap; g <= track.notes.size() && nLeft > 0; ++g) {
        const bool bHasCol = col != track.columns.end() && col->nGap == g;
        const std::uint32_t nLen = bHasCol ? col->nLen : 0;
        // The gap after the last note gets no padding. Elsewhere, 3 rows with 1 event give the
        // event, then "[]" twice.
        const std::uint32_t nRows = g < track.notes.size() ? m_table.Rows(g) : nLen;
        std::uint32_t p = 0;
        // Only the first gap is entered midway; starting on its note skips all its rows.
        if (bFirst)
            p = place.bNote ? nRows : static_cast<std::uint32_t>(place.nRow);
        bFirst = false;
        for (; p < nRows && nLeft > 0; ++p, --nLeft) {
            if (p < nLen) {
                const Event& e = track.events[col->nFirst + p];
                AppendTokenText(e.nType, e.nIndex, m_texts[e.nText], out);
            } else {
                out += u"[]";
            }
        }
        if (bHasCol)
            ++col;
        if (g < track.notes.size() && nLeft > 0) {
            out += track.notes[g];
            --nLeft;
        }
    }
    return nCount - nLeft;
}

std::vector<std::size_t> CGapSong::FindEvents(int nTrackNo, std::uint8_t nType,
                                              std::int32_t nIndex) const {
    std::vector<std::size_t> found;
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    for (const Column& col : track.columns) {
        for (std::uint32_t p = 0; p < col.nLen; ++p) {
            const Event& e = track.events[col.nFirst + p];
            // Padding rows are not stored, so they are never found; positions come out ascending.
            if (e.nType == nType && e.nIndex == nIndex)
                found.push_back(static_cast<std::size_t>(GapStart(col.nGap)) + p);
        }
    }
    return found;
}
