// What the core benchmarks do to a song: open it as the document does, find the place of a
// keystroke, count its tokens and the mixed slots of its tracks as read.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <vector>

struct BenchSong {
    CZelHeader header;
    CZelCode code;
};

// Reads, aligns and puts the cursor on the first token of track 0, like CZelEditDoc.
bool OpenSong(QByteArrayView bytes, BenchSong& song);
// Puts the cursor before the first note at or after the middle of the track (its end when
// there is none).
void CursorToMiddleNote(CZelCode& code, int nTrackNo);
std::size_t TokenCount(const CZelCode& code);
// The share of slots, in percent, in which the tracks reaching them hold notes and events
// (of tracks as a file gives them, before alignment: an aligned song has none).
double MixedSlotPercent(const std::array<std::vector<CZelObj>, TRACK_COUNT>& tracks);
