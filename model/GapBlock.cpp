// Edits of several tracks at once in the gap model (a block's delete or paste): every track's
// region is worked out on the song as it stands, the regions are put in, and the gaps they
// touched are realigned once; undo puts the rows and the regions back the same way.
#include "model/GapSong.h"

#include <algorithm>

namespace {

void SortUnique(std::vector<std::size_t>& gaps) {
    std::sort(gaps.begin(), gaps.end());
    gaps.erase(std::unique(gaps.begin(), gaps.end()), gaps.end());
}

} // namespace

std::size_t CGapSong::SpliceTracks(const std::vector<Edit>& edits, int nCursorTrack,
                                   std::size_t nCursor, Step* pStep) {
    // Each track's region, as Splice finds it, on the song before any of the edits.
    struct Planned {
        Step part;
        Region region;
        std::size_t nOldNotes = 0;
        std::size_t nOldColumns = 0;
    };
    std::vector<Planned> plans(edits.size());
    Place cursor;
    bool bCursorPlaced = false;
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const Edit& edit = edits[k];
        const int t = edit.nTrackNo;
        const Track& track = m_tracks[static_cast<std::size_t>(t)];
        const std::size_t nLength = TrackLength(t);
        const std::size_t nIndex = std::min(edit.nIndex, nLength);
        const std::size_t nRemove = std::min(edit.nRemove, nLength - nIndex);
        const std::size_t ga = Locate(t, nIndex).nGap;
        const std::size_t gb = Locate(t, nIndex + nRemove).nGap;
        const bool bToEnd = gb == track.notes.size();
        const auto nMidStart = static_cast<std::size_t>(GapStart(ga));
        std::vector<ZelToken> mid;
        Materialize(t, ga, gb, mid);
        const std::size_t nOldMid = mid.size();
        const auto at = [&mid, nMidStart](std::size_t i) {
            return mid.begin() + static_cast<std::ptrdiff_t>(i - nMidStart);
        };
        mid.erase(at(nIndex), at(nIndex + nRemove));
        mid.insert(at(nIndex), edit.tokens.begin(), edit.tokens.end());
        Planned& plan = plans[k];
        plan.nOldNotes = bToEnd ? gb - ga : gb - ga + 1;
        Parse(mid, ga, bToEnd, plan.region.notes, plan.region.columns, plan.region.events);
        const auto byGap = [](const Column& c, std::size_t g) { return c.nGap < g; };
        const auto nLo = static_cast<std::size_t>(
            std::lower_bound(track.columns.begin(), track.columns.end(), ga, byGap) -
            track.columns.begin());
        const auto nHi = static_cast<std::size_t>(
            std::lower_bound(track.columns.begin(), track.columns.end(), gb + 1, byGap) -
            track.columns.begin());
        plan.nOldColumns = nHi - nLo;
        Step& part = plan.part;
        part.nTrackNo = t;
        part.nIndex = nIndex;
        part.nRemove = nRemove;
        part.tokens = edit.tokens;
        part.nGap = ga;
        part.nColumn = nLo;
        part.nNotes = plan.region.notes.size();
        part.nColumns = plan.region.columns.size();
        part.bToEnd = bToEnd;
        if (t != nCursorTrack)
            continue;
        // The cursor as a place of its track before realignment, as Splice has it.
        bCursorPlaced = true;
        if (nCursor < nMidStart) {
            cursor = Locate(t, nCursor);
            continue;
        }
        const std::size_t nOffset = nCursor - nMidStart;
        if (nOffset < mid.size() || bToEnd) {
            cursor = PlaceInRegion(ga, mid, nOffset);
        } else {
            cursor = Locate(t, nCursor - mid.size() + nOldMid);
            const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(part.nNotes) -
                                     static_cast<std::ptrdiff_t>(plan.nOldNotes);
            cursor.nGap = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cursor.nGap) + d);
        }
    }
    if (!bCursorPlaced)
        cursor = Locate(nCursorTrack, nCursor);

    // The regions in, the gaps they touched realigned once.
    std::vector<std::size_t> gaps;
    for (Planned& plan : plans)
        ReplaceRegion(plan.part.nTrackNo, plan.part.nGap, plan.nOldNotes, plan.part.nColumn,
                      plan.nOldColumns, plan.region, pStep ? &plan.part.before : nullptr, nullptr,
                      nullptr, &gaps);
    if (!cursor.bNote)
        gaps.push_back(cursor.nGap);
    SortUnique(gaps);
    if (pStep) {
        *pStep = Step{};
        pStep->nTrackNo = nCursorTrack;
        pStep->nCursor = nCursor;
        pStep->group.reserve(plans.size());
        for (Planned& plan : plans)
            pStep->group.push_back(std::move(plan.part));
    }
    RealignGaps(gaps, &cursor, pStep ? &pStep->log : nullptr);
    // An edit of several tracks: the views repaint it whole.
    AllChanged();

    if (cursor.bNote)
        return cursor.nGap + static_cast<std::size_t>(m_table.RowsBefore(cursor.nGap + 1));
    return static_cast<std::size_t>(GapStart(cursor.nGap) + cursor.nRow);
}

std::size_t CGapSong::UndoGroup(const Step& step) {
    PutRowsBack(step.log);
    // The regions back, last first, with the later columns where they were; the gaps then
    // lose the rows the edits had added at their ends, and nothing else.
    std::vector<std::size_t> gaps;
    for (auto part = step.group.rbegin(); part != step.group.rend(); ++part)
        ReplaceRegion(part->nTrackNo, part->nGap, part->nNotes, part->nColumn, part->nColumns,
                      part->before, nullptr, nullptr, nullptr, &gaps);
    SortUnique(gaps);
    RealignGaps(gaps, nullptr, nullptr);
    return step.nCursor;
}

void CGapSong::RealignGaps(const std::vector<std::size_t>& gaps, Place* pCursor,
                           std::vector<GapLog>* pLog) {
    BeginRealign();
    for (const std::size_t g : gaps)
        RealignGap(g, pCursor, pLog);
    EndRealign();
}
