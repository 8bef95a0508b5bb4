// CZelEditStep and CZelHistory: the undo history of one song.
//
// A step is what one user input changed, recorded where the tracks change (CZelTrack's
// insertions, removals, ApplyChanges and token edits) while the input runs: every track a
// realignment touched is in it, whatever the alignment did. It keeps only what changed: the
// tokens taken out and put in, by index, the token values an edit replaced, the header before
// and after when it changed, and the cursor and anchor before and after; never a copy of the
// song. Undo plays the changes back in reverse, redo plays them again; both put back the very
// tokens the input took out or put in, so positions held anywhere stay valid.
//
// The history is our own small stack with QUndoStack's semantics (an index, a clean index,
// a new step dropping the undone ones) rather than QUndoStack itself: the editing core links
// QtCore only (the fuzz targets and the core tests run without QtGui), and a QUndoCommand
// costs more memory than a typed note's whole step.
#pragma once

#include "model/TrackPos.h"
#include "model/ZelHeader.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CZelCode;
class CZelObj;

class CZelEditStep {
public:
    CZelEditStep() = default;
    CZelEditStep(const CZelEditStep&) = delete;
    CZelEditStep& operator=(const CZelEditStep&) = delete;
    CZelEditStep(CZelEditStep&& other) noexcept;
    CZelEditStep& operator=(CZelEditStep&& other) noexcept;
    // Deletes the tokens that stand in no track because of this step: the ones it took out
    // while done, the ones it put in while undone.
    ~CZelEditStep();

    // Recording, called by the tracks. In track nTrackNo, at token index nIndex, nRemoved
    // tokens went (the step keeps them) and nInserted tokens came, in list order.
    void RecordSplice(int nTrackNo, std::size_t nIndex, CZelObj* const* removed,
                      std::size_t nRemoved, CZelObj* const* inserted, std::size_t nInserted);
    // One ApplyChanges call: a batch of splices in ascending order of index (counted before
    // the call), each added by AddSplice (removed token or null, then its fillers).
    void BeginBatch(int nTrackNo);
    void AddSplice(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                   std::size_t nInserted);
    // Token pObj of track nTrackNo is about to take these values.
    void RecordSet(int nTrackNo, CZelObj* pObj, std::uint8_t nType, std::int32_t nIndex,
                   const QString& strText);
    // The header, cursor and anchor around the input.
    void SetBefore(const TrackPos& cursor, int nAnchorCol, const CZelHeader& header);
    void SetAfter(const TrackPos& cursor, int nAnchorCol, const CZelHeader& header);

    // Whether the input changed the tracks or the header (after SetAfter). A Delete of a
    // filler that the realignment puts back changed the lists but not the song: when every
    // track's changed stretch keeps its length, the stretches before and after are compared
    // by playing the step back. When they are the same, the step stays played back (earlier
    // steps hold the tokens it took out), the cursor keeps its place by index, and the step
    // is to be dropped.
    bool ChangesSong(CZelCode& code);

    // Plays the changes back (undo) or again (redo) and sets header and cursor; the anchor
    // to set is AnchorBefore or AnchorAfter.
    void Undo(CZelCode& code, CZelHeader& header);
    void Redo(CZelCode& code, CZelHeader& header);
    int AnchorBefore() const { return m_nAnchorBefore; }
    int AnchorAfter() const { return m_nAnchorAfter; }

    // The heap memory the step holds (the tokens it keeps included).
    std::size_t MemoryBytes() const;

private:
    struct Headers {
        CZelHeader before;
        CZelHeader after;
    };
    struct Value {
        CZelObj* pObj;
        std::uint8_t nType;
        std::int32_t nIndex;
        QString strText;
    };
    void Replay(CZelCode& code, bool bForward);
    void Release();

    // Words: a batch header (kind, track, splice count), then per splice its index, its
    // counts, the removed tokens and the inserted ones; or a set header (kind, track, index
    // of the old and new values in m_values).
    std::vector<std::uint64_t> m_data;
    std::vector<Value> m_values; // per set: the old value, then the new one
    std::unique_ptr<Headers> m_pHeaders;
    std::size_t m_nBatch = SIZE_MAX;      // the word of the batch being recorded
    std::size_t m_nLastSplice = SIZE_MAX; // the word of its last splice
    std::size_t m_nLastOp = SIZE_MAX;     // the word of the last batch or set header
    TrackPos m_cursorBefore;
    TrackPos m_cursorAfter;
    int m_nAnchorBefore = 0;
    int m_nAnchorAfter = 0;
    bool m_bDone = true;
};

// The steps of one song, the index of the next step to redo, and the index at which the
// song was last opened or saved.
class CZelHistory {
public:
    CZelHistory() = default;
    CZelHistory(const CZelHistory&) = delete;
    CZelHistory& operator=(const CZelHistory&) = delete;

    bool CanUndo() const { return m_nIndex > 0; }
    bool CanRedo() const { return m_nIndex < m_steps.size(); }
    std::size_t GetIndex() const { return m_nIndex; }
    std::size_t GetCount() const { return m_steps.size(); }
    // Whether the history stands where the song was last opened or saved.
    bool IsClean() const { return m_nClean == m_nIndex; }
    void SetClean() { m_nClean = m_nIndex; }

    // A new step; the undone steps are dropped, and with them a save point among them.
    void Push(CZelEditStep&& step);
    // Undoes (redoes) one step on code and header; the step, for the anchor. Only while
    // CanUndo (CanRedo).
    const CZelEditStep& Undo(CZelCode& code, CZelHeader& header);
    const CZelEditStep& Redo(CZelCode& code, CZelHeader& header);
    // Drops every step; the clean point is the song as it stands.
    void Clear();

    std::size_t MemoryBytes() const;

private:
    std::deque<CZelEditStep> m_steps;
    std::size_t m_nIndex = 0;
    std::size_t m_nClean = 0; // SIZE_MAX: dropped
};
