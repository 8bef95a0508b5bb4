// CGapSong: the song body as the gap model holds it. In an aligned song the j-th note of every
// track stands at the song's j-th note slot; between notes j-1 and j lies gap j, R[j] event
// rows shared by all tracks. So a track stores its notes and, per gap where it holds
// something, a column of events; the fillers that pad a column to R[j] rows are not stored
// but implied. An edit of one track then costs what it touches: the gaps and notes around it,
// the records of its later columns, and the realignment of the gaps whose columns changed.
//
// Positions are (track, token index). A column stores its rows up to its last non-Null event
// or Null with a number or text (a plain Null below that cannot be told from a filler); the
// column after a track's last note is stored whole, since the track ends inside that gap and
// is not padded there.
#pragma once

#include "model/GapTable.h"
#include "model/ZelToken.h"
#include "platform/Progress.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

inline constexpr int GAP_TRACKS = 19;

class CGapSong {
public:
    using Tracks = std::array<std::vector<ZelToken>, GAP_TRACKS>;

    explicit CGapSong(int nEventCols = 5) : m_nEventCols(nEventCols) {}

    // The grid width of an event (a note is one column). A change moves every event: every
    // track has changed from its start.
    void SetEventCols(int nEventCols);
    int EventCols() const { return m_nEventCols; }

    // Builds the song from the tracks as the reader gives them and aligns it: the union of
    // the tracks' rows in every gap, one pass.
    void Build(const Tracks& tracks);
    // The same built from the lines of token text, with no object or token value per token:
    // BeginBuild empties the song; AppendTokens splits a line of token text (note characters
    // of the alphabet, "[...]" events; a "[" without "]" ends the line, other characters are
    // skipped) and appends it to the track unaligned, as often as the track has lines;
    // EndBuild aligns, as Build does.
    void BeginBuild();
    void AppendTokens(int nTrackNo, QStringView strLine);
    void EndBuild(const CProgressRange& progress = {});

    std::size_t TrackLength(int nTrackNo) const;
    ZelToken TokenAt(int nTrackNo, std::size_t nIndex) const;
    // Calls fn(const ZelToken&) for every token of the track, fillers included, in order.
    template <typename Fn> void ForEach(int nTrackNo, Fn fn) const;
    // Calls fn(const ZelToken&) for tokens nFrom, nFrom + 1, ... of the track, fillers
    // included, while fn returns true: one search for nFrom, then a walk.
    template <typename Fn> void ForEachFrom(int nTrackNo, std::size_t nFrom, Fn fn) const;
    // The token indices of the events of this type and number a track stores, in order: a
    // walk over its stored events alone, without a token value each.
    std::vector<std::size_t> FindEvents(int nTrackNo, std::uint8_t nType,
                                        std::int32_t nIndex) const;
    std::vector<ZelToken> Tokens(int nTrackNo) const;

    // The grid arithmetic: a note is one column wide, an event m_nEventCols.
    std::int64_t WidthOfTrack(int nTrackNo) const;
    // The column at which token nIndex starts; the track's width for its end.
    std::int64_t ColumnOf(int nTrackNo, std::size_t nIndex) const;
    // The index of the token covering column nCol (0 for a negative column, the track's
    // length at or beyond its width).
    std::size_t PositionAt(int nTrackNo, std::int64_t nCol) const;

    // Replaces nRemove tokens of a track from nIndex on by tokens and realigns the song.
    // nCursor is a token index in the track as the splice leaves it (before realignment);
    // returns where the cursor then stands: on the same token, or when the realignment
    // removes it, on the next token that stays. pStep, when given, receives the undo step.
    struct Step;
    std::size_t Splice(int nTrackNo, std::size_t nIndex, std::size_t nRemove,
                       const std::vector<ZelToken>& tokens, std::size_t nCursor,
                       Step* pStep = nullptr);
    std::size_t Splice(int nTrackNo, std::size_t nIndex, std::size_t nRemove,
                       const std::vector<ZelToken>& tokens) {
        return Splice(nTrackNo, nIndex, nRemove, tokens, nIndex + tokens.size());
    }
    // Gives back the song as it was before the splice that recorded step, which must be the
    // last change of the song (or the song as the redo of the steps after it left it);
    // returns the splice's index, where the cursor goes.
    std::size_t Undo(const Step& step);
    // Runs the step's splice again (it is deterministic) and records it anew; returns the
    // cursor as the splice did.
    std::size_t Redo(Step& step);

