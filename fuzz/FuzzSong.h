// Checks shared by the fuzz targets: opening bytes as the document does, comparable snapshots
// of a song, and the invariants of an aligned song. A broken check aborts, which libFuzzer
// reports as a crash with the input that caused it.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArrayView>
#include <QString>
#include <array>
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

[[noreturn]] void FuzzFail(const char* what);
inline void FuzzCheck(bool bHolds, const char* what) {
    if (!bHolds)
        FuzzFail(what);
}

// LoadSongBytes, then, when accepted, AlignAllTracks and the cursor on track 0's first token.
bool OpenLikeDocument(QByteArrayView bytes, FuzzSong& song);
SongSnapshot Snapshot(const FuzzSong& song);
// The snapshot as it reads back after saving: every text through the code page and back.
SongSnapshot ThroughCodePage(const SongSnapshot& snapshot);

// The k-th tokens of all tracks reaching k are all notes or all events, and not all Null.
void CheckAligned(const CZelCode& code);
// The cursor is a token of its track, or its end.
void CheckCursor(const CZelCode& code);
bool AllTracksEmpty(const CZelCode& code);
