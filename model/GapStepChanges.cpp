// Whether an edit recorded in an undo step changed the song: its region as it stands against
// the region as it was, and the columns its realignment took rows from.
#include "model/GapSong.h"

#include <algorithm>

bool CGapSong::StepChanges(const Step& step) const {
    // The song was aligned before the splice: when the edited track's region is as it was and
    // no other track's column lost a row, every row is where it was. Rows the realignment took
    // out of the edited track alone were rows the splice had made. Of an edit of several
    // tracks, the same holds for the edited tracks together.
    std::uint32_t edited = step.group.empty() ? 1U << step.nTrackNo : 0U;
    for (const Step& part : step.group)
        edited |= 1U << part.nTrackNo;
    for (const GapLog& gap : step.log)
        for (const ColumnLog& column : gap.columns)
            if (!((edited >> column.nTrackNo) & 1U))
                return true;
    if (!step.group.empty())
        return std::any_of(step.group.begin(), step.group.end(),
                           [this](const Step& part) { return RegionChanged(part); });
    return RegionChanged(step);
}

bool CGapSong::RegionChanged(const Step& step) const {
    if (step.nNotes != step.before.notes.size())
        return true;
    const Track& track = m_tracks[static_cast<std::size_t>(step.nTrackNo)];
    for (std::size_t k = 0; k < step.nNotes; ++k)
        if (track.notes[step.nGap + k] != step.before.notes[k])
            return true;
    // The region's columns as they stand: the realignment may have emptied some of those the
    // splice made.
    if (step.nNotes == 0 && !step.bToEnd)
        return !step.before.columns.empty();
    const std::size_t nLastGap = step.nGap + step.nNotes - (step.bToEnd ? 0 : 1);
    auto it = std::lower_bound(track.columns.begin(), track.columns.end(), step.nGap,
                               [](const Column& c, std::size_t g) { return c.nGap < g; });
    std::size_t k = 0;
    for (; it != track.columns.end() && it->nGap <= nLastGap; ++it, ++k) {
        if (k >= step.before.columns.size())
            return true;
        const Column& was = step.before.columns[k];
        if (it->nGap != was.nGap || it->nLen != was.nLen)
            return true;
        for (std::uint32_t p = 0; p < it->nLen; ++p) {
            const Event& a = track.events[it->nFirst + p];
            const Event& b = step.before.events[was.nFirst + p];
            if (a.nType != b.nType || a.nIndex != b.nIndex || a.nText != b.nText)
                return true;
        }
    }
    return k != step.before.columns.size();
}
