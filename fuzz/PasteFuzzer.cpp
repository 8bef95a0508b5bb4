// Fuzz target: pasting text (InsertTokensAtCursor) at any place of an aligned song, then
// AlignTrack on the pasted track. Afterwards every slot holds notes alone or events alone,
// none holds Null events alone, the cursor is a token of its track or its end, and the song
// is the one AlignAllTracks makes from the same tracks.
//
// Input: a song file, a NUL byte, one byte for the track, two for the cursor's token index,
// then the pasted text in UTF-8.
#include "fuzz/FuzzSong.h"

#include "align/Align.h"

#include <cstddef>
#include <cstdint>

namespace {

int IndexOf(const CZelCode& code, const TrackPos& pos) {
    int i = 0;
    for (POSITION p = code.Track(pos.m_nTrackNo).GetHeadPosition(); p != pos.m_pos;
         p = CZelTrack::NextOf(p))
        ++i;
    return i;
}

POSITION PositionOf(const CZelCode& code, int nTrackNo, int nIndex) {
    POSITION p = code.Track(nTrackNo).GetHeadPosition();
    for (int i = 0; i < nIndex; ++i)
        p = CZelTrack::NextOf(p);
    return p;
}

void CopyTracks(const CZelCode& from, CZelCode& to) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        for (const CZelObj& obj : from.Track(t)) {
            auto* pCopy = new CZelObj;
            pCopy->Set(obj.m_nType, obj.m_nIndex, obj.m_strText);
            to.Track(t).AddTail(pCopy);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype nul = input.indexOf('\0');
    if (nul < 0 || input.size() - nul < 4)
        return 0;
    FuzzSong song;
    if (!OpenLikeDocument(input.first(nul), song))
        return 0;
    const std::uint8_t* pTail = data + nul + 1;
    const int nTrack = pTail[0] % TRACK_COUNT;
    const auto nCount = static_cast<int>(song.code.Track(nTrack).GetCount());
    const int nIndex = (pTail[1] | pTail[2] << 8) % (nCount + 1);
    const QString paste = QString::fromUtf8(input.sliced(nul + 4));

    CZelCode& code = song.code;
    code.m_Cursor = TrackPos{PositionOf(code, nTrack, nIndex), nTrack};
    code.InsertTokensAtCursor(paste);
    CheckCursor(code);

    // The same tracks and cursor, aligned from scratch.
    CZelCode whole;
    CopyTracks(code, whole);
    whole.m_Cursor = TrackPos{PositionOf(whole, nTrack, IndexOf(code, code.m_Cursor)), nTrack};
    AlignAllTracks(whole);

    AlignTrack(code, nTrack);
    CheckAligned(code);
    CheckCursor(code);
    FuzzCheck(code.m_Cursor.m_nTrackNo == nTrack, "the cursor changed track");
    FuzzSong aligned;
    CopyTracks(whole, aligned.code);
    FuzzCheck(Snapshot(song).tracks == Snapshot(aligned).tracks,
              "AlignTrack and AlignAllTracks disagree");
    FuzzCheck(IndexOf(code, code.m_Cursor) == IndexOf(whole, whole.m_Cursor),
              "AlignTrack and AlignAllTracks leave the cursor in different places");
    return 0;
}
