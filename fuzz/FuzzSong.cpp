// Checks shared by the fuzz targets.
#include "fuzz/FuzzSong.h"

#include "align/Align.h"
#include "format/CodePage.h"
#include "format/ZelReader.h"

#include <cstdio>
#include <cstdlib>

// Opens songs as the document does, turns them into comparable text and checks the rules of an
// aligned song. Snapshots hold texts rather than tokens, so one taken earlier can be compared
// after the song has changed. A broken rule ends the process here, so code after a check may rely
// on it.
void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool OpenLikeDocument(QByteArrayView bytes, FuzzSong& song) {
    if (!LoadSongBytes(bytes, song.header, song.code))
        return false;
    AlignAllTracks(song.code);
    // Set after aligning, so that it is the head of the aligned track; null, the track's end, when
    // track 0 is empty.
    song.code.m_Cursor = TrackPos{song.code.Track(0).GetHeadPosition(), 0};
    return true;
}

SongSnapshot Snapshot(const FuzzSong& song) {
    SongSnapshot snapshot;
    snapshot.header = song.header;
    for (int t = 0; t < TRACK_COUNT; ++t)
        for (const CZelObj& obj : song.code.Track(t))
            snapshot.tracks[static_cast<std::size_t>(t)].push_back(obj.FormatToken());
    return snapshot;
}

namespace {

QString RoundTrip(const QString& text) {
    return DecodeAnsi(EncodeAnsi(text));
}

} // namespace

SongSnapshot ThroughCodePage(const SongSnapshot& snapshot) {
    SongSnapshot result = snapshot;
    CZelHeader& header = result.header;
    for (QString* text :
         {&header.m_strBuilder, &header.m_strTitle, &header.m_strComment, &header.m_strDevice})
        *text = RoundTrip(*text);
    for (auto& track : result.tracks)
        for (QString& token : track)
            token = RoundTrip(token);
    return result;
}

// Walks all tracks in step, one token of each per round. With tracks of 3 and 1 tokens, rounds 2
// and 3 judge the longer alone and round 4 returns.
void CheckAligned(const CZelCode& code) {
    std::array<POSITION, TRACK_COUNT> at{};
    for (int t = 0; t < TRACK_COUNT; ++t)
        at[static_cast<std::size_t>(t)] = code.Track(t).GetHeadPosition();
    for (;;) {
        bool bNote = false;
        bool bEvent = false;
        bool bNonNull = false;
        bool bAny = false;
        for (POSITION& p : at) {
            if (!p)
                continue;
            bAny = true;
            (p->IsNote() ? bNote : bEvent) = true;
            bNonNull = bNonNull || p->m_nType != TYPE_NULL;
            p = CZelTrack::NextOf(p);
        }
        // Must come before the checks: a round without tokens leaves bNonNull false and would fail
        // the second.
        if (!bAny)
            return;
        FuzzCheck(!(bNote && bEvent), "a slot holds notes and events");
        FuzzCheck(bNonNull, "a slot holds Null events alone");
    }
}

void CheckCursor(const CZelCode& code) {
    const TrackPos& cursor = code.m_Cursor;
    // Checked first, because the number picks the track searched below.
    FuzzCheck(cursor.m_nTrackNo >= 0 && cursor.m_nTrackNo < TRACK_COUNT, "cursor track");
    if (cursor.m_pos)
        FuzzCheck(code.Track(cursor.m_nTrackNo).Find(cursor.m_pos) == cursor.m_pos,
                  "the cursor is not a token of its track");
}

bool AllTracksEmpty(const CZelCode& code) {
    for (const CZelTrack& track : code.m_Track)
        if (!track.IsEmpty())
            return false;
    return true;
}
