// TrackPos: a place in the song body, before a token of one track or at its end.
#pragma once

#include "model/ZelObj.h"

struct TrackPos {
    POSITION m_pos = nullptr; // the token the place stands before; null: the track's end
    int m_nTrackNo = 0;       // 0 to TRACK_COUNT - 1

    bool operator==(const TrackPos&) const = default;
};
