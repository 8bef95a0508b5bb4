// CZelCode: the song body, 19 parallel tracks of tokens with the edit cursor and the column
// arithmetic of the grid. The tracks are a CGapSong (fillers implied, not stored); every edit
// is a splice of the cursor's track, after which the song is aligned again.
#pragma once

#include "model/GapSong.h"
#include "model/SongChange.h"
#include "model/TrackPos.h"
#include "model/ZelObj.h"
#include "platform/Progress.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

static_assert(GAP_TRACKS == TRACK_COUNT);

// Splits a line of token text into tokens, in order, as a song file's track line is read: note
// cells and bracketed events; other characters are skipped, a "[" without "]" ends the line.
void SplitTokenLine(QStringView strLine, std::vector<CZelObj>& out);

class CZelCode {
public:
    CZelCode() = default;
    CZelCode(const CZelCode&) = delete;
    CZelCode& operator=(const CZelCode&) = delete;

    // 1 column for a note cell, m_nEventCols for any event.
    int WidthOf(const CZelObj& obj) const { return obj.IsNote() ? 1 : m_nEventCols; }

    std::size_t TrackLength(int nTrackNo) const { return m_song.TrackLength(nTrackNo); }
    bool IsTrackEmpty(int nTrackNo) const { return TrackLength(nTrackNo) == 0; }
    CZelObj TokenAt(int nTrackNo, std::size_t nIndex) const {
        return m_song.TokenAt(nTrackNo, nIndex);
    }
    CZelObj TokenAt(const TrackPos& pos) const { return TokenAt(pos.m_nTrackNo, pos.m_nIndex); }
    // Whether pos stands at its track's end.
    bool AtEnd(const TrackPos& pos) const { return pos.m_nIndex >= TrackLength(pos.m_nTrackNo); }
    bool CursorAtEnd() const { return AtEnd(m_Cursor); }
    // fn(const CZelObj&) for every token of a track, in order.
    template <typename Fn> void ForEach(int nTrackNo, Fn fn) const { m_song.ForEach(nTrackNo, fn); }
    // fn(const CZelObj&) for the tokens from nFrom on while it returns true.
    template <typename Fn> void ForEachFrom(int nTrackNo, std::size_t nFrom, Fn fn) const {
        m_song.ForEachFrom(nTrackNo, nFrom, fn);
    }
    std::vector<CZelObj> Tokens(int nTrackNo) const { return m_song.Tokens(nTrackNo); }
    // Appends the text of up to nCount tokens of a track from nFrom on; how many it did.
    std::size_t AppendText(int nTrackNo, std::size_t nFrom, std::size_t nCount,
                           std::u16string& out) const {
        return m_song.AppendText(nTrackNo, nFrom, nCount, out);
    }

    // The column at which a position stands; the track's width for its end.
    int ColumnOf(const TrackPos& pos) const;
    int ColumnOf() const { return ColumnOf(m_Cursor); }
    // The width of a whole track in columns.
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

    // Inserts the token of one token text (or a token) before the cursor; the cursor keeps
    // its token (or stays at the end).
    void InsertAtCursor(QStringView strToken);
    void InsertAtCursor(const CZelObj& obj);
    // Splits a line of token text and inserts the tokens before the cursor, in order.
    void InsertTokensAtCursor(QStringView strLine);
    // Gives the token at the cursor new values (the event dialog's edit); the cursor stays on
    // it unless the realignment takes it away.
    void SetTokenAtCursor(const CZelObj& obj);
    // Filling a song, as the reader does: Clear, AppendTokens for each line (the tracks as
    // they come, not aligned), then AlignAll. Nothing else may be asked in between.
    void AppendTokens(int nTrackNo, QStringView strLine);
    void AlignAll(const CProgressRange& progress = {});
    // From now on, AppendTokens also keeps the lines as they came (until the next Clear), so
    // that the tracks can be shown as the file has them (zeltool dump --no-align).
    void KeepLinesAsRead() { m_bKeepLines = true; }
    // The tokens of a track as its lines came; none unless KeepLinesAsRead.
    std::optional<std::vector<CZelObj>> TokensAsRead(int nTrackNo) const;
    // Deletes every token of every track; the cursor keeps its track and stands at its end.
    void Clear();
    // The cursor on the first token of track 0, where a song just read starts.
    void CursorToStart() { m_Cursor = TrackPos{0, 0}; }
    // The cursor on the first token of its track, or at its end.
    void CursorToTrackStart() { m_Cursor.m_nIndex = 0; }
    void CursorToTrackEnd() { m_Cursor.m_nIndex = TrackLength(m_Cursor.m_nTrackNo); }

