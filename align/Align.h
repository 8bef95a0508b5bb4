// Track alignment: the k-th tokens of all tracks are all notes or all events, and no slot
// holds Null events alone.
#pragma once

#include "model/ZelCode.h"
#include "platform/Progress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Aligns a whole song from scratch (after loading); progress hears of the sweep over the
// slots and of each track changed.
void AlignAllTracks(CZelCode& code, const CProgressRange& progress = {});
// Realigns after an edit confined to track nTrackNo; the other tracks must be aligned
// among themselves. Gives the same song as AlignAllTracks would.
void AlignTrack(CZelCode& code, int nTrackNo);
// The changes AlignTrack(code, nTrackNo) would make if track nTrackNo held, from token nFrom
// on, tokens of the nKinds kinds at pKinds (CZelType::KindOf) instead of its own; nothing
// changes. Every track of code must be aligned, and nothing before token nFrom of track
// nTrackNo differs. Per track in ascending order of index, counted from the track's head, as
// CZelTrack::ApplyChanges takes them; the undo history checks with it whether realigning
// gives a song back exactly.
using AlignChanges = std::array<std::vector<CZelTrack::Change>, TRACK_COUNT>;
void PlanAlignTrack(const CZelCode& code, int nTrackNo, std::size_t nFrom,
                    const std::uint8_t* pKinds, std::size_t nKinds, AlignChanges& changes);
// Removes every slot in which all tracks that reach it hold Null events; a cursor on a
// removed token moves to the next token that stays (or the track's end).
void RemoveNullSlots(CZelCode& code);
