// Helpers of the core benchmarks.
#include "bench/core/CoreSong.h"

#include "align/Align.h"
#include "format/ZelReader.h"

#include <array>

bool OpenSong(QByteArrayView bytes, BenchSong& song) {
    if (!LoadSongBytes(bytes, song.header, song.code))
        return false;
    AlignAllTracks(song.code);
    // Read only after the alignment, which can insert or remove tokens and so change which one is
    // first.
    song.code.m_Cursor = TrackPos{song.code.Track(0).GetHeadPosition(), 0};
    return true;
}

void CursorToMiddleNote(CZelCode& code, int nTrackNo) {
    const CZelTrack& track = code.Track(nTrackNo);
    POSITION p = track.GetHeadPosition();
    // Halving rounds down: with 7 tokens, three steps lead to index 3.
    for (std::size_t i = 0; p && i < track.GetCount() / 2; ++i)
        p = CZelTrack::NextOf(p);
    while (p && !p->IsNote())
        p = CZelTrack::NextOf(p);
    code.m_Cursor = TrackPos{p, nTrackNo};
}

std::size_t TokenCount(const CZelCode& code) {
    std::size_t n = 0;
    for (const CZelTrack& track : code.m_Track)
        n += track.GetCount();
    return n;
}

double MixedSlotPercent(const CZelCode& code) {
    std::array<POSITION, TRACK_COUNT> at{};
    for (int t = 0; t < TRACK_COUNT; ++t)
        at[static_cast<std::size_t>(t)] = code.Track(t).GetHeadPosition();
    std::size_t nSlots = 0;
    std::size_t nMixed = 0;
    // Walks the tracks in step by token index, not by column; a track that has run out no longer
    // counts. With note, note in one track and a single event in another, slot 0 is mixed and slot
    // 1 is not, giving 50.
    for (;;) {
        bool bNote = false;
        bool bEvent = false;
        bool bAny = false;
        for (POSITION& p : at) {
            if (!p)
                continue;
            bAny = true;
            (p->IsNote() ? bNote : bEvent) = true;
            // Advances the entry in the array itself, since p is a reference.
            p = CZelTrack::NextOf(p);
        }
        if (!bAny)
            break;
        ++nSlots;
        nMixed += bNote && bEvent ? 1 : 0;
    }
    // Without tokens the division would be 0/0.
    return nSlots == 0 ? 0.0 : 100.0 * static_cast<double>(nMixed) / static_cast<double>(nSlots);
}
