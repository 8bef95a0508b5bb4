// Pointer and scroll-bar input of the song view: placing the cursor, dragging a selection
// within one track, selecting a page with a right double-click, the scroll bars and the wheel.
#include "model/document/ZelEditDoc.h"
#include "platform/VirtualKeys.h"
#include "view/ZelEditViewCore.h"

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

void CZelEditViewCore::OnHScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_HORZ, nSBCode, nPos);
    InvalidateView();
}

void CZelEditViewCore::OnVScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_VERT, nSBCode, nPos);
    InvalidateView();
}

bool CZelEditViewCore::OnMouseWheel(unsigned nFlags, short zDelta) {
    m_scroll.Wheel(nFlags, zDelta);
    InvalidateView();
    return false;
}
