// Track alignment: the k-th tokens of all tracks are all notes or all events, and no slot
// holds Null events alone.
#pragma once

#include "model/ZelCode.h"

// Aligns a whole song from scratch (after loading).
void AlignAllTracks(CZelCode& code);
// Realigns after an edit confined to track nTrackNo; the other tracks must be aligned
// among themselves. Gives the same song as AlignAllTracks would.
void AlignTrack(CZelCode& code, int nTrackNo);
// Removes every slot in which all tracks that reach it hold Null events; a cursor on a
// removed token moves to the next token that stays (or the track's end).
void RemoveNullSlots(CZelCode& code);
