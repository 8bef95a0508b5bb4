// Helpers of the gap model's tests: tracks as token values, read from a CGapSong or made
// from lines of token text, and the reference's alignment of them.
#pragma once

#include "model/GapSong.h"
#include "model/ZelCode.h"
#include "tests/align/AlignTestUtil.h"
#include "tests/align/ReferenceAlign.h"

#include <initializer_list>
#include <string>

static_assert(GAP_TRACKS == TRACK_COUNT);

inline CGapSong::Tracks ReadTracks(const CGapSong& song) {
    CGapSong::Tracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = song.Tokens(t);
    return tracks;
}

// Tracks from lines of token text, track 0 first ("[~n:text]": a Null with number and text).
inline CGapSong::Tracks TracksOf(std::initializer_list<std::string> lines) {
    CGapSong::Tracks tracks;
    std::size_t t = 0;
    for (const std::string& line : lines)
        tracks[t++] = TestTokens(line);
    return tracks;
}

// The reference's song of the tracks, aligned from scratch.
inline RefSong AlignedRef(const CGapSong::Tracks& tracks) {
    RefSong song;
    song.tracks = tracks;
    RefAlignAllTracks(song);
    return song;
}

// The reference after a splice of track t (nRemove tokens from nIndex replaced by tokens),
// with the cursor at nCursor afterwards, realigned as after an edit of that track.
inline RefSong SplicedRef(const RefSong& before, int t, std::size_t nIndex, std::size_t nRemove,
                          const std::vector<ZelToken>& tokens, std::size_t nCursor) {
    RefSong song = before;
    auto& track = song.tracks[static_cast<std::size_t>(t)];
    track.erase(track.begin() + static_cast<std::ptrdiff_t>(nIndex),
                track.begin() + static_cast<std::ptrdiff_t>(nIndex + nRemove));
    track.insert(track.begin() + static_cast<std::ptrdiff_t>(nIndex), tokens.begin(), tokens.end());
    song.cursor = TrackPos{nCursor, t};
    RefAlignTrack(song, t);
    return song;
}
