// Helpers of the gap model's tests: tracks as token values, moved between a CGapSong and the
// token lists of a CZelCode, and shown as one line of text.
#pragma once

#include "model/GapSong.h"
#include "model/ZelCode.h"
#include "tests/align/AlignTestUtil.h"

#include <string>

static_assert(GAP_TRACKS == TRACK_COUNT);

inline CGapSong::Tracks ReadTracks(const CZelCode& code) {
    CGapSong::Tracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        for (const CZelObj& obj : code.Track(t))
            tracks[static_cast<std::size_t>(t)].push_back(
                {obj.m_nType, obj.m_nIndex, obj.m_strText});
    return tracks;
}

inline CGapSong::Tracks ReadTracks(const CGapSong& song) {
    CGapSong::Tracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = song.Tokens(t);
    return tracks;
}

inline void FillCode(CZelCode& code, const CGapSong::Tracks& tracks) {
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t) {
        for (const ZelToken& token : tracks[static_cast<std::size_t>(t)]) {
            auto* p = new CZelObj;
            p->Set(token.m_nType, token.m_nIndex, token.m_strText);
            code.Track(t).AddTail(p);
        }
    }
    code.m_Cursor = TrackPos{nullptr, 0};
}

// Tracks from lines of token text, track 0 first.
inline CGapSong::Tracks TracksOf(std::initializer_list<const char*> lines) {
    CZelCode code;
    int t = 0;
    for (const char* line : lines) {
        code.m_Cursor = TrackPos{nullptr, t++};
        code.InsertTokensAtCursor(QString::fromUtf8(line));
    }
    return ReadTracks(code);
}

inline std::string TokenText(const ZelToken& token) {
    CZelObj obj;
    obj.Set(token.m_nType, token.m_nIndex, token.m_strText);
    return TokenText(obj);
}

// The tracks joined by "|" up to the last non-empty one.
inline std::string TracksText(const CGapSong::Tracks& tracks) {
    std::string text;
    std::string upToLast;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        if (t > 0)
            text += '|';
        for (const ZelToken& token : tracks[static_cast<std::size_t>(t)])
            text += TokenText(token);
        if (!tracks[static_cast<std::size_t>(t)].empty())
            upToLast = text;
    }
    return upToLast;
}
