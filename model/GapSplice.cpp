// An edit of one track in the gap model: the gaps and notes it touches are laid out as tokens
// (fillers included), spliced and read back into notes and columns; the track's later columns
// move by the change in its note count; then the union rule realigns every gap whose columns
// changed. This gives exactly what realigning the token lists gives.
#include "model/GapSong.h"

#include <algorithm>
#include <bit>

namespace {

// The set bits of p below row n.
std::int64_t CountBelow(const std::vector<std::uint64_t>& keep, std::int64_t n) {
    std::int64_t count = 0;
    for (std::int64_t w = 0; w * 64 < n; ++w) {
        const std::int64_t nBits = std::min<std::int64_t>(64, n - w * 64);
        const std::uint64_t mask =
            nBits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << nBits) - 1;
        count += std::popcount(keep[static_cast<std::size_t>(w)] & mask);
    }
    return count;
}

// Puts with in place of nOld elements of v from at: the elements after them move once, by
// the difference, or not at all when the counts agree (a note typed at a long track's start
// moves its notes, not its events and columns).
template <typename T>
void ReplaceRange(std::vector<T>& v, std::size_t at, std::size_t nOld, const std::vector<T>& with) {
    const auto pos = v.begin() + static_cast<std::ptrdiff_t>(at);
    const std::size_t nKeep = std::min(nOld, with.size());
    std::copy(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(nKeep), pos);
    if (with.size() < nOld)
        v.erase(pos + static_cast<std::ptrdiff_t>(nKeep), pos + static_cast<std::ptrdiff_t>(nOld));
    else
        v.insert(pos + static_cast<std::ptrdiff_t>(nKeep),
                 with.begin() + static_cast<std::ptrdiff_t>(nKeep), with.end());
}

// Gaps from which the table's records no longer stay in the processor's caches.
constexpr std::size_t PREFETCH_GAPS = std::size_t{1} << 17;
// How many columns ahead of the walk their gap records are asked for.
constexpr std::size_t PREFETCH_AHEAD = 8;

} // namespace

void CGapSong::Materialize(int nTrackNo, std::size_t ga, std::size_t gb,
                           std::vector<ZelToken>& out) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    auto col = std::lower_bound(track.columns.begin(), track.columns.end(), ga,
                                [](const Column& c, std::size_t gap) { return c.nGap < gap; });
    for (std::size_t g = ga; g <= gb; ++g) {
        const bool bHasCol = col != track.columns.end() && col->nGap == g;
        const std::uint32_t nLen = bHasCol ? col->nLen : 0;
        const std::uint32_t nRows = g < track.notes.size() ? m_table.Rows(g) : nLen;
        for (std::uint32_t p = 0; p < nRows; ++p)
            out.push_back(p < nLen ? TokenOf(track.events[col->nFirst + p]) : ZelToken{});
        if (bHasCol)
            ++col;
        if (g < track.notes.size())
            out.push_back(NoteOf(track.notes[g]));
    }
}

CGapSong::Place CGapSong::PlaceInRegion(std::size_t ga, const std::vector<ZelToken>& mid,
                                        std::size_t nOffset) {
    Place place{ga, 0, false};
    for (std::size_t k = 0; k < std::min(nOffset, mid.size()); ++k) {
        if (mid[k].IsNote()) {
            ++place.nGap;
            place.nRow = 0;
        } else {
            ++place.nRow;
        }
    }
    place.bNote = nOffset < mid.size() && mid[nOffset].IsNote();
    return place;
}

