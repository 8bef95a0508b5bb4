// CZelTrack: one track, an owning doubly linked list of tokens with stable positions.
#pragma once

#include "model/BulkMemory.h"
#include "model/ZelObj.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CSongStep;

// Positions are the tokens themselves (POSITION); null stands for the place after the last
// token. Inserting or removing a token never invalidates the positions of the others.
//
// Beside the list a track keeps a summary: its tokens in order and one byte of kind bits each.
// The alignment runs after every keystroke over all 19 tracks; on a song of a million tokens a
// walk of the lists alone outlasts the keystroke's time, while the summaries are read in a
// fraction of it. A summary is made from the list when it is asked for and the list has
// changed since (appending keeps it up to date), or a token standing in a track has changed
// kind (CZelType). It is a cache: the list stays what counts.
//
// While a step of the undo history records (SetRecorder), every change the track undergoes
// goes into it: insertions, removals, ApplyChanges and SetToken. A token taken out then
// belongs to the step and is not deleted; the step gives it back on undo.
class CZelTrack {
public:
    CZelTrack() = default;
    CZelTrack(const CZelTrack&) = delete;
    CZelTrack& operator=(const CZelTrack&) = delete;
    ~CZelTrack() { RemoveAll(); }

    bool IsEmpty() const { return m_nCount == 0; }
    std::size_t GetCount() const { return m_nCount; }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // Returns the token at pos and moves pos to the next (or previous) position.
    CZelObj* GetNext(POSITION& pos) const {
        CZelObj* p = pos;
        pos = p->m_pNext;
        return p;
    }
    CZelObj* GetPrev(POSITION& pos) const {
        CZelObj* p = pos;
        pos = p->m_pPrev;
        return p;
    }
    static POSITION NextOf(POSITION pos) { return pos->m_pNext; }
    static POSITION PrevOf(POSITION pos) { return pos->m_pPrev; }
    static CZelObj* GetAt(POSITION pos) { return pos; }

    // Takes ownership of pObj; a null position appends.
    POSITION InsertBefore(POSITION pos, CZelObj* pObj);
    POSITION AddTail(CZelObj* pObj) { return InsertBefore(nullptr, pObj); }
    // Takes ownership of the tokens of run and inserts them, in order, before pos (appends
    // them when pos is null). The summary takes them in one insertion: a paste in the middle
    // of a long track would otherwise shift it once per token, or have it made anew.
    void InsertRunBefore(POSITION pos, const std::vector<CZelObj*>& run);
    // Unlinks the token at pos and gives it back to the caller, who then owns it (while a
    // step records, the step owns it and the caller must not delete it).
    CZelObj* Detach(POSITION pos);
    // Unlinks and deletes the token at pos (keeps it for the recording step).
    void RemoveAt(POSITION pos);
    // Deletes every token; only loading and closing empty a track, so it is not recorded.
    void RemoveAll();
    // Gives the token at pos new values (the event dialog's edit).
    void SetToken(POSITION pos, std::uint8_t nType, std::int32_t nIndex, const QString& strText);

    // The step that records this track's changes (null: none), and the track's number.
    void SetRecorder(CSongStep* pStep, int nTrackNo) {
        m_pRecorder = pStep;
        m_nTrackNo = nTrackNo;
    }
    // One change of Replace: nRemove tokens from nIndex unlinked (not deleted: they belong
    // to the caller), then nInsert tokens of pInsert linked in their place, in order.
    struct Splice {
        std::size_t nIndex;
        std::size_t nRemove;
        std::size_t nInsert;
        CZelObj* const* pInsert;
    };
    // Applies splices given in ascending order of nIndex (counted before any of them), not
    // overlapping, and keeps the summary up to date; not recorded. Undo and redo use it.
    void Replace(const std::vector<Splice>& splices);
    // The index of pos in the track (the count for null: the end).
    std::size_t IndexOf(POSITION pos) const { return IndexForRecord(pos); }
    // The position of pObj at or after pStart (from the head when pStart is null), or null.
    POSITION Find(const CZelObj* pObj, POSITION pStart = nullptr) const;

    using Nodes = std::vector<CZelObj*, BulkAllocator<CZelObj*>>;
    using Kinds = std::vector<std::uint8_t, BulkAllocator<std::uint8_t>>;
    struct Summary {
        Nodes nodes; // the tokens, head to tail
        Kinds kinds; // CZelType::KindOf of each token's type
    };
    // The summary as the track stands; made afresh first when it is out of date.
    const Summary& GetSummary() const;
    // Whether GetSummary would answer without walking the list.
    bool HasSummary() const;
    // Makes room in the summary of a track that is empty (or has an up-to-date summary) for
    // up to nMore tokens about to be appended: it is then kept up to date while they come,
    // instead of being made by a walk of the list afterwards. The reader knows such a bound.
    void PrepareSummary(std::size_t nMore);
    // Gives back the room PrepareSummary made beyond twice what the track holds.
    void TrimSummary();
    // 1 for the kind byte of an event, 0 for a note's.
    static constexpr std::size_t EventOf(std::uint8_t kind) {
        return (kind & CZelType::KIND_EVENT) != 0 ? 1U : 0U;
    }
    // The events among the tokens (Null ones included), counted with the summary: the
    // track's width in columns without a walk.
    std::size_t GetEventCount() const {
        GetSummary();
        return m_nSummaryEvents;
    }

