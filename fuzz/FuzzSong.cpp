// Checks shared by the fuzz targets.
#include "fuzz/FuzzSong.h"

#include "format/CodePage.h"
#include "format/ZelReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Gives the fuzz targets ways to open a song, turn it into comparable values and abort on a broken
// rule. Songs are compared as token texts (TrackTexts, Snapshot) or as token values (TokensOf).
// ThroughCodePage turns a snapshot into what a saved and reopened song should show, and AlignPlain
// works out on plain vectors the alignment that CheckAligned tests on a song body. The functions
// share no state except a scratch buffer inside CheckAligned.
void FuzzFail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool OpenLikeDocument(QByteArrayView bytes, FuzzSong& song) {
    if (!LoadSongBytes(bytes, song.header, song.code))
        return false;
    // Aligning can put a filler before the first token or drop tokens, so the cursor is placed
    // only afterwards.
    song.code.AlignAll();
    song.code.CursorToStart();
    return true;
}

std::array<std::vector<QString>, TRACK_COUNT> TrackTexts(const CZelCode& code) {
    std::array<std::vector<QString>, TRACK_COUNT> tracks;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::vector<QString>& texts = tracks[static_cast<std::size_t>(t)];
        texts.reserve(code.TrackLength(t));
        code.ForEach(t, [&texts](const CZelObj& obj) { texts.push_back(obj.FormatToken()); });
    }
    return tracks;
}

SongSnapshot Snapshot(const FuzzSong& song) {
    SongSnapshot snapshot;
    snapshot.header = song.header;
    snapshot.tracks = TrackTexts(song.code);
    return snapshot;
}

namespace {

QString RoundTrip(const QString& text) {
    return DecodeAnsi(EncodeAnsi(text));
}

} // namespace

// Only the four header texts and the token texts are converted; the copy carries every other
// header field over unchanged.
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

PlainTracks TokensOf(const CZelCode& code) {
    PlainTracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = code.Tokens(t);
    return tracks;
}

// Each pass settles one slot, at[t] being the next unread token of track t. With track 0 = note A,
// note B and track 1 = event E, note C, pass one writes a filler to track 0 and E to track 1; pass
// two pairs A with C; pass three writes B. A cursor on A moves from 0 to 1. A mixed slot has an
// event that advances and an unmixed one advances every track in it, so the loop ends.
void AlignPlain(PlainTracks& tracks, int nCursorTrack, std::size_t& nCursor) {
    PlainTracks out;
    std::array<std::size_t, TRACK_COUNT> at{};
    std::size_t nNewCursor = SIZE_MAX;
    bool bCursorMet = false;
    for (;;) {
        bool bAny = false;
        bool bNote = false;
        bool bEvent = false;
        for (std::size_t t = 0; t < TRACK_COUNT; ++t) {
            if (at[t] >= tracks[t].size())
                continue;
            bAny = true;
            (tracks[t][at[t]].IsNote() ? bNote : bEvent) = true;
        }
        if (!bAny)
            break;
        const bool bMixed = bNote && bEvent;
        // The notes of a mixed slot move on behind a filler: the slot keeps its events.
        bool bKept = false;
        // Decided over all tracks before anything is written, since one staying token keeps the
        // slot for every track. If a mixed slot's events are all Null, they are dropped and the
        // notes wait without a filler.
        for (std::size_t t = 0; t < TRACK_COUNT; ++t) {
            if (at[t] >= tracks[t].size())
                continue;
            const CZelObj& obj = tracks[t][at[t]];
            if ((!bMixed || obj.IsEvent()) && obj.m_nType != TYPE_NULL)
                bKept = true;
        }
        for (std::size_t t = 0; t < TRACK_COUNT; ++t) {
            if (at[t] >= tracks[t].size())
                continue;
            const CZelObj& obj = tracks[t][at[t]];
            const bool bCursorTrack = static_cast<int>(t) == nCursorTrack;
            const bool bWaits = bMixed && obj.IsNote();
            // A waiting note does not count as met, so the cursor skips the filler put before it
            // and lands on the note itself. The flag stays set across passes in case the token's
            // own slot is dropped.
            if (bCursorTrack && !bWaits && at[t] >= nCursor)
                bCursorMet = true;
            // Once the cursor's token was met, the next element the track keeps takes the
            // cursor, a filler too: where the cursor's own slot went, that is what follows.
            if (bKept && bCursorTrack && bCursorMet && nNewCursor == SIZE_MAX)
                nNewCursor = out[t].size();
            if (bWaits) {
                if (bKept)
                    out[t].push_back(CZelObj{});
                continue;
            }
            if (bKept)
                out[t].push_back(obj);
            ++at[t];
        }
    }
    // Also covers a cursor that began at the track's end, which no token ever meets.
    nCursor =
        nNewCursor == SIZE_MAX ? out[static_cast<std::size_t>(nCursorTrack)].size() : nNewCursor;
    tracks = std::move(out);
}

void CheckAligned(const CZelCode& code) {
    // Per slot: whether some track holds a note there, an event, an event that is not Null.
    constexpr std::uint8_t NOTE = 1;
    constexpr std::uint8_t EVENT = 2;
    constexpr std::uint8_t NON_NULL = 4;
    // Keeps its capacity between calls. The clear matters: resize zeroes only the elements it
    // adds, so old flags would otherwise survive.
    thread_local std::vector<std::uint8_t> slots;
    slots.clear();
    for (int t = 0; t < TRACK_COUNT; ++t) {
        if (slots.size() < code.TrackLength(t))
            slots.resize(code.TrackLength(t), 0);
        std::size_t k = 0;
        code.ForEach(t, [&k](const CZelObj& obj) {
            // Flags of all tracks are merged per slot: a Null beside another event gives 2 | 6 = 6
            // and passes, a lone Null gives 2 and fails, a note beside a Null gives 3 and fails.
            slots[k++] |= obj.IsNote() ? NOTE : obj.m_nType == TYPE_NULL ? EVENT : EVENT | NON_NULL;
        });
    }
    for (const std::uint8_t slot : slots) {
        FuzzCheck((slot & (NOTE | EVENT)) != (NOTE | EVENT), "a slot holds notes and events");
        FuzzCheck((slot & NOTE) || (slot & NON_NULL), "a slot holds Null events alone");
    }
}

void CheckCursor(const CZelCode& code) {
    const TrackPos& cursor = code.m_Cursor;
    // Comes first because the next check uses the track number to ask for a length; FuzzFail does
    // not return.
    FuzzCheck(cursor.m_nTrackNo >= 0 && cursor.m_nTrackNo < TRACK_COUNT, "cursor track");
    FuzzCheck(cursor.m_nIndex <= code.TrackLength(cursor.m_nTrackNo),
              "the cursor stands beyond its track's end");
}

bool AllTracksEmpty(const CZelCode& code) {
    for (int t = 0; t < TRACK_COUNT; ++t)
        if (!code.IsTrackEmpty(t))
            return false;
    return true;
}