    // Has pLog receive the undo record of every edit that changes the song from now on (null:
    // none records); an edit the alignment undoes whole is no change and is not recorded.
    void SetRecorder(std::vector<CGapSong::Step>* pLog) { m_pLog = pLog; }
    // Takes back (makes again) one recorded edit; it must be the last change of the song (or
    // the next one to make again). Returns the edit's cursor index in its track.
    std::size_t Undo(const CGapSong::Step& step) {
        ++m_nVersion;
        return m_song.Undo(step);
    }
    std::size_t Redo(CGapSong::Step& step) {
        ++m_nVersion;
        return m_song.Redo(step);
    }
    // Whether a recorded edit changed the song (a Null put where the alignment puts one back
    // did not).
    bool StepChanges(const CGapSong::Step& step) const { return m_song.StepChanges(step); }
    // Per track, the first column from which its row may have changed since the last call
    // (CSongChange::UNCHANGED where none did), and starts afresh: what the views repaint.
    std::array<std::int64_t, TRACK_COUNT> TakeChangedFrom();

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
    // The song pages of the cursor's track as SelectPage finds them: nPages PageBegin events in
    // the track, and nPage the one SelectPage would start from (the nearest at or before the
    // cursor's token, counting from 1), 0 where it finds none (before the first, at the end).
    struct PagePlace {
        int nPage = 0;
        int nPages = 0;
        bool operator==(const PagePlace&) const = default;
    };
    PagePlace CursorPage() const;
    // The token texts of the cursor's track that overlap columns [lo, hi), joined: exactly the
    // tokens DeleteColumns(lo, hi) would delete when lo < hi.
    QString SelectionText(int lo, int hi) const;
    // Blocks: columns [lo, hi) of tracks nTrackLo to nTrackHi. Deletes the tokens of each of
    // those tracks that DeleteColumns(lo, hi) would delete there (lo < hi), all at once; the
    // cursor, in one of them, rides as DeleteColumns has it.
    void DeleteBlock(int nTrackLo, int nTrackHi, int lo, int hi);
    // The block as the song file's track lines: per track, top first, its number, "=", the
    // tokens SelectionText(lo, hi) gives in it, CR LF.
    QString BlockText(int nTrackLo, int nTrackHi, int lo, int hi) const;
    // Splits each line of token text and inserts line k into the track k below the cursor's,
    // all at once, before the token of that track at the cursor's column (at its end when it is
    // shorter); lines below the last track are left out, and their count returned. The cursor
    // keeps its token.
    std::size_t InsertBlockAtCursor(const std::vector<QString>& lines);

    // The bytes the song body holds, for the figures.
    std::size_t MemoryBytes() const { return m_song.MemoryBytes(); }
    const CGapSong& Song() const { return m_song; }

    // The grid width of every event; a note's is 1.
    void SetEventCols(int nEventCols) {
        ++m_nVersion;
        m_nEventColsValue = nEventCols;
        m_song.SetEventCols(nEventCols);
    }

    TrackPos m_Cursor;
    const int& m_nEventCols = m_nEventColsValue; // read it here, set it with SetEventCols

private:
    // Replaces nRemove tokens of the cursor's track from nIndex on by tokens, with the cursor
    // at nCursor afterwards (before realignment), and records the edit.
    void SpliceCursorTrack(std::size_t nIndex, std::size_t nRemove,
                           const std::vector<CZelObj>& tokens, std::size_t nCursor);
    // The tokens of the cursor's track a walk from the head over columns [lo, hi) visits up
    // to (one past) nLast, taking those from nFirst on.
    struct ColumnSpan {
        std::size_t nFirst;
        std::size_t nEnd; // one past the last token visited
    };
    ColumnSpan SpanOf(int lo, int hi) const { return SpanOf(m_Cursor.m_nTrackNo, lo, hi); }
    ColumnSpan SpanOf(int nTrackNo, int lo, int hi) const;
    // Makes the edits of several tracks at once (the cursor index in its track as they leave
    // it), and records them as one edit.
    void SpliceTracks(const std::vector<CGapSong::Edit>& edits, std::size_t nCursor);

    int m_nEventColsValue = 5;
    // Counts the changes of the song: what is worked out from it holds while this stays.
    std::uint64_t m_nVersion = 0;
    struct PageCache {
        std::uint64_t nVersion = UINT64_MAX;
        int nTrackNo = -1;
        std::vector<std::size_t> begins; // token indices of the track's PageBegin events
    };
    mutable PageCache m_pageCache;
    struct WidthCache {
        std::uint64_t nVersion = UINT64_MAX;
        int nWidth = 0;
    };
    mutable std::array<WidthCache, TRACK_COUNT> m_widths;
    CGapSong m_song{5};
    bool m_bBuilding = false;
    bool m_bKeepLines = false;
    std::array<QString, TRACK_COUNT> m_linesAsRead;
    std::vector<CGapSong::Step>* m_pLog = nullptr;
};
