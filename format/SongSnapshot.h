// CSongSnapshot: the bytes of a song file, copied from the song in steps on the thread that
// owns it and encoded on any other.
//
// The recovery copies of modified songs are written while the user types. Only the copying of
// the token texts needs the song; it runs on the user-interface thread in steps of a bounded
// number of tokens, so that a keystroke never waits for more than one step, whatever the size
// of the song. The encoding into code page 932 and the writing need nothing but the copy and
// run elsewhere. The bytes are exactly those the writer gives (SongBytes).
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <string>

// Tokens a step copies: about a millisecond on our machine (docs/performance.md).
inline constexpr std::size_t SNAPSHOT_STEP_TOKENS = 100'000;

class CSongSnapshot {
public:
    // The header is copied at once: it is a few short texts.
    explicit CSongSnapshot(const CZelHeader& header);

    // Copies up to nTokens more tokens of code (all that are left when nTokens is 0); true
    // once the copy is whole. The song must not change between the steps of one copy: a
    // caller whose song changed starts a new copy.
    bool Step(const CZelCode& code, std::size_t nTokens);
    bool IsComplete() const { return m_nTrack == TRACK_COUNT; }
    // Tokens copied so far.
    std::size_t TokenCount() const { return m_nTokens; }

    // The song file's bytes, from the copy alone (any thread); the copy must be whole.
    QByteArray Bytes() const;

private:
    QByteArray m_header;
    std::array<std::u16string, TRACK_COUNT> m_tracks;
    int m_nTrack = 0;        // the track being copied
    std::size_t m_nNext = 0; // its next token
    std::size_t m_nTokens = 0;
};
