// Helpers of the alignment tests: a song and its cursor as one comparable line of text.
#pragma once

#include "model/ZelCode.h"

#include <string>

// Puts the cursor on token nIndex of a track (its end when nIndex is the token count).
inline void SetCursor(CZelCode& code, int nTrackNo, int nIndex) {
    POSITION p = code.Track(nTrackNo).GetHeadPosition();
    for (int i = 0; i < nIndex; ++i)
        p = CZelTrack::NextOf(p);
    code.m_Cursor = TrackPos{p, nTrackNo};
}

// The index of the cursor's token in its track, the token count for the end.
inline int CursorIndex(const CZelCode& code) {
    int i = 0;
    for (POSITION p = code.Track(code.m_Cursor.m_nTrackNo).GetHeadPosition();
         p != code.m_Cursor.m_pos; p = CZelTrack::NextOf(p))
        ++i;
    return i;
}

// One token as text. The file form of a Null event drops its number and text, so a Null
// that has either is shown as "[~n:text]" to tell it from a filler.
inline std::string TokenText(const CZelObj& obj) {
    if (obj.m_nType == TYPE_NULL && (obj.m_nIndex != 0 || !obj.m_strText.isEmpty()))
        return "[~" + std::to_string(obj.m_nIndex) + ":" + obj.m_strText.toStdString() + "]";
    return obj.FormatToken().toStdString();
}

// The tracks joined by "|" up to the last non-empty one, then "@track:index" of the cursor:
// "[]ab|[%1]c@0:1".
inline std::string State(const CZelCode& code) {
    std::string tracks;
    std::string text;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        if (t > 0)
            text += '|';
        for (const CZelObj& obj : code.Track(t))
            text += TokenText(obj);
        if (!code.Track(t).IsEmpty())
            tracks = text;
    }
    return tracks + "@" + std::to_string(code.m_Cursor.m_nTrackNo) + ":" +
           std::to_string(CursorIndex(code));
}
