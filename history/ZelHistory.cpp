// The steps of the undo history: recording a user input's edits, taking them back and making
// them again, and the stack of steps with its clean point.
#include "history/ZelHistory.h"

#include <utility>

// Records one user input as an undoable step and keeps the steps in a stack. SetBefore and
// SetAfter bracket the input's edits, storing cursor, anchor and header on both sides. The
// history's index counts the steps now in effect: those below it can be undone, those from it on
// redone. Its Undo and Redo do not check that bound, so callers must.
void CSongStep::SetBefore(const CZelCode& code, int nAnchorCol, const CZelHeader& header,
                          int nAnchorTrack) {
    m_cursorBefore = code.m_Cursor;
    m_nAnchorBefore = nAnchorCol;
    m_nAnchorTrackBefore = nAnchorTrack < 0 ? code.m_Cursor.m_nTrackNo : nAnchorTrack;
    // Provisional: until SetAfter runs, ChangesSong is true even for a step without edits.
    m_pHeaders = std::make_unique<Headers>(Headers{header, CZelHeader{}});
}

void CSongStep::SetAfter(const CZelCode& code, int nAnchorCol, const CZelHeader& header,
                         int nAnchorTrack) {
    m_cursorAfter = code.m_Cursor;
    m_nAnchorAfter = nAnchorCol;
    m_nAnchorTrackAfter = nAnchorTrack < 0 ? code.m_Cursor.m_nTrackNo : nAnchorTrack;
    // The pair survives only if the header differs, so a null pointer means an unchanged header
    // and most of the cost is saved.
    if (m_pHeaders && !(m_pHeaders->before == header))
        m_pHeaders->after = header;
    else
        m_pHeaders.reset();
}

bool CSongStep::ChangesSong() const {
    // The song body records only edits that changed the song.
    return m_pHeaders != nullptr || !m_edits.empty();
}

void CSongStep::Undo(CZelCode& code, CZelHeader& header) {
    // Backwards, because each edit was made on the song its predecessors left.
    for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it)
        code.Undo(*it);
    if (m_pHeaders)
        header = m_pHeaders->before;
    // Set last, so the stored cursor holds whatever replaying the edits did to it.
    code.m_Cursor = m_cursorBefore;
}

void CSongStep::Redo(CZelCode& code, CZelHeader& header) {
    for (CGapSong::Step& edit : m_edits)
        code.Redo(edit);
    if (m_pHeaders)
        header = m_pHeaders->after;
    code.m_Cursor = m_cursorAfter;
}

std::size_t CSongStep::MemoryBytes() const {
    std::size_t n = m_edits.capacity() * sizeof(CGapSong::Step);
    // The capacity above already counts the Step objects, so their own size is taken off here.
    for (const CGapSong::Step& edit : m_edits)
        n += edit.Bytes() - sizeof(CGapSong::Step);
    if (m_pHeaders)
        n += sizeof(Headers);
    return n;
}

void CZelHistory::Push(CSongStep&& step) {
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_nIndex), m_steps.end());
    // A clean point among the dropped steps can no longer be reached. With five steps, index 3 and
    // clean point 4, the push brings the index to 4, and without this reset the new song would
    // pass for the clean one. A clean point of 3 stays valid, as undo still leads there.
    if (m_nClean != SIZE_MAX && m_nClean > m_nIndex)
        m_nClean = SIZE_MAX;
    m_steps.push_back(std::move(step));
    ++m_nIndex;
}

const CSongStep& CZelHistory::Undo(CZelCode& code, CZelHeader& header) {
    // The index moves down first, since the last step in effect sits just below it; Redo reads
    // first and then moves up.
    CSongStep& step = m_steps[--m_nIndex];
    step.Undo(code, header);
    return step;
}

const CSongStep& CZelHistory::Redo(CZelCode& code, CZelHeader& header) {
    CSongStep& step = m_steps[m_nIndex++];
    step.Redo(code, header);
    return step;
}

void CZelHistory::Clear() {
    m_steps.clear();
    m_nIndex = 0;
    // The song as it stands becomes the clean state.
    m_nClean = 0;
}

std::size_t CZelHistory::MemoryBytes() const {
    std::size_t n = 0;
    for (const CSongStep& step : m_steps)
        n += sizeof(CSongStep) + step.MemoryBytes();
    return n;
}
