// Pointer and scroll-bar input of the song view: placing the cursor, dragging a selection
// within one track, selecting a page with a right double-click, the scroll bars and the wheel.
#include "model/document/ZelEditDoc.h"
#include "platform/VirtualKeys.h"
#include "view/ZelEditViewCore.h"

#include <algorithm>
#include <cstdint>

namespace {

// The new position of a horizontal bar for a scroll code. Line and page steps stop at the
// range's ends; the thumb codes take the thumb position as it comes.
int HorzPosition(const SCROLLINFO& si, int nSBCode, int nPos) {
    switch (nSBCode) {
    case SB_LINEUP:
        return si.nPos > si.nMin ? si.nPos - 1 : si.nPos;
    case SB_LINEDOWN:
        return si.nPos < si.nMax ? si.nPos + 1 : si.nPos;
    case SB_PAGEUP:
        if (si.nPos <= si.nMin)
            return si.nPos;
        return static_cast<int>(std::max<std::int64_t>(std::int64_t{si.nPos} - si.nPage, si.nMin));
    case SB_PAGEDOWN:
        if (si.nPos >= si.nMax)
            return si.nPos;
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{si.nPos} + si.nPage, si.nMax));
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return nPos;
    case SB_TOP:
        return si.nMin;
    case SB_BOTTOM:
        return si.nMax;
    default:
        return si.nPos;
    }
}

// The vertical bar moves one track for a page as for a line.
int VertPosition(const SCROLLINFO& si, int nSBCode, int nPos) {
    switch (nSBCode) {
    case SB_PAGEUP:
        return HorzPosition(si, SB_LINEUP, nPos);
    case SB_PAGEDOWN:
        return HorzPosition(si, SB_LINEDOWN, nPos);
    default:
        return HorzPosition(si, nSBCode, nPos);
    }
}

} // namespace

void CZelEditViewCore::OnLButtonDown(CPoint point) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    CZelCode& code = pDoc->m_Code;
    {
        const std::unique_ptr<CDC> pDC = GetViewDC();
        if (pDC)
            InvertSelection(pDC.get());
        const CGridPoint hit = HitTest(point);
        code.m_Cursor.m_nTrackNo = hit.nTrackNo;
        code.PositionAt(hit.nCol);
        pDoc->m_nAnchorCol = code.ColumnOf();
        if (pDC)
            InvertSelection(pDC.get());
    }
    m_bDragging = true;
    SetViewCapture(true);
    pDoc->UpdateAllViews(GetViewBase());
}

void CZelEditViewCore::MoveCursorToPointer(CPoint point) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    {
        const std::unique_ptr<CDC> pDC = GetViewDC();
        if (pDC)
            InvertSelection(pDC.get());
        // Only the column counts: the pointer may be above or below the row, the track stays.
        pDoc->m_Code.PositionAt(HitTest(point).nCol);
        if (pDC)
            InvertSelection(pDC.get());
    }
    pDoc->UpdateAllViews(GetViewBase());
}

void CZelEditViewCore::OnMouseMove(CPoint point) {
    if (m_bDragging)
        MoveCursorToPointer(point);
}

void CZelEditViewCore::OnLButtonUp(CPoint point) {
    MoveCursorToPointer(point);
    m_bDragging = false;
    SetViewCapture(false);
}

void CZelEditViewCore::OnRButtonDblClk(CPoint point) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    CZelCode& code = pDoc->m_Code;
    const CGridPoint hit = HitTest(point);
    code.m_Cursor.m_nTrackNo = hit.nTrackNo;
    code.PositionAt(hit.nCol);
    pDoc->m_nAnchorCol = code.SelectPage();
    pDoc->UpdateAllViews(nullptr);
}

void CZelEditViewCore::SetScrollPosition(int nBar, int nPos) {
    (nBar == SB_VERT ? m_nFirstTrack : m_nFirstCol) = nPos;
    SCROLLINFO si = GetViewScrollInfo(nBar);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetViewScrollInfo(nBar, si);
}

void CZelEditViewCore::OnHScroll(int nSBCode, int nPos) {
    SetScrollPosition(SB_HORZ, HorzPosition(GetViewScrollInfo(SB_HORZ), nSBCode, nPos));
    InvalidateView();
}

void CZelEditViewCore::OnVScroll(int nSBCode, int nPos) {
    SetScrollPosition(SB_VERT, VertPosition(GetViewScrollInfo(SB_VERT), nSBCode, nPos));
    InvalidateView();
}

bool CZelEditViewCore::OnMouseWheel(unsigned nFlags, short zDelta) {
    SCROLLINFO si = GetViewScrollInfo(SB_HORZ);
    std::int64_t d = zDelta;
    // With the right button alone held a notch scrolls a page.
    if (nFlags == MK_RBUTTON)
        d *= si.nPage;
    // Each turn on its own: a part of a notch scrolls nothing and is not kept for the next.
    const std::int64_t nNew = std::int64_t{si.nPos} + d / -120;
    SetScrollPosition(SB_HORZ, static_cast<int>(std::max<std::int64_t>(
                                   std::min<std::int64_t>(nNew, si.nMax), si.nMin)));
    InvalidateView();
    return false;
}
