// CSongStep and CZelHistory: the undo history of one song.
//
// A step is what one user input changed, recorded where the tracks change (CZelTrack's
// insertions, removals, ApplyChanges and token edits) while the input runs: every track a
// realignment touched is in it, whatever the alignment did. It keeps only what changed: the
// tokens taken out and put in, by index, the token values an edit replaced, the header before
// and after when it changed, and the cursor (its track and index) and anchor before and
// after; never a copy of the song. Undo plays the changes back in reverse, redo plays them
// again; both put back the very tokens the input took out or put in.
//
// A note typed in the middle of a long track makes the realignment move tens of thousands of
// fillers in every track; a step that kept them would take hundreds of kilobytes. So a step
// of one edit in one track keeps only the edit when realigning gives the song back exactly:
// redo makes the edit again and realigns (the alignment is a function of the tracks), undo
// takes it back and realigns. Taking an edit back and realigning is not always the song before
// it (a Null event the realignment took away, which only the file had put there, does not come
// back), so when the step is recorded the realignment of its undo is worked out on the
// summaries without changing anything and compared with the exact reverse of what the
// realignment did; only when they are the same does the step drop the realignment (Compact).
// Fillers are then made anew by each undo and redo: tokens are found by their index in the
// track, and a step takes the tokens it removes by index as its own.
// Until that check, a step keeps its realignment apart, as the change lists the alignment
// applied, which the check reads as they stand; a step that keeps its realignment has it
// turned into its words then (Seal).
//
// The history is our own small stack with QUndoStack's semantics (an index, a clean index,
// a new step dropping the undone ones) rather than QUndoStack itself: the editing core links
// QtCore only (the fuzz targets and the core tests run without QtGui), and a QUndoCommand
// costs more memory than a typed note's whole step.
#pragma once

#include "model/TrackPos.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CZelObj;

// The alignment as the history needs it (align/ holds it, above the model): AlignTrack and
// PlanAlignTrack. Without it no step drops its realignment.
struct CZelRealigner {
    using Changes = std::array<std::vector<CZelTrack::Change>, TRACK_COUNT>;
    void (*pfnAlignTrack)(CZelCode& code, int nTrackNo) = nullptr;
    void (*pfnPlanAlignTrack)(const CZelCode& code, int nTrackNo, std::size_t nFrom,
                              const std::uint8_t* pKinds, std::size_t nKinds,
                              Changes& changes) = nullptr;
};

class CSongStep {
public:
    CSongStep() = default;
    CSongStep(const CSongStep&) = delete;
    CSongStep& operator=(const CSongStep&) = delete;
    CSongStep(CSongStep&& other) noexcept;
    CSongStep& operator=(CSongStep&& other) noexcept;
    // Deletes the tokens that stand in no track because of this step: the ones it took out
    // while done, the ones it put in while undone.
    ~CSongStep();

    // Recording, called by the tracks. In track nTrackNo, at token index nIndex, nRemoved
    // tokens went (the step keeps them) and nInserted tokens came, in list order.
    void RecordSplice(int nTrackNo, std::size_t nIndex, CZelObj* const* removed,
                      std::size_t nRemoved, CZelObj* const* inserted, std::size_t nInserted);
    // One ApplyChanges call: a batch of splices in ascending order of index (counted before
    // the call), each added by AddSplice (removed token or null, then its fillers).
    // bRealign: the batch is a realignment's.
    void BeginBatch(int nTrackNo, bool bRealign = false);
    void AddSplice(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                   std::size_t nInserted);
    // Token pObj, at index nAt of track nTrackNo, is about to take these values.
    void RecordSet(int nTrackNo, std::size_t nAt, const CZelObj* pObj, std::uint8_t nType,
                   std::int32_t nIndex, const QString& strText);
    // The header, code's cursor and the anchor around the input.
    void SetBefore(const CZelCode& code, int nAnchorCol, const CZelHeader& header);
    void SetAfter(const CZelCode& code, int nAnchorCol, const CZelHeader& header);

    // Ends the recording of a step that is not to be checked (CZelHistory::Push does it):
    // the realignment kept apart for the check goes into the step's words. Compact, Undo and
    // Redo do it too.
    void Seal();

    // Whether the input changed the tracks or the header (after SetAfter). A Delete of a
    // filler that the realignment puts back changed the lists but not the song: when every
    // track's changed stretch keeps its length, the stretches before and after are compared
    // by playing the step back. When they are the same, the step stays played back (earlier
    // steps hold the tokens it took out), the cursor keeps its place by index, and the step
    // is to be dropped.
    bool ChangesSong(CZelCode& code);

    // After ChangesSong, on a step that changed one track by one splice and then realigned
    // the song once: drops the realignment's record when the
    // realignment holds at least nMinTokens tokens and realigning after taking the edit back
    // gives exactly the song before the step, or does but for a few Null events that undo
    // then puts right (the tokens the realignment took out are deleted then).
    // Whether it did.
    bool Compact(const CZelCode& code, const CZelRealigner& realigner, std::size_t nMinTokens);
    // Whether the step keeps its edit only (and maybe Nulls to put right).
    bool IsCompact() const;
    // What the step keeps: all the changes; the edit only; the edit and the Null events
    // (the file's, or with a number or text) that realigning after taking it back does not
    // give back, which undo then puts right.
    enum class Record { ALL, EDIT, EDIT_AND_NULLS };
    Record Kept() const;