std::size_t CGapSong::Splice(int nTrackNo, std::size_t nIndex, std::size_t nRemove,
                             const std::vector<ZelToken>& tokens, std::size_t nCursor,
                             Step* pStep) {
    Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const std::size_t n = track.notes.size();
    const std::size_t nLength = TrackLength(nTrackNo);
    nIndex = std::min(nIndex, nLength);
    nRemove = std::min(nRemove, nLength - nIndex);
    const std::int64_t nEditCol = ColumnOf(nTrackNo, nIndex);
    m_nFirstRowChange = SIZE_MAX;

    // The region: from the start of the gap holding the first removed token (or the place of
    // the insertion) through the note ending the gap of the first token that stays.
    const std::size_t ga = Locate(nTrackNo, nIndex).nGap;
    const std::size_t gb = Locate(nTrackNo, nIndex + nRemove).nGap;
    const bool bToEnd = gb == n;
    const auto nMidStart = static_cast<std::size_t>(GapStart(ga));
    std::vector<ZelToken> mid;
    Materialize(nTrackNo, ga, gb, mid);
    const std::size_t nOldMid = mid.size();
    mid.erase(mid.begin() + static_cast<std::ptrdiff_t>(nIndex - nMidStart),
              mid.begin() + static_cast<std::ptrdiff_t>(nIndex + nRemove - nMidStart));
    mid.insert(mid.begin() + static_cast<std::ptrdiff_t>(nIndex - nMidStart), tokens.begin(),
               tokens.end());
    const std::size_t nOldMidNotes = bToEnd ? gb - ga : gb - ga + 1;

    // The cursor as a place of the spliced track, before realignment.
    const bool bCursorBefore = nCursor < nMidStart;
    bool bCursorAfter = false;
    Place cursor;
    if (!bCursorBefore) {
        const std::size_t nOffset = nCursor - nMidStart;
        if (nOffset < mid.size() || bToEnd) {
            cursor = PlaceInRegion(ga, mid, nOffset);
        } else {
            cursor = Locate(nTrackNo, nCursor - mid.size() + nOldMid);
            bCursorAfter = true;
        }
    }

    Region region;
    Parse(mid, ga, bToEnd, region.notes, region.columns, region.events);
    const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(region.notes.size()) -
                             static_cast<std::ptrdiff_t>(nOldMidNotes);
    const std::vector<Column>& cols = track.columns;
    const auto byGap = [](const Column& c, std::size_t gap) { return c.nGap < gap; };
    const auto nLo = static_cast<std::size_t>(
        std::lower_bound(cols.begin(), cols.end(), ga, byGap) - cols.begin());
    const auto nHi = static_cast<std::size_t>(
        std::lower_bound(cols.begin(), cols.end(), gb + 1, byGap) - cols.begin());
    if (pStep) {
        *pStep = Step{};
        pStep->nTrackNo = nTrackNo;
        pStep->nIndex = nIndex;
        pStep->nRemove = nRemove;
        pStep->tokens = tokens;
        pStep->nCursor = nCursor;
        pStep->nGap = ga;
        pStep->nColumn = nLo;
        pStep->nNotes = region.notes.size();
        pStep->nColumns = region.columns.size();
        pStep->bToEnd = bToEnd;
    }
    if (bCursorAfter)
        cursor.nGap = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cursor.nGap) + d);
    ReplaceRegion(nTrackNo, ga, nOldMidNotes, nLo, nHi - nLo, region,
                  pStep ? &pStep->before : nullptr, bCursorBefore ? nullptr : &cursor,
                  pStep ? &pStep->log : nullptr);

    NoteChanged(nTrackNo, nEditCol);
    if (bCursorBefore)
        return nCursor;
    if (cursor.bNote)
        return cursor.nGap + static_cast<std::size_t>(m_table.RowsBefore(cursor.nGap + 1));
    return static_cast<std::size_t>(GapStart(cursor.nGap) + cursor.nRow);
}

