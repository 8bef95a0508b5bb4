// Track alignment: the k-th tokens of all tracks are all notes or all events, and no slot
// holds Null events alone. An edit realigns the gaps it touched as it goes (CGapSong::Splice);
// a song read from a file is aligned whole, once.
#pragma once

#include "model/ZelCode.h"
#include "platform/Progress.h"

// Aligns a song whose tracks were just filled (CZelCode::AppendTokens); progress hears of
// the work.
void AlignAllTracks(CZelCode& code, const CProgressRange& progress = {});
