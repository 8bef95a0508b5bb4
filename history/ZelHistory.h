// CSongStep and CZelHistory: the undo history of one song.
//
// A step is what one user input changed: the undo record of each edit it made to the tracks
// (CGapSong::Step: the edit, the region of the edited track as it was, and the rows its
// realignment removed), the header before and after when it changed, and the cursor (its
// track and index) and the anchor before and after; never a copy of the song. Undo takes the
// edits back, last first, each giving the song back exactly as it was before it; redo makes
// them again (an edit and its realignment are a function of the song they start from).
//
// The history is our own small stack with QUndoStack's semantics (an index, a clean index,
// a new step dropping the undone ones) rather than QUndoStack itself: the editing core links
// QtCore only (the fuzz targets and the core tests run without QtGui), and a QUndoCommand
// costs more memory than a typed note's whole step.
#pragma once

#include "model/GapSong.h"
#include "model/TrackPos.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CSongStep {
public:
    CSongStep() = default;
    CSongStep(const CSongStep&) = delete;
    CSongStep& operator=(const CSongStep&) = delete;
    CSongStep(CSongStep&&) noexcept = default;
    CSongStep& operator=(CSongStep&&) noexcept = default;

    // Where the song's edits are recorded while the input runs (CZelCode::SetRecorder).
    std::vector<CGapSong::Step>* Edits() { return &m_edits; }
    // The header, code's cursor and the anchor (its column and track; -1: the cursor's
    // track) around the input.
    void SetBefore(const CZelCode& code, int nAnchorCol, const CZelHeader& header,
                   int nAnchorTrack = -1);
    void SetAfter(const CZelCode& code, int nAnchorCol, const CZelHeader& header,
                  int nAnchorTrack = -1);
    // Whether the input changed the tracks or the header (after SetAfter).
    bool ChangesSong() const;

    // Takes the edits back (makes them again) and sets header and cursor; the anchor to set is
    // AnchorBefore or AnchorAfter.
    void Undo(CZelCode& code, CZelHeader& header);
    void Redo(CZelCode& code, CZelHeader& header);
    int AnchorBefore() const { return m_nAnchorBefore; }
    int AnchorAfter() const { return m_nAnchorAfter; }
    int AnchorTrackBefore() const { return m_nAnchorTrackBefore; }
    int AnchorTrackAfter() const { return m_nAnchorTrackAfter; }
    // The edits the step holds.
    std::size_t EditCount() const { return m_edits.size(); }

    // The heap memory the step holds.
    std::size_t MemoryBytes() const;

private:
    struct Headers {
        CZelHeader before;
        CZelHeader after;
    };
    std::vector<CGapSong::Step> m_edits;
    // While recording, the header before; then kept only when the input changed the header.
    std::unique_ptr<Headers> m_pHeaders;
    TrackPos m_cursorBefore;
    TrackPos m_cursorAfter;
    int m_nAnchorBefore = 0;
    int m_nAnchorAfter = 0;
    int m_nAnchorTrackBefore = 0;
    int m_nAnchorTrackAfter = 0;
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
    const CSongStep& Step(std::size_t n) const { return m_steps[n]; }
    // Whether the history stands where the song was last opened or saved.
    bool IsClean() const { return m_nClean == m_nIndex; }
    void SetClean() { m_nClean = m_nIndex; }
    // The song differs from the file at every index (a copy restored after a crash): no undo
    // or redo brings it back to the file.
    void DropClean() { m_nClean = SIZE_MAX; }

    // A new step; the undone steps are dropped, and with them a save point among them.
    void Push(CSongStep&& step);
    // Undoes (redoes) one step on code and header; the step, for the anchor. Only while
    // CanUndo (CanRedo).
    const CSongStep& Undo(CZelCode& code, CZelHeader& header);
    const CSongStep& Redo(CZelCode& code, CZelHeader& header);
    // Drops every step; the clean point is the song as it stands.
    void Clear();

    std::size_t MemoryBytes() const;

private:
    std::deque<CSongStep> m_steps;
    std::size_t m_nIndex = 0;
    std::size_t m_nClean = 0; // SIZE_MAX: dropped
};