void CGapSong::ReplaceRegion(int nTrackNo, std::size_t ga, std::size_t nOldNotes, std::size_t nLo,
                             std::size_t nOldColumns, const Region& region, Region* pOld,
                             Place* pCursor, std::vector<GapLog>* pLog,
                             std::vector<std::size_t>* pDeferred) {
    Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    std::vector<Column>& cols = track.columns;
    const std::size_t nHi = nLo + nOldColumns;
    const std::ptrdiff_t d =
        static_cast<std::ptrdiff_t>(region.notes.size()) - static_cast<std::ptrdiff_t>(nOldNotes);
    const std::size_t nEvLo = nLo < cols.size() ? cols[nLo].nFirst : track.events.size();
    const std::size_t nEvHi = nHi < cols.size() ? cols[nHi].nFirst : track.events.size();
    if (pOld) {
        const auto at = [](auto& v, std::size_t i) {
            return v.begin() + static_cast<std::ptrdiff_t>(i);
        };
        pOld->notes.assign(at(track.notes, ga), at(track.notes, ga + nOldNotes));
        pOld->columns.assign(at(cols, nLo), at(cols, nHi));
        for (Column& col : pOld->columns)
            col.nFirst -= static_cast<std::uint32_t>(nEvLo);
        pOld->events.assign(at(track.events, nEvLo), at(track.events, nEvHi));
    }

    // Where no other track stores a column any more, the gaps hold the edited track's columns
    // alone: from there on the later columns move with their gap records, which the table moves
    // by putting gaps in or taking them out at one place, and those gaps need no realignment.
    // Before gS (old numbering) the later columns move one by one. With fewer notes, the
    // gaps taken out at gS + d must hold no other track's column either. Not in an edit of
    // several tracks (pDeferred): their regions were found on the table as it was, and gaps put
    // in or taken out would move those of the regions still to come.
    std::size_t nFastOld = cols.size(); // the first column that moves with its record
    std::size_t gS = 0;
    if (d != 0 && nHi < cols.size() && pDeferred == nullptr) {
        std::int64_t nLastOther = -1;
        for (int u = 0; u < GAP_TRACKS; ++u) {
            const std::vector<Column>& other = m_tracks[static_cast<std::size_t>(u)].columns;
            if (u != nTrackNo && !other.empty())
                nLastOther = std::max<std::int64_t>(nLastOther, other.back().nGap);
        }
        gS = std::max<std::size_t>(ga + nOldNotes,
                                   static_cast<std::size_t>(nLastOther + 1 + (d < 0 ? -d : 0)));
        nFastOld = static_cast<std::size_t>(
            std::lower_bound(cols.begin() + static_cast<std::ptrdiff_t>(nHi), cols.end(), gS,
                             [](const Column& c, std::size_t gap) { return c.nGap < gap; }) -
            cols.begin());
    }
    const bool bFast = nFastOld < cols.size();
    if (bFast && m_table.RowsBefore(m_table.GapCount()) > m_table.RowsBefore(gS))
        m_nFirstRowChange =
            std::min(m_nFirstRowChange, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(gS) +
                                                                 std::min<std::ptrdiff_t>(d, 0)));

    // The region's old columns leave their gaps now, while their events are at hand.
    std::vector<std::size_t>& touched = m_touched;
    touched.clear();
    for (std::size_t c = nLo; c < nHi; ++c) {
        m_table.RemoveColumn(cols[c].nGap, nTrackNo, NonNullRows(track, cols[c]), cols[c].nLen);
        touched.push_back(cols[c].nGap);
    }

    // The region's notes, events and column records replaced; the later records move.
    ReplaceRange(track.notes, ga, nOldNotes, region.notes);
    ReplaceRange(track.events, nEvLo, nEvHi - nEvLo, region.events);
    const std::ptrdiff_t nEvDelta = static_cast<std::ptrdiff_t>(region.events.size()) -
                                    static_cast<std::ptrdiff_t>(nEvHi - nEvLo);
    ReplaceRange(cols, nLo, nOldColumns, region.columns);
    const std::size_t nLater = nLo + region.columns.size();
    for (std::size_t c = nLo; c < nLater; ++c)
        cols[c].nFirst += static_cast<std::uint32_t>(nEvLo);
    if (d != 0 || nEvDelta != 0) {
        for (std::size_t c = nLater; c < cols.size(); ++c) {
            cols[c].nFirst = static_cast<std::uint32_t>(cols[c].nFirst + nEvDelta);
            cols[c].nGap = static_cast<std::uint32_t>(cols[c].nGap + d);
        }
    }

    // Gap by gap in order: the later columns that move leave and arrive, the new columns
    // arrive, and the gap is realigned while its record is at hand.
    if (bFast && d > 0)
        m_table.InsertGaps(gS, static_cast<std::size_t>(d));
    m_table.EnsureGaps(track.notes.size() + 1);
    BeginRealign();
    std::size_t iTouched = 0;    // the old columns' gaps
    std::size_t iAdd = nLo;      // arrivals: the new columns, then the moved ones
    std::size_t iLeave = nLater; // departures of the moved columns, from gap - d
    const std::size_t nMovedEnd = nFastOld - nHi + nLater;
    const std::size_t nAddEnd = d != 0 ? nMovedEnd : nLater;
    const std::size_t nLeaveEnd = d != 0 ? nMovedEnd : nLater;
    // A cursor among the columns that move with their records keeps its row.
    // Records are asked for ahead only where the table outgrows the processor's caches.
    const bool bPrefetch = m_table.GapCount() > PREFETCH_GAPS;
    bool bCursorDone = pCursor == nullptr || (bFast && static_cast<std::ptrdiff_t>(pCursor->nGap) >=
                                                           static_cast<std::ptrdiff_t>(gS) + d);
    for (;;) {
        // Left for the loop below: the moved columns alone.
        if (pDeferred == nullptr && iTouched == touched.size() && iAdd >= nLater && bCursorDone)
            break;
        std::size_t g = SIZE_MAX;
        if (iTouched < touched.size())
            g = std::min(g, touched[iTouched]);
        if (iAdd < nAddEnd)
            g = std::min<std::size_t>(g, cols[iAdd].nGap);
        if (iLeave < nLeaveEnd)
            g = std::min(
                g, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cols[iLeave].nGap) - d));
        if (!bCursorDone)
            g = std::min(g, pCursor->nGap);
        if (g == SIZE_MAX)
            break;
        if (bPrefetch && iAdd + PREFETCH_AHEAD < nAddEnd)
            m_table.Prefetch(cols[iAdd + PREFETCH_AHEAD].nGap);
        const std::uint32_t nRowsBefore = m_table.Rows(g);
        if ((bCursorDone || pCursor->nGap != g) && m_table.IsShortAndAlone(g, nTrackNo)) {
            // No other track stores a column here, so the track's column leaving takes every
            // count with it; one arriving whose rows are all non-Null events keeps all its
            // rows, and they are the gap's. Nothing goes that undo would need back.
            const bool bAdd = iAdd < nAddEnd && cols[iAdd].nGap == g;
            const Column* pAdd = bAdd ? &cols[iAdd] : nullptr;
            if (!pAdd || (pAdd->nLen <= CGapTable::SHORT_ROWS &&
                          pAdd->nMask == (std::uint64_t{1} << pAdd->nLen) - 1)) {
                if (iLeave < nLeaveEnd &&
                    static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cols[iLeave].nGap) - d) ==
                        g)
                    ++iLeave;
                if (bAdd)
                    ++iAdd;
                while (iTouched < touched.size() && touched[iTouched] == g)
                    ++iTouched;
                m_table.SetAlone(g, nTrackNo, pAdd ? pAdd->nLen : 0);
                if (m_table.Rows(g) != nRowsBefore)
                    m_nFirstRowChange = std::min(m_nFirstRowChange, g);
                continue;
            }
        }
        for (; iLeave < nLeaveEnd &&
               static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cols[iLeave].nGap) - d) == g;
             ++iLeave)
            m_table.RemoveColumn(g, nTrackNo, NonNullRows(track, cols[iLeave]), cols[iLeave].nLen);
        for (; iAdd < nAddEnd && cols[iAdd].nGap == g; ++iAdd)
            m_table.AddColumn(g, nTrackNo, NonNullRows(track, cols[iAdd]), cols[iAdd].nLen);
        while (iTouched < touched.size() && touched[iTouched] == g)
            ++iTouched;
        if (!bCursorDone && pCursor->nGap == g)
            bCursorDone = true;
        if (pDeferred)
            pDeferred->push_back(g);
        else if (RealignGap(g, pCursor, pLog) || m_table.Rows(g) != nRowsBefore)
            m_nFirstRowChange = std::min(m_nFirstRowChange, g);
    }
    // The later columns that move one by one: a gap sees at most one of them leave and one
    // arrive (a track has one column in a gap), mostly in a short gap the table changes in
    // one look.
    while (iAdd < nAddEnd || iLeave < nLeaveEnd) {
        const std::size_t gA = iAdd < nAddEnd ? cols[iAdd].nGap : SIZE_MAX;
        const std::size_t gL =
            iLeave < nLeaveEnd
                ? static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cols[iLeave].nGap) - d)
                : SIZE_MAX;
        const std::size_t g = std::min(gA, gL);
        if (bPrefetch && iAdd + PREFETCH_AHEAD < nAddEnd)
            m_table.Prefetch(cols[iAdd + PREFETCH_AHEAD].nGap);
        const Column* pAdd = gA == g ? &cols[iAdd++] : nullptr;
        const Column* pLeave = gL == g ? &cols[iLeave++] : nullptr;
        const std::uint32_t nLeaveLen = pLeave ? pLeave->nLen : 0;
        const std::uint32_t nAddLen = pAdd ? pAdd->nLen : 0;
        CGapTable::Swap swap;
        if (nLeaveLen <= 64 &&
            m_table.SwapShortColumn(g, nTrackNo, nLeaveLen, pLeave ? pLeave->nMask : 0, nAddLen,
                                    pAdd ? pAdd->nMask : 0, swap)) {
            // A gap shared with other tracks is realigned where rows may go, or where a cursor
            // that moved with its column's record stands: its row is counted again.
            const bool bRealign =
                !swap.bAlone && (!swap.bAllKept || (pCursor != nullptr && pCursor->nGap == g));
            if ((bRealign && RealignGap(g, pCursor, pLog)) || m_table.Rows(g) != swap.nRowsBefore)
                m_nFirstRowChange = std::min(m_nFirstRowChange, g);
            continue;
        }
        const std::uint32_t nRowsBefore = m_table.Rows(g);
        if (pLeave)
            m_table.RemoveColumn(g, nTrackNo, NonNullRows(track, *pLeave), nLeaveLen);
        if (pAdd)
            m_table.AddColumn(g, nTrackNo, NonNullRows(track, *pAdd), nAddLen);
        if (RealignGap(g, pCursor, pLog) || m_table.Rows(g) != nRowsBefore)
            m_nFirstRowChange = std::min(m_nFirstRowChange, g);
    }
    EndRealign();
    if (bFast && d < 0) {
        // The gaps before the records that move are empty now; the table keeps a gap for
        // every track's notes.
        m_table.EraseGaps(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(gS) + d),
                          static_cast<std::size_t>(-d));
        std::size_t nMaxNotes = 0;
        for (const Track& each : m_tracks)
            nMaxNotes = std::max(nMaxNotes, each.notes.size());
        m_table.EnsureGaps(nMaxNotes + 1);
    }
}