    // Plays the changes back (undo) or again (redo), realigning where the step keeps no
    // realignment, and sets header and cursor; the anchor to set is AnchorBefore or
    // AnchorAfter. The song is aligned afterwards, as when the step was made.
    void Undo(CZelCode& code, CZelHeader& header, const CZelRealigner& realigner);
    void Redo(CZelCode& code, CZelHeader& header, const CZelRealigner& realigner);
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
        std::uint8_t nType;
        std::int32_t nIndex;
        QString strText;
    };
    // What only the recording needs, apart from the step (a stored step is smaller without
    // it): the recording's places in the words, the tokens each track gained or lost, and the
    // realignment as ApplyChanges made it (see ZelHistory.cpp).
    struct Recording;
    struct RecordingDeleter {
        void operator()(Recording* p) const;
    };
    Recording& Rec();
    static Recording*& SpareRecording();
    void AddSpliceWords(std::size_t nIndex, CZelObj* pRemoved, CZelObj* const* inserted,
                        std::size_t nInserted);
    void BeginBatchWords(int nTrackNo, bool bRealign);
    // Moves the realignment kept apart into the words, after what they hold.
    void Pack();
    bool CompactRecord(const CZelCode& code, const CZelRealigner& realigner,
                       std::size_t nMinTokens);
    void Replay(CZelCode& code, bool bForward);
    void ReplayCompact(CZelCode& code, bool bForward, const CZelRealigner& realigner);
    void Release();

    // Words: a batch header (kind, track, splice count), then per splice its index, its
    // counts, the removed tokens and the inserted ones; or a set header (kind, track, index
    // of the old and new values in m_values), then the token's index. A compact step holds
    // one operation: its header (kind, track), the edit's index before the step, its index
    // after it, the counts, the removed tokens and the inserted ones.
    std::vector<std::uint64_t> m_data;
    // What few steps have, apart: the values (per set the old value, then the new one; a
    // compact step's Nulls to put right) and the header before and after when it changed.
    struct Extra {
        std::vector<Value> values;
        std::optional<Headers> headers;
    };
    std::unique_ptr<Extra> m_pExtra;
    std::vector<Value>& Values();
    const Headers* HeadersOf() const {
        return m_pExtra && m_pExtra->headers ? &*m_pExtra->headers : nullptr;
    }
    std::unique_ptr<Recording, RecordingDeleter> m_pRecording; // null once sealed
    static constexpr std::uint32_t NONE = UINT32_MAX;
    // The cursor by its index in its track: the tokens there may be others after a realigning
    // undo or redo.
    std::size_t m_nCursorBefore = 0;
    std::size_t m_nCursorAfter = 0;
    std::uint8_t m_nCursorTrackBefore = 0;
    std::uint8_t m_nCursorTrackAfter = 0;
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
    const CSongStep& Step(std::size_t n) const { return m_steps[n]; }
    // Whether the history stands where the song was last opened or saved.
    bool IsClean() const { return m_nClean == m_nIndex; }
    void SetClean() { m_nClean = m_nIndex; }
    // The song differs from the file at every index (a copy restored after a crash): no undo
    // or redo brings it back to the file.
    void DropClean() { m_nClean = SIZE_MAX; }

    // The alignment for the steps that drop their realignment, and the fewest tokens a
    // realignment must hold for a step to drop it (checking costs a realignment's planning).
    void SetRealigner(const CZelRealigner& realigner) { m_realigner = realigner; }
    void SetCompactFrom(std::size_t nMinTokens) { m_nCompactFrom = nMinTokens; }
    // A new step; the undone steps are dropped, and with them a save point among them. With
    // code, the song as the step left it, the step drops its realignment where it can.
    void Push(CSongStep&& step);
    void Push(CSongStep&& step, const CZelCode& code);
    // A new step whose check for dropping its realignment is left for later (it costs about
    // as much as the realignment, too much on a keystroke's path): CompactPending does it,
    // with the song still as the step left it. At most one step is pending; a Push without
    // that call leaves the pending one whole.
    void PushPending(CSongStep&& step);
    bool HasPending() const { return m_bPending; }
    // The pending step drops its realignment where it can (see Push); code: the song as that
    // step left it. Nothing when no step is pending.
    void CompactPending(const CZelCode& code);
    // Undoes (redoes) one step on code and header, first compacting the pending step; the
    // step, for the anchor. Only while CanUndo (CanRedo).
    const CSongStep& Undo(CZelCode& code, CZelHeader& header);
    const CSongStep& Redo(CZelCode& code, CZelHeader& header);
    // Drops every step; the clean point is the song as it stands.
    void Clear();

    std::size_t MemoryBytes() const;
    // The steps that keep their edit only (see CSongStep::Compact).
    std::size_t CompactCount() const;

private:
    void Add(CSongStep&& step);

    std::deque<CSongStep> m_steps;
    CZelRealigner m_realigner;
    std::size_t m_nCompactFrom = 64;
    std::size_t m_nIndex = 0;
    std::size_t m_nClean = 0; // SIZE_MAX: dropped
    bool m_bPending = false;  // the last step awaits CompactPending
};