    // What changed since ResetChanged, per track: every grid column at or right of
    // ChangedFrom()[t] of track t may differ (its tokens, or where they stand); left of it
    // nothing did. INT64_MAX: the track is unchanged. A splice (and its undo and redo) lowers
    // the edited track's to the column of the first token it replaced or inserted, as that
    // column was before the edit, and every other track's to the start column of the first
    // gap whose rows changed; the builds lower them all to 0.
    const std::array<std::int64_t, GAP_TRACKS>& ChangedFrom() const { return m_changedFrom; }
    void ResetChanged() { m_changedFrom.fill(UNCHANGED); }
    static constexpr std::int64_t UNCHANGED = std::numeric_limits<std::int64_t>::max();

    // Appends the text of tokens nFrom to nFrom + nCount - 1 of a track (as their
    // AppendTokenTo would, fillers "[]") to out, without a token value each: the writer and
    // the recovery copy go through whole songs this way. Returns how many it appended.
    std::size_t AppendText(int nTrackNo, std::size_t nFrom, std::size_t nCount,
                           std::u16string& out) const;

    // One edit of a track in an edit of several tracks at once.
    struct Edit {
        int nTrackNo = 0;
        std::size_t nIndex = 0;
        std::size_t nRemove = 0;
        std::vector<ZelToken> tokens;
    };
    // Makes the edits (of different tracks, their indices in the song as it stands) and then
    // realigns once, which gives what realigning the token lists with all of them made gives:
    // one after another, each realignment could drop a row that a later track's moved columns
    // still need. The cursor is (nCursorTrack, nCursor), nCursor in its track as the edits
    // leave it before realignment; returns where it then stands. pStep receives one undo step
    // for them all.
    std::size_t SpliceTracks(const std::vector<Edit>& edits, int nCursorTrack, std::size_t nCursor,
                             Step* pStep = nullptr);

    // Whether the splice that recorded step changed the song (before any later change): a
    // Null put where the realignment puts a filler back leaves it as it was.
    bool StepChanges(const Step& step) const;

    std::size_t GapCount() const { return m_table.GapCount(); }
    // The gaps in which a track stores a column.
    std::size_t ColumnCount(int nTrackNo) const {
        return m_tracks[static_cast<std::size_t>(nTrackNo)].columns.size();
    }
    std::size_t MemoryBytes() const;
    std::size_t LongGapCount() const { return m_table.LongGapCount(); }
    // The pages of the gap table, for the tests and the figures.
    std::size_t GapPages() const { return m_table.PageCount(); }

private:
    struct Event {
        std::uint8_t nType;
        std::int32_t nIndex;
        std::uint32_t nText; // into m_texts; 0 is the empty text
    };
    struct Column {
        std::uint32_t nGap;
        std::uint32_t nLen;
        std::uint32_t nFirst;    // its events are m_events[nFirst, nFirst + nLen)
        std::uint64_t nMask = 0; // non-Null rows among the first 64
    };
    struct Track {
        std::vector<char16_t> notes; // a note cell is one character of the note alphabet
        std::vector<Column> columns; // in gap order
        // Events of the columns; a column that lost rows leaves its room unused.
        std::vector<Event> events;
    };
    // Where a token stands: row nRow of gap nGap, or note nGap when bNote.
    struct Place {
        std::size_t nGap = 0;
        std::int64_t nRow = 0;
        bool bNote = false;
    };

