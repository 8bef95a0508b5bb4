// CZelCode: the song body, 19 parallel tracks of tokens with the edit cursor and the column
// arithmetic of the grid.
#pragma once

#include "model/SongChange.h"
#include "model/TrackPos.h"
#include "model/ZelTrack.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>

class CZelCode {
public:
    CZelCode() = default;
    CZelCode(const CZelCode&) = delete;
    CZelCode& operator=(const CZelCode&) = delete;
    ~CZelCode() { Clear(); }

    // 1 column for a note cell, m_nEventCols for any event.
    int WidthOf(const CZelObj* pObj) const { return pObj->IsNote() ? 1 : m_nEventCols; }

    // The column at which a position stands; the track's width for its end.
    int ColumnOf(const TrackPos& pos) const;
    int ColumnOf() const { return ColumnOf(m_Cursor); }
    // The width of a whole track in columns (from its summary's count of events).
    int WidthOfTrack(int nTrackNo) const;
    // The index of the first token of a track that ends right of column nCol, and in nStart
    // the column where it starts; the count of tokens (and the track's width) when none does.
    // Painting starts each row there.
    std::size_t FirstTokenEndingAfter(int nTrackNo, std::int64_t nCol, std::int64_t& nStart) const;
    // Points pos at the token of its track covering nCol (the first token for a negative
    // column, the end at or beyond the track's width).
    void PositionAt(TrackPos& pos, int nCol) const;
    void PositionAt(int nCol) { PositionAt(m_Cursor, nCol); }
    // The cursor into track nTrackNo, on the token covering nCol.
    void PlaceCursor(int nTrackNo, int nCol) {
        m_Cursor.m_nTrackNo = nTrackNo;
        PositionAt(nCol);
    }

    // Inserts the token of one token text before the cursor; the cursor keeps its token.
    void InsertAtCursor(QStringView strToken);
    // Splits a line of token text and inserts the tokens before the cursor, in order.
    void InsertTokensAtCursor(QStringView strLine);
    // Splits a line of token text and appends the tokens to track nTrackNo, in order; the
    // cursor stays where it is (the reader fills tracks this way).
    void AppendTokens(int nTrackNo, QStringView strLine);
    // Deletes every token of every track; the cursor keeps its track and stands at its end.
    void Clear();
    // The cursor on the first token of track 0, where a song just read starts.
    void CursorToStart() { m_Cursor = TrackPos{Track(0).GetHeadPosition(), 0}; }
    // The cursor on the first token of its track, or at its end.
    void CursorToTrackStart() { m_Cursor.m_pos = CursorTrack().GetHeadPosition(); }
    void CursorToTrackEnd() { m_Cursor.m_pos = nullptr; }
    // Has pStep record every change of the tracks from now on (null: no step records).
    void SetRecorder(CSongStep* pStep) {
        for (int t = 0; t < TRACK_COUNT; ++t)
            Track(t).SetRecorder(pStep, t);
    }

    // Cursor motion within the cursor's track and between tracks; at a limit (first token,
    // end of track, track 0 or the last track) nothing moves.
    void MoveCursorLeft();
    void MoveCursorRight();
    // To the token covering the cursor's column in the track above (below), or its end.
    void MoveCursorUp();
    void MoveCursorDown();
    // Deletes the tokens of the cursor's track that overlap columns [lo, hi), or the token at
    // the cursor when lo equals hi. A cursor on a deleted token rides to the first token after
    // the deleted ones.
    void DeleteColumns(int lo, int hi);
    // The page (between a PageBegin and a PageEnd kernel event) around the cursor: moves the
    // cursor onto the nearest PageEnd at or after it and returns the column just after the
    // nearest PageBegin at or before it (the cursor's column without one).
    int SelectPage();
    // The token texts of the cursor's track that overlap columns [lo, hi), joined: exactly the
    // tokens DeleteColumns(lo, hi) would delete when lo < hi.
    QString SelectionText(int lo, int hi) const;
    // Per track, the first column from which its tokens may differ from what they were at
    // the last call (CSongChange::UNCHANGED where none does), and starts afresh: what the
    // views repaint after an edit (ZelCodeChanges.cpp).
    std::array<std::int64_t, TRACK_COUNT> TakeChangedFrom();

    CZelTrack& Track(int nTrackNo) { return m_Track[static_cast<std::size_t>(nTrackNo)]; }
    const CZelTrack& Track(int nTrackNo) const {
        return m_Track[static_cast<std::size_t>(nTrackNo)];
    }
    CZelTrack& CursorTrack() { return Track(m_Cursor.m_nTrackNo); }

    std::array<CZelTrack, TRACK_COUNT> m_Track;
    TrackPos m_Cursor;
    int m_nEventCols = 5;

private:
    void InsertObjAtCursor(CZelObj* pObj);

    // The last answer of ColumnOf: the view, its handlers and the commands' states ask for the
    // cursor's column a dozen times per keystroke, and on a long track each answer is a search.
    // It holds while the track's version, the kind changes and the event width are the same.
    struct ColumnCache {
        const CZelTrack* pTrack = nullptr;
        POSITION pos = nullptr;
        std::uint64_t nVersion = 0;
        std::uint64_t nKinds = 0;
        int nEventCols = 0;
        int nCol = 0;
    };
    mutable ColumnCache m_columnCache;
};
