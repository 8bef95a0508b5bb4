// TrackPos: a place in the song body, before a token of one track or at its end.
#pragma once

#include <cstddef>

struct TrackPos {
    std::size_t m_nIndex = 0; // the token the place stands before; the track's length: its end
    int m_nTrackNo = 0;       // 0 to TRACK_COUNT - 1

    bool operator==(const TrackPos&) const = default;
};
