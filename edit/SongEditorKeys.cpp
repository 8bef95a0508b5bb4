// Keyboard editing: the arrow keys with the Shift rule, Delete, Backspace, Space, typed note
// characters, and the scrolling that keeps the caret in sight after every key.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "model/NoteAlphabet.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "view/ScrollState.h"
#include "view/SongViewCore.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Scroll steps in a window too small for half a screen of columns or rows would be 0, and
// the loops that step towards the caret would never end: such a window steps one column or
// one track at a time instead.
int AtLeastOne(int nStep) {
    return std::max(nStep, 1);
}

// Whether column (or row) offset d, of nUnit pixels each, starts at or beyond nExtent pixels.
bool AtOrBeyond(std::int64_t d, int nUnit, int nExtent) {
    return d * nUnit >= nExtent;
}

} // namespace

void CSongEditor::MoveCaret(const std::function<void(CZelCode&)>& move) {
    // The Shift rule: without Shift the selection collapses at the new cursor; with it the
    // anchor stays and the selection stretches to the cursor; with Alt too, the anchor keeps
    // its track and the block stretches over the tracks.
    auto anchor = CZelEditDoc::Anchor::COLLAPSE;
    if (m_view.IsShiftDown())
        anchor = m_view.IsAltDown() ? CZelEditDoc::Anchor::BLOCK : CZelEditDoc::Anchor::KEEP;
    GetDocument()->MoveCursor(move, anchor, CZelEditDoc::Notice::OTHER_VIEWS, m_view.GetViewBase(),
                              [this] { m_view.InvertBand(); });
}

void CSongEditor::DeleteBlock() {
    // A block's columns go from each of its tracks, Delete or Backspace alike.
    CZelEditDoc* pDoc = GetDocument();
    const int lo = pDoc->SelectionLo();
    const int hi = pDoc->SelectionHi();
    const int nTrackLo = pDoc->BlockTrackLo();
    const int nTrackHi = pDoc->BlockTrackHi();
    pDoc->EditBlock([=](CZelCode& c) -> std::optional<CZelEditDoc::CAnchorAt> {
        c.DeleteBlock(nTrackLo, nTrackHi, lo, hi);
        return std::nullopt;
    });
}

void CSongEditor::DeleteInTrack() {
    CZelEditDoc* pDoc = GetDocument();
    const int lo = pDoc->SelectionLo();
    const int hi = pDoc->SelectionHi();
    pDoc->EditCursorTrack([lo, hi](CZelCode& c) {
        c.DeleteColumns(lo, hi);
        return true;
    });
}

void CSongEditor::BackspaceInTrack() {
    CZelEditDoc* pDoc = GetDocument();
    const int lo = pDoc->SelectionLo();
    const int hi = pDoc->SelectionHi();
    if (hi == 0)
        return;
    // The token before the cursor is the one to go without a selection; with one, the
    // cursor rides along to the first token after the deleted ones.
    pDoc->EditCursorTrack([lo, hi](CZelCode& c) {
        c.MoveCursorLeft();
        c.DeleteColumns(lo, hi);
        return true;
    });
}

bool CSongEditor::OnKeyDown(unsigned nChar) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return false;
    CZelCode& code = pDoc->m_Code;
    const int c0 = code.ColumnOf();
    switch (nChar) {
    case VK_LEFT:
        MoveCaret([](CZelCode& c) { c.MoveCursorLeft(); });
        break;
    case VK_RIGHT:
        MoveCaret([](CZelCode& c) { c.MoveCursorRight(); });
        break;
    case VK_UP:
        MoveCaret([](CZelCode& c) { c.MoveCursorUp(); });
        break;
    case VK_DOWN:
        MoveCaret([](CZelCode& c) { c.MoveCursorDown(); });
        break;
    case VK_DELETE:
    case VK_BACK:
        if (pDoc->HasBlock())
            DeleteBlock();
        else if (nChar == VK_DELETE)
            DeleteInTrack();
        else
            BackspaceInTrack();
        break;
    case VK_SPACE:
        m_view.RunCommand(ID_INSERT_EVENT);
        break;
    default:
        break;
    }
    ScrollCaretIntoView(c0);
    pDoc->AnnounceState();
    return true;
}

bool CSongEditor::OnChar(unsigned nChar) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return false;
    const int c0 = pDoc->m_Code.ColumnOf();
    // Scrolls right only; the edit's repaint below shows it.
    CScrollState& scroll = m_view.ScrollState();
    const int nWidth = m_view.GetViewClientRect().Width();
    // The view's own column width: it follows its zoom.
    const int nColWidth = m_view.Geometry().nColWidth;
    const int nStepH = AtLeastOne(nWidth / (2 * nColWidth));
    int nFirstCol = scroll.FirstCol();
    while (AtOrBeyond(std::int64_t{c0} - nFirstCol, nColWidth, nWidth))
        nFirstCol += nStepH;
    if (nFirstCol != scroll.FirstCol())
        scroll.ScrollTo(SB_HORZ, nFirstCol);
    // Every character, a note or not, collapses the selection; only a note changes the track
    // and so the song (Backspace's character 8 follows its key-down, which has realigned
    // already).
    pDoc->EditCursorTrack([nChar](CZelCode& code) {
        if (nChar > 0xFFFF)
            return false;
        const QChar ch(static_cast<char16_t>(nChar));
        if (!IsNoteChar(ch))
            return false;
        code.InsertAtCursor(QStringView(&ch, 1));
        return true;
    });
    return true;
}

void CSongEditor::ScrollCaretIntoView(int c0) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    const CRect rcClient = m_view.GetViewClientRect();
    const int nWidth = rcClient.Width();
    const int nHeight = rcClient.Height();
    const CViewGeometry g = m_view.Geometry();
    const int nColWidth = g.nColWidth;
    const int nRowHeight = g.RowHeight();
    const int nStepH = AtLeastOne(nWidth / (2 * nColWidth));
    const int nStepV = AtLeastOne(nHeight / (4 * g.nLineHeight));
    const int t = pDoc->m_Code.m_Cursor.m_nTrackNo;
    CScrollState& scroll = m_view.ScrollState();
    int nFirstCol = scroll.FirstCol();
    int nFirstTrack = scroll.FirstTrack();
    // Repainting is an invalidation, so one at the end does the same for any number of
    // steps.
    bool bScrolled = false;
    while (AtOrBeyond(std::int64_t{c0} - nFirstCol, nColWidth, nWidth)) {
        nFirstCol += nStepH;
        bScrolled = true;
    }
    while (std::int64_t{c0} - nFirstCol < 0 && nFirstCol > 0) {
        nFirstCol = std::max(0, nFirstCol - nStepH);
        bScrolled = true;
    }
    while (AtOrBeyond(std::int64_t{t} - nFirstTrack, nRowHeight, nHeight)) {
        nFirstTrack += nStepV;
        bScrolled = true;
    }
    while (std::int64_t{t} - nFirstTrack < 0 && nFirstTrack > 0) {
        nFirstTrack = std::max(0, nFirstTrack - nStepV);
        bScrolled = true;
    }
    if (!bScrolled)
        return;
    if (nFirstCol != scroll.FirstCol())
        scroll.ScrollTo(SB_HORZ, nFirstCol);
    if (nFirstTrack != scroll.FirstTrack())
        scroll.ScrollTo(SB_VERT, nFirstTrack);
    pDoc->RepaintViews();
}
