// Undo and redo of a splice in the gap model: the rows the realignment removed go back, then
// the region of the edited track, then the same gaps are realigned.
#include "model/GapSong.h"

#include <algorithm>

void CGapSong::PutRowsBack(const std::vector<GapLog>& log) {
    // The rows back, gap by gap: the song as the splice left it before realigning.
    for (auto gap = log.rbegin(); gap != log.rend(); ++gap) {
        m_table.Restore(gap->nGap, gap->gap);
        m_nFirstRowChange = std::min(m_nFirstRowChange, gap->nGap);
        for (const ColumnLog& entry : gap->columns) {
            Track& track = m_tracks[static_cast<std::size_t>(entry.nTrackNo)];
            // A column keeps its room when it loses rows, so its rows go back in place; one
            // that lost them all has its record put back.
            auto it = std::lower_bound(track.columns.begin(), track.columns.end(), gap->nGap,
                                       [](const Column& c, std::size_t g) { return c.nGap < g; });
            if (it != track.columns.end() && it->nGap == gap->nGap)
                *it = entry.column;
            else
                track.columns.insert(it, entry.column);
            std::copy(entry.events.begin(), entry.events.end(),
                      track.events.begin() + static_cast<std::ptrdiff_t>(entry.column.nFirst));
        }
    }
}

std::size_t CGapSong::Undo(const Step& step) {
    if (!step.group.empty()) {
        // An edit of several tracks: the views repaint it whole.
        const std::size_t nCursor = UndoGroup(step);
        AllChanged();
        return nCursor;
    }
    const std::int64_t nEditCol = ColumnOf(step.nTrackNo, step.nIndex);
    m_nFirstRowChange = SIZE_MAX;
    PutRowsBack(step.log);
    // The region back, and the later columns where they were.
    ReplaceRegion(step.nTrackNo, step.nGap, step.nNotes, step.nColumn, step.nColumns, step.before,
                  nullptr, nullptr, nullptr);
    NoteChanged(step.nTrackNo, nEditCol);
    return step.nIndex;
}

std::size_t CGapSong::Redo(Step& step) {
    Step again;
    if (!step.group.empty()) {
        std::vector<Edit> edits;
        edits.reserve(step.group.size());
        for (const Step& part : step.group)
            edits.push_back({part.nTrackNo, part.nIndex, part.nRemove, part.tokens});
        const std::size_t nCursor = SpliceTracks(edits, step.nTrackNo, step.nCursor, &again);
        step = std::move(again);
        return nCursor;
    }
    const std::size_t nCursor =
        Splice(step.nTrackNo, step.nIndex, step.nRemove, step.tokens, step.nCursor, &again);
    step = std::move(again);
    return nCursor;
}

std::size_t CGapSong::Step::Bytes() const {
    std::size_t n = sizeof(*this) + tokens.capacity() * sizeof(ZelToken) +
                    before.notes.capacity() * sizeof(char16_t) +
                    before.columns.capacity() * sizeof(Column) +
                    before.events.capacity() * sizeof(Event) + log.capacity() * sizeof(GapLog);
    for (const GapLog& gap : log) {
        n += gap.columns.capacity() * sizeof(ColumnLog) + gap.gap.longCounts.capacity();
        for (const ColumnLog& entry : gap.columns)
            n += entry.events.capacity() * sizeof(Event);
    }
    n += group.capacity() * sizeof(Step);
    for (const Step& part : group)
        n += part.Bytes() - sizeof(Step);
    return n;
}
