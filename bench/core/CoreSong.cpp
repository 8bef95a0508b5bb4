// Helpers of the core benchmarks.
#include "bench/core/CoreSong.h"

#include "format/ZelReader.h"

#include <algorithm>
#include <array>

// Brings a song into the state the benchmarks time, a failed load returning before alignment and
// cursor placement, and gathers figures from its tracks.
bool OpenSong(QByteArrayView bytes, BenchSong& song) {
    if (!LoadSongBytes(bytes, song.header, song.code))
        return false;
    song.code.AlignAll();
    song.code.CursorToStart();
    return true;
}

void CursorToMiddleNote(CZelCode& code, int nTrackNo) {
    const std::size_t nLength = code.TrackLength(nTrackNo);
    std::size_t i = nLength / 2;
    // Returning false ends the walk, so i stops at the note's index: from 5 in a 10-token track
    // with a note at 7, it ends at 7.
    code.ForEachFrom(nTrackNo, i, [&i](const CZelObj& obj) {
        if (obj.IsNote())
            return false;
        ++i;
        return true;
    });
    code.m_Cursor = TrackPos{i, nTrackNo};
}

std::size_t TokenCount(const CZelCode& code) {
    std::size_t n = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        n += code.TrackLength(t);
    return n;
}

double MixedSlotPercent(const std::array<std::vector<CZelObj>, TRACK_COUNT>& tracks) {
    std::size_t nSlots = 0;
    for (const std::vector<CZelObj>& track : tracks)
        nSlots = std::max(nSlots, track.size());
    std::size_t nMixed = 0;
    for (std::size_t k = 0; k < nSlots; ++k) {
        bool bNote = false;
        bool bEvent = false;
        // Tracks too short to reach slot k set neither flag.
        for (const std::vector<CZelObj>& track : tracks)
            if (k < track.size())
                (track[k].IsNote() ? bNote : bEvent) = true;
        nMixed += bNote && bEvent ? 1 : 0;
    }
    // Without slots the division would be 0/0; one mixed slot of four gives 25.
    return nSlots == 0 ? 0.0 : 100.0 * static_cast<double>(nMixed) / static_cast<double>(nSlots);
}
