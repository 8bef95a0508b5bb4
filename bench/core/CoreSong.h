// What the core benchmarks do to a song: open it as the document does, find the place of a
// keystroke, count its tokens and its mixed slots.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArrayView>
#include <cstddef>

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
// The share of slots, in percent, in which the tracks reaching them hold notes and events.
double MixedSlotPercent(const CZelCode& code);