    // A track's notes, column records and events over some gaps; the records' event
    // offsets count from the region's first event.
    struct Region {
        std::vector<char16_t> notes;
        std::vector<Column> columns;
        std::vector<Event> events;
    };
    // What a realignment removed in one gap: the gap as it was, and each column there with
    // its rows as they were.
    struct ColumnLog {
        int nTrackNo;
        Column column;
        std::vector<Event> events;
    };
    struct GapLog {
        std::size_t nGap;
        CGapTable::Saved gap;
        std::vector<ColumnLog> columns;
    };

public:
    // An undo step: the edit, the region of the edited track as it was, and the log of the
    // rows its realignment removed. Undo puts the rows back, puts the region back (the
    // track's later columns move back) and realigns the same gaps, which leaves the song as it
    // was: nothing is planned or checked.
    struct Step {
        // The edit, for redo.
        int nTrackNo = 0;
        std::size_t nIndex = 0;
        std::size_t nRemove = 0;
        std::vector<ZelToken> tokens;
        std::size_t nCursor = 0;
        // The region: from gap nGap and column record nColumn of the track, nNotes notes and
        // nColumns records stand where before stood.
        std::size_t nGap = 0;
        std::size_t nColumn = 0;
        std::size_t nNotes = 0;
        std::size_t nColumns = 0;
        bool bToEnd = false; // the region runs to the track's end (its last gap included)
        Region before;
        std::vector<GapLog> log;
        // An edit of several tracks (SpliceTracks): one entry per track, each with its edit
        // and region but no log; log holds the one realignment's, and nTrackNo and nCursor
        // the cursor's.
        std::vector<Step> group;
        // Bytes held, for the memory figures.
        std::size_t Bytes() const;
    };

private:
    std::uint32_t TextId(const QString& strText);
    // The streaming build: a track's events since its last note stand from
    // m_runStarts[t] of its events; a note closes that run into a column.
    void AppendEvent(int nTrackNo, const Event& event) {
        m_tracks[static_cast<std::size_t>(nTrackNo)].events.push_back(event);
    }
    void AppendNote(int nTrackNo, char16_t c) {
        Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
        // Most notes follow a note: no run to close.
        if (track.events.size() != m_runStarts[static_cast<std::size_t>(nTrackNo)])
            CloseRun(nTrackNo, false);
        track.notes.push_back(c);
    }
    void CloseRun(int nTrackNo, bool bFinal);
    // After the tracks' notes and columns are in place: the table and the union rule.
    void AlignBuilt(const CProgressRange& progress);
    // The changes of a splice or undo reach m_changedFrom: the edited track from column
    // nEditCol, the others from the first gap whose rows changed (m_nFirstRowChange).
    void NoteChanged(int nTrackNo, std::int64_t nEditCol);
    void AllChanged() { m_changedFrom.fill(0); }
    Event MakeEvent(const ZelToken& token);
    ZelToken TokenOf(const Event& event) const;
    ZelToken NoteOf(char16_t c) const;
    static bool IsPlainNull(const Event& e) {
        return e.nType == TYPE_NULL && e.nIndex == 0 && e.nText == 0;
    }

    // The column of a track in gap g, or null.
    const Column* FindColumn(const Track& track, std::size_t g) const;
    std::uint32_t FinalLength(const Track& track) const;
    // The first token index of gap g in a track (g up to its note count).
    std::int64_t GapStart(std::size_t g) const {
        return static_cast<std::int64_t>(g) + m_table.RowsBefore(g);
    }
    Place Locate(int nTrackNo, std::size_t nIndex) const;
    // The place of token nOffset of mid, a region's tokens from the start of gap ga (its
    // end: nOffset at or beyond mid's size).
    static Place PlaceInRegion(std::size_t ga, const std::vector<ZelToken>& mid,
                               std::size_t nOffset);
    // The non-Null rows of a column, 64 to a word (in m_nonNull).
    const std::uint64_t* NonNullRows(const Track& track, const Column& col);
    // Appends the tokens of gaps ga to gb (with their notes) of a track, fillers included.
    void Materialize(int nTrackNo, std::size_t ga, std::size_t gb,
                     std::vector<ZelToken>& out) const;
    // Parses tokens starting at gap ga into notes and columns; bFinal: they run to the
    // track's end, so the last column is stored whole.
    void Parse(const std::vector<ZelToken>& tokens, std::size_t ga, bool bFinal,
               std::vector<char16_t>& notes, std::vector<Column>& columns,
               std::vector<Event>& events);
    static std::uint64_t MaskOf(const Event* pEvents, std::uint32_t nLen);
    // Applies the union rule to gaps, in ascending order between BeginRealign and EndRealign:
    // rows no track holds a non-Null event in go from every column there (the columns lose
    // them at EndRealign). pCursor's row becomes the count of kept rows before it. Returns
    // whether rows went.
    void BeginRealign();
    bool RealignGap(std::size_t g, Place* pCursor, std::vector<GapLog>* pLog);
    void EndRealign();
    // Puts region in place of nOldNotes notes from gap ga and nOldColumns column records from
    // nLo of a track, with their events; the later columns move by the change in notes. The
    // table hears of every column that left or arrived, and those gaps (and pCursor's) are
    // realigned, gap by gap in order, each right after its columns changed. pOld receives
    // what was replaced, pLog the rows the realignment removed.
    // With pDeferred, the gaps are not realigned but added to it, for one realignment later.
    void ReplaceRegion(int nTrackNo, std::size_t ga, std::size_t nOldNotes, std::size_t nLo,
                       std::size_t nOldColumns, const Region& region, Region* pOld, Place* pCursor,
                       std::vector<GapLog>* pLog, std::vector<std::size_t>* pDeferred = nullptr);
    // The parts of StepChanges and Undo for an edit of several tracks.
    bool RegionChanged(const Step& step) const;
    // Puts back the rows a realignment removed (the song as it was before it realigned).
    void PutRowsBack(const std::vector<GapLog>& log);
    std::size_t UndoGroup(const Step& step);
    // Realigns the given gaps (sorted, unique) in one walk, as RealignGap does one.
    void RealignGaps(const std::vector<std::size_t>& gaps, Place* pCursor,
                     std::vector<GapLog>* pLog);