void CGapSong::NoteChanged(int nTrackNo, std::int64_t nEditCol) {
    auto& changed = m_changedFrom;
    changed[static_cast<std::size_t>(nTrackNo)] =
        std::min(changed[static_cast<std::size_t>(nTrackNo)], nEditCol);
    // The edited track's tokens left of the edit keep their rows: the realigned gaps start at
    // the edit's gap, and there its rows before the edit keep their counts.
    const std::size_t g = m_nFirstRowChange;
    if (g == SIZE_MAX)
        return;
    const std::int64_t nStart = static_cast<std::int64_t>(g) + m_nEventCols * m_table.RowsBefore(g);
    for (int u = 0; u < GAP_TRACKS; ++u)
        if (u != nTrackNo && g <= m_tracks[static_cast<std::size_t>(u)].notes.size())
            changed[static_cast<std::size_t>(u)] =
                std::min(changed[static_cast<std::size_t>(u)], nStart);
}

void CGapSong::BeginRealign() {
    m_table.BeginBatch();
    for (std::vector<Drop>& list : m_drops)
        list.clear();
    m_hints.fill(0);
    m_keep.clear();
}

bool CGapSong::RealignGap(std::size_t g, Place* pCursor, std::vector<GapLog>* pLog) {
    std::array<std::vector<Drop>, GAP_TRACKS>& drops = m_drops;
    std::array<std::size_t, GAP_TRACKS>& hints = m_hints;
    std::vector<std::uint64_t>& keep = m_keepGap;
    const bool bAll = m_table.KeptRows(g, keep);
    if (pCursor && pCursor->nGap == g && !pCursor->bNote)
        pCursor->nRow = CountBelow(keep, std::min<std::int64_t>(pCursor->nRow, m_table.Rows(g)));
    if (bAll)
        return false;
    // Rows from the first one that goes: a column that ends before it keeps its rows.
    std::uint32_t nFirstDrop = 0;
    while ((keep[nFirstDrop / 64] >> (nFirstDrop % 64)) & 1U)
        ++nFirstDrop;
    bool bLogged = false;
    const std::size_t nKeepAt = m_keep.size();
    m_keep.insert(m_keep.end(), keep.begin(), keep.end());
    for (std::uint32_t bits = m_table.Tracks(g); bits != 0; bits &= bits - 1) {
        const auto u = static_cast<std::size_t>(std::countr_zero(bits));
        // The gaps come in order: search onwards from the last column found.
        const std::vector<Column>& cols = m_tracks[u].columns;
        std::size_t lo = hints[u];
        std::size_t step = 1;
        while (lo + step < cols.size() && cols[lo + step].nGap < g) {
            lo += step;
            step *= 2;
        }
        const auto end =
            cols.begin() + static_cast<std::ptrdiff_t>(std::min(cols.size(), lo + step + 1));
        const auto it =
            std::lower_bound(cols.begin() + static_cast<std::ptrdiff_t>(lo), end, g,
                             [](const Column& c, std::size_t gap) { return c.nGap < gap; });
        hints[u] = static_cast<std::size_t>(it - cols.begin());
        if (it->nLen <= nFirstDrop)
            continue;
        // Undo needs the gap and this column as they were. Where every column ends
        // before the first row that goes, those rows are the end of the gap, and
        // putting the edited track's columns back makes them again.
        if (pLog && !bLogged) {
            pLog->push_back({g, m_table.Save(g), {}});
            bLogged = true;
        }
        if (pLog) {
            const Event* pEvents = m_tracks[u].events.data() + it->nFirst;
            pLog->back().columns.push_back(
                {static_cast<int>(u), *it, std::vector<Event>(pEvents, pEvents + it->nLen)});
        }
        drops[u].push_back({hints[u], nKeepAt});
    }
    m_table.DropRows(g, keep.data());
    return true;
}

