// The reference the song body is checked against: the alignment and the editing operations
// as the old list-based body did them, on plain vectors of tokens with a cursor (track,
// index). Slow and simple on purpose: every pass reads every track from its head.
#pragma once

#include "model/TrackPos.h"
#include "model/ZelCode.h"
#include "model/ZelObj.h"

#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct RefSong {
    std::array<std::vector<CZelObj>, TRACK_COUNT> tracks;
    TrackPos cursor; // an index into its track; the track's length: its end
    int nEventCols = 5;

    std::vector<CZelObj>& CursorTrack() {
        return tracks[static_cast<std::size_t>(cursor.m_nTrackNo)];
    }
    const std::vector<CZelObj>& CursorTrack() const {
        return tracks[static_cast<std::size_t>(cursor.m_nTrackNo)];
    }
};

// Removes every slot in which all tracks that reach it hold Null events; a cursor on a
// removed token moves to the next token that stays (or the track's end).
void RefRemoveNullSlots(RefSong& song);
// Aligns a whole song from scratch: one sweep up the slots, each mixed slot settled as it is
// met (its notes wait behind fillers), then the Null slots go. The cursor keeps its token, or
// takes the next one that stays.
void RefAlignAllTracks(RefSong& song);
// The same by repeated passes, each settling the lowest mixed slot of every track, until none
// is left: the rule as stated, without the sweep's reasoning. Quadratic; small songs only.
void RefAlignAllTracksByPasses(RefSong& song);
// Realigns after an edit confined to track nTrackNo: the edited track walked against the
// kinds of the others (an event where they hold a note opens an event slot, a note where they
// hold an event waits behind a filler), the others given fillers in the slots opened, then
// the Null slots removed.
void RefAlignTrack(RefSong& song, int nTrackNo);

// The editing operations of the body, each followed by RefAlignTrack of the cursor's track
// as the editor does (unless bRealign is false: then the song is left as the edit made it).
// The tokens go in before the cursor, which keeps its token (or the end).
void RefInsertAtCursor(RefSong& song, const std::vector<CZelObj>& tokens, bool bRealign = true);
// The token at the cursor takes new values; the cursor stays on it unless it goes.
void RefSetTokenAtCursor(RefSong& song, const CZelObj& obj, bool bRealign = true);
// Deletes the tokens of the cursor's track that overlap columns [lo, hi), or the token at the
// cursor when lo equals hi; a cursor on any token a walk from the head over the columns
// visits rides along to the token after the last one visited.
void RefDeleteColumns(RefSong& song, int lo, int hi, bool bRealign = true);
// Cursor motion: to the token before, or the last token from the end.
void RefMoveCursorLeft(RefSong& song);
// The token texts DeleteColumns(lo, hi) would delete, joined.
QString RefSelectionText(const RefSong& song, int lo, int hi);

// The grid: the column where token nIndex of a track starts (its width for the end), and the
// token covering a column.
int RefColumnOf(const RefSong& song, int nTrackNo, std::size_t nIndex);
std::size_t RefPositionAt(const RefSong& song, int nTrackNo, int nCol);

// The tokens and cursor of a song body.
RefSong RefFromCode(const CZelCode& code);
// Tracks from "track0|track1|...@track:index" (token texts, then the cursor), not aligned.
RefSong RefFromState(const std::string& state);