    // Where the track changed since MarkUnchanged: the tokens before this index are the same,
    // in the same order, as then; NO_CHANGE when nothing changed. A new track counts as
    // changed from 0. The realignment starts there instead of at the track's head.
    static constexpr std::size_t NO_CHANGE = SIZE_MAX;
    std::size_t ChangedFrom() const { return SummaryCurrent() ? m_nChangedFrom : 0; }
    void MarkUnchanged() { m_nChangedFrom = NO_CHANGE; }
    // Where the track changed since the last TakeTouchedFrom (NO_CHANGE: nowhere), and
    // starts afresh: the tokens before this index are the same, in the same order and with
    // the same values, as then. A new track counts as changed from 0. The views repaint a
    // track's row from there; the realignment's mark above does not disturb it.
    std::size_t TakeTouchedFrom() { return std::exchange(m_nTouchedFrom, NO_CHANGE); }
    // A token whose values were changed in place, at index nIndex (undo gives a token the
    // values it had).
    void TouchedAt(std::size_t nIndex) { m_nTouchedFrom = std::min(m_nTouchedFrom, nIndex); }
    // Counts every change of the list: a value computed from the track stays good while this
    // (and CZelType::KindChanges) stays the same.
    std::uint64_t GetVersion() const { return m_nVersion; }

    // One change of ApplyChanges: nFillers new Null tokens before the token at nIndex (at the
    // end when nIndex is the count), then, when bRemove, that token removed and deleted.
    struct Change {
        std::size_t nIndex;
        std::size_t nFillers;
        bool bRemove;
    };
    // Applies changes given in ascending order of nIndex, token indices counted before any of
    // them, and keeps the summary up to date. pCursor is a position of this track or null;
    // returns where it ends up: the same token, or when that is removed the next token that
    // stays (null at the end). bRealign: the changes are a realignment's (the recording step
    // tells them from the edit's own).
    POSITION ApplyChanges(const std::vector<Change>& changes, POSITION pCursor,
                          bool bRealign = false);
    // Append to a change list in the form ApplyChanges takes and the alignment gives: one entry
    // per token index, the fillers before a token and its removal together.
    static void AddFiller(std::vector<Change>& changes, std::size_t nIndex) {
        if (!changes.empty() && changes.back().nIndex == nIndex && !changes.back().bRemove)
            ++changes.back().nFillers;
        else
            changes.push_back({nIndex, 1, false});
    }
    static void AddRemoval(std::vector<Change>& changes, std::size_t nIndex) {
        if (!changes.empty() && changes.back().nIndex == nIndex)
            changes.back().bRemove = true;
        else
            changes.push_back({nIndex, 0, true});
    }

    // Range-for over the tokens, head to tail.
    struct const_iterator {
        const CZelObj* p;
        const CZelObj& operator*() const { return *p; }
        const_iterator& operator++() {
            p = p->m_pNext;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return p != o.p; }
    };
    const_iterator begin() const { return {m_pHead}; }
    const_iterator end() const { return {nullptr}; }

private:
    bool SummaryCurrent() const;
    void Link(POSITION pos, CZelObj* pObj);
    // The summary index of pos, or the count when it is not found.
    std::size_t SummaryIndexOf(POSITION pos, std::size_t nHint) const;
    void ChangedAt(std::size_t nIndex) {
        m_nChangedFrom = std::min(m_nChangedFrom, nIndex);
        TouchedAt(nIndex);
        ++m_nVersion;
    }

    CZelObj* m_pHead = nullptr;
    CZelObj* m_pTail = nullptr;
    std::size_t m_nCount = 0;
    mutable Summary m_summary;
    mutable bool m_bSummaryValid = false;      // the list has not changed since it was made
    mutable std::uint64_t m_nSummaryKinds = 0; // CZelType::KindChanges() when it was made
    // Single insertions and removals in the middle update the summary in place while they
    // are few between two readings of it (a keystroke); many (a paste) let it be made anew.
    mutable unsigned m_nQuickEdits = 0;
    std::size_t m_nHint = 0; // where the last insertion in the middle happened, plus one
    mutable std::size_t m_nSummaryEvents = 0; // events among the summary's tokens
    mutable std::size_t m_nChangedFrom = 0;
    std::size_t m_nTouchedFrom = 0; // see TakeTouchedFrom
    std::uint64_t m_nVersion = 0;
    CSongStep* m_pRecorder = nullptr;
    int m_nTrackNo = 0;
    // The index of pos (the count for null) for the recording step.
    std::size_t IndexForRecord(POSITION pos) const;
};