void CGapSong::EndRealign() {
    m_table.EndBatch();
    std::array<std::vector<Drop>, GAP_TRACKS>& drops = m_drops;
    // The columns lose the same rows, in place; a column left empty goes.
    for (int u = 0; u < GAP_TRACKS; ++u) {
        const std::vector<Drop>& list = drops[static_cast<std::size_t>(u)];
        if (list.empty())
            continue;
        Track& track = m_tracks[static_cast<std::size_t>(u)];
        bool bEmptied = false;
        for (const Drop& drop : list) {
            Column& col = track.columns[drop.nColumn];
            const std::uint64_t* pKeep = m_keep.data() + drop.nKeepAt;
            Event* pEvents = track.events.data() + col.nFirst;
            std::uint32_t w = 0;
            for (std::uint32_t p = 0; p < col.nLen; ++p)
                if ((pKeep[p / 64] >> (p % 64)) & 1U)
                    pEvents[w++] = pEvents[p];
            if (col.nGap < track.notes.size())
                while (w > 0 && IsPlainNull(pEvents[w - 1]))
                    --w;
            col.nLen = w;
            col.nMask = MaskOf(pEvents, w);
            if (w == 0) {
                m_table.ForgetTrack(col.nGap, u);
                bEmptied = true;
            }
        }
        if (bEmptied) {
            auto from = track.columns.begin() + static_cast<std::ptrdiff_t>(list.front().nColumn);
            track.columns.erase(std::remove_if(from, track.columns.end(),
                                               [](const Column& c) { return c.nLen == 0; }),
                                track.columns.end());
        }
    }
}