    int m_nEventCols;
    std::array<Track, GAP_TRACKS> m_tracks;
    CGapTable m_table;
    std::vector<QString> m_texts{QString()};
    QHash<QString, std::uint32_t> m_textIds;
    // Scratch kept between calls: an edit at a long track's start fills them with tens of
    // thousands of entries, and fresh memory costs more than the work.
    struct Drop {
        std::size_t nColumn;
        std::size_t nKeepAt; // into m_keep
    };
    std::vector<std::uint64_t> m_nonNull;
    std::uint64_t m_nMaskWord = 0; // the non-Null rows of a column of at most 64
    std::vector<std::uint64_t> m_keep;
    std::vector<std::uint64_t> m_keepGap;
    std::vector<std::size_t> m_touched;
    std::array<std::vector<Drop>, GAP_TRACKS> m_drops;
    std::array<std::size_t, GAP_TRACKS> m_hints{}; // per track: the column last found
    std::array<std::int64_t, GAP_TRACKS> m_changedFrom{};
    std::size_t m_nFirstRowChange = SIZE_MAX; // within one splice or undo
    std::array<std::size_t, GAP_TRACKS> m_runStarts{};
};

template <typename Fn> void CGapSong::ForEachFrom(int nTrackNo, std::size_t nFrom, Fn fn) const {
    if (nFrom >= TrackLength(nTrackNo))
        return;
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const ZelToken filler;
    const Place place = Locate(nTrackNo, nFrom);
    auto col = std::lower_bound(track.columns.begin(), track.columns.end(), place.nGap,
                                [](const Column& c, std::size_t gap) { return c.nGap < gap; });
    bool bFirst = true;
    for (std::size_t g = place.nGap; g <= track.notes.size(); ++g) {
        const bool bHasCol = col != track.columns.end() && col->nGap == g;
        const std::uint32_t nLen = bHasCol ? col->nLen : 0;
        const std::uint32_t nRows = g < track.notes.size() ? m_table.Rows(g) : nLen;
        std::uint32_t p = 0;
        if (bFirst)
            p = place.bNote ? nRows : static_cast<std::uint32_t>(place.nRow);
        bFirst = false;
        for (; p < nRows; ++p)
            if (!fn(p < nLen ? TokenOf(track.events[col->nFirst + p]) : filler))
                return;
        if (bHasCol)
            ++col;
        if (g < track.notes.size() && !fn(NoteOf(track.notes[g])))
            return;
    }
}

template <typename Fn> void CGapSong::ForEach(int nTrackNo, Fn fn) const {
    const Track& track = m_tracks[static_cast<std::size_t>(nTrackNo)];
    const ZelToken filler;
    auto col = track.columns.begin();
    for (std::size_t g = 0; g <= track.notes.size(); ++g) {
        const bool bHasCol = col != track.columns.end() && col->nGap == g;
        const std::uint32_t nLen = bHasCol ? col->nLen : 0;
        const std::uint32_t nRows = g < track.notes.size() ? m_table.Rows(g) : nLen;
        for (std::uint32_t p = 0; p < nRows; ++p)
            fn(p < nLen ? TokenOf(track.events[col->nFirst + p]) : filler);
        if (bHasCol)
            ++col;
        if (g < track.notes.size())
            fn(NoteOf(track.notes[g]));
    }
}
