// Checks shared by the fuzz targets: opening bytes as the document does, comparable snapshots
// of a song, the invariants of an aligned song, and a plain sweep over token vectors that
// aligns tracks from scratch, as the reference the song body's own realignment is held to. A
// broken check aborts, which libFuzzer reports as a crash with the input that caused it.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

struct FuzzSong {
    CZelHeader header;
    CZelCode code;
};

// Everything a song file can say, as text: the header fields and every track's token texts.
struct SongSnapshot {
    CZelHeader header;
    std::array<std::vector<QString>, TRACK_COUNT> tracks;
    bool operator==(const SongSnapshot&) const = default;
};

// Every track's tokens as values.
using PlainTracks = std::array<std::vector<CZelObj>, TRACK_COUNT>;

[[noreturn]] void FuzzFail(const char* what);
inline void FuzzCheck(bool bHolds, const char* what) {
    if (!bHolds)
        FuzzFail(what);
}

// LoadSongBytes, then, when accepted, the alignment of the whole song and the cursor on track
// 0's first token.
bool OpenLikeDocument(QByteArrayView bytes, FuzzSong& song);
SongSnapshot Snapshot(const FuzzSong& song);
// The tracks' token texts, as Snapshot has them.
std::array<std::vector<QString>, TRACK_COUNT> TrackTexts(const CZelCode& code);
// The snapshot as it reads back after saving: every text through the code page and back.
SongSnapshot ThroughCodePage(const SongSnapshot& snapshot);

PlainTracks TokensOf(const CZelCode& code);
// Aligns tracks from scratch, slot by slot: in a slot where notes and events meet, each note
// gets a Null filler before it; a slot whose staying tokens are all Null events goes. The
// cursor, an index into track nCursorTrack, rides with its token, or when that goes to the
// next token that stays, a filler too (the track's end when none does).
void AlignPlain(PlainTracks& tracks, int nCursorTrack, std::size_t& nCursor);

// The k-th tokens of all tracks reaching k are all notes or all events, and not all Null.
void CheckAligned(const CZelCode& code);
// The cursor is a token of its track, or its end.
void CheckCursor(const CZelCode& code);
bool AllTracksEmpty(const CZelCode& code);
