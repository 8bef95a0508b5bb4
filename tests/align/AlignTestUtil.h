// Helpers of the alignment tests: a song and its cursor (the body's or the reference's) as one
// comparable line of text.
#pragma once

#include "model/ZelCode.h"
#include "tests/align/ReferenceAlign.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

#include <string>
#include <vector>

// Puts the cursor on token nIndex of a track (its end when nIndex is the token count).
inline void SetCursor(CZelCode& code, int nTrackNo, int nIndex) {
    code.m_Cursor = TrackPos{static_cast<std::size_t>(nIndex), nTrackNo};
}

// The index of the cursor's token in its track, the token count for the end.
inline int CursorIndex(const CZelCode& code) {
    return static_cast<int>(code.m_Cursor.m_nIndex);
}

// One token as text. The file form of a Null event drops its number and text, so a Null
// that has either is shown as "[~n:text]" to tell it from a filler.
inline std::string TokenText(const CZelObj& obj) {
    if (obj.m_nType == TYPE_NULL && (obj.m_nIndex != 0 || !obj.m_strText.isEmpty()))
        return "[~" + std::to_string(obj.m_nIndex) + ":" + obj.m_strText.toStdString() + "]";
    return obj.FormatToken().toStdString();
}

// The tracks joined by "|" up to the last non-empty one: "[]ab|[%1]c".
template <typename Tracks> std::string TracksText(const Tracks& tracks) {
    std::string text;
    std::string upToLast;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (t > 0)
            text += '|';
        for (const CZelObj& obj : tracks[t])
            text += TokenText(obj);
        if (!tracks[t].empty())
            upToLast = text;
    }
    return upToLast;
}

inline std::string CursorText(const TrackPos& cursor) {
    return "@" + std::to_string(cursor.m_nTrackNo) + ":" + std::to_string(cursor.m_nIndex);
}

// The tracks, then "@track:index" of the cursor: "[]ab|[%1]c@0:1".
inline std::string State(const RefSong& song) {
    return TracksText(song.tracks) + CursorText(song.cursor);
}
inline std::string State(const CZelCode& code) {
    std::array<std::vector<CZelObj>, TRACK_COUNT> tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = code.Tokens(t);
    return TracksText(tracks) + CursorText(code.m_Cursor);
}

// The tokens of a line of token text, where "[~n:text]" stands for a Null with number n and
// that text (the dialog's Null: no file form carries one).
inline std::vector<CZelObj> TestTokens(const std::string& line) {
    std::vector<CZelObj> tokens;
    const QString text = QString::fromStdString(line);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = text.indexOf(QStringLiteral("[~"), i);
        SplitTokenLine(QStringView(text).mid(i, (at < 0 ? text.size() : at) - i), tokens);
        if (at < 0)
            break;
        const qsizetype close = text.indexOf(u']', at);
        const qsizetype colon = text.indexOf(u':', at);
        CZelObj null;
        null.m_nIndex = text.mid(at + 2, colon - at - 2).toInt();
        null.m_strText = text.mid(colon + 1, close - colon - 1);
        tokens.push_back(null);
        i = close + 1;
    }
    return tokens;
}

// Fills a song body as the reader does from "track0|track1|...@track:index", then puts the
// cursor there.
inline void LoadState(CZelCode& code, const std::string& state) {
    const QString text = QString::fromStdString(state);
    const qsizetype at = text.lastIndexOf(u'@');
    code.Clear();
    const QStringList lines = text.left(at).split(u'|');
    for (qsizetype t = 0; t < lines.size(); ++t)
        code.AppendTokens(static_cast<int>(t), lines[t]);
    code.AlignAll();
    const QStringList cursor = text.mid(at + 1).split(u':');
    SetCursor(code, cursor[0].toInt(), cursor[1].toInt());
}
