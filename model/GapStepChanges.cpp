// Whether an edit recorded in an undo step changed the song: its region as it stands against
// the region as it was, and the rows its realignment removed.
#include "model/GapSong.h"

bool CGapSong::StepChanges(const Step& step) const {
    if (!step.log.empty() || step.nNotes != step.before.notes.size() ||
        step.nColumns != step.before.columns.size())
        return true;
    const Track& track = m_tracks[static_cast<std::size_t>(step.nTrackNo)];
    for (std::size_t k = 0; k < step.nNotes; ++k)
        if (track.notes[step.nGap + k] != step.before.notes[k])
            return true;
    for (std::size_t k = 0; k < step.nColumns; ++k) {
        const Column& now = track.columns[step.nColumn + k];
        const Column& was = step.before.columns[k];
        if (now.nGap != was.nGap || now.nLen != was.nLen)
            return true;
        for (std::uint32_t p = 0; p < now.nLen; ++p) {
            const Event& a = track.events[now.nFirst + p];
            const Event& b = step.before.events[was.nFirst + p];
            if (a.nType != b.nType || a.nIndex != b.nIndex || a.nText != b.nText)
                return true;
        }
    }
    return false;
}
