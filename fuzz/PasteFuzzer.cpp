// Fuzz target: pasting text (InsertTokensAtCursor) at any place of an aligned song. The song
// realigns as it goes; afterwards it must be the song a plain sweep aligns from scratch out of
// the tracks with the pasted tokens spliced in, cursor included, and every slot holds notes
// alone or events alone, none Null events alone. The paste's undo record says whether the
// paste changed the song, gives back the song as it was, and makes the pasted song again.
//
// Input: a song file, a NUL byte, one byte for the track, two for the cursor's token index,
// then the pasted text in UTF-8.
#include "fuzz/FuzzSong.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
    CZelCode& code = song.code;
    const std::size_t nIndex =
        static_cast<std::size_t>(pTail[1] | pTail[2] << 8) % (code.TrackLength(nTrack) + 1);
    const QString paste = QString::fromUtf8(input.sliced(nul + 4));

    // The same paste on plain vectors, aligned from scratch.
    const PlainTracks opened = TokensOf(code);
    PlainTracks expected = opened;
    std::vector<CZelObj> run;
    SplitTokenLine(paste, run);
    std::vector<CZelObj>& track = expected[static_cast<std::size_t>(nTrack)];
    track.insert(track.begin() + static_cast<std::ptrdiff_t>(nIndex), run.begin(), run.end());
    std::size_t nExpectedCursor = nIndex + run.size();
    AlignPlain(expected, nTrack, nExpectedCursor);

    std::vector<CGapSong::Step> log;
    code.SetRecorder(&log);
    code.m_Cursor = TrackPos{nIndex, nTrack};
    code.InsertTokensAtCursor(paste);
    code.SetRecorder(nullptr);
    CheckAligned(code);
    CheckCursor(code);
    FuzzCheck(code.m_Cursor.m_nTrackNo == nTrack, "the cursor changed track");
    const PlainTracks pasted = TokensOf(code);
    FuzzCheck(pasted == expected, "the realigned paste and the sweep from scratch disagree");
    FuzzCheck(code.m_Cursor.m_nIndex == nExpectedCursor,
              "the realigned paste and the sweep from scratch leave the cursor apart");

    // A paste is recorded exactly when it changed the song.
    FuzzCheck(log.size() == (pasted != opened ? 1U : 0U),
              "a paste recorded other than one edit when it changed the song, none else");
    if (log.empty())
        return 0;
    FuzzCheck(code.StepChanges(log.back()), "a recorded paste says it changed nothing");
    FuzzCheck(code.Undo(log.back()) == nIndex, "undoing the paste puts the cursor elsewhere");
    FuzzCheck(TokensOf(code) == opened, "undoing the paste does not give the song back");
    CheckAligned(code);
    FuzzCheck(code.Redo(log.back()) == nExpectedCursor,
              "making the paste again puts the cursor elsewhere");
    FuzzCheck(TokensOf(code) == pasted, "making the paste again gives another song");
    return 0;
}
