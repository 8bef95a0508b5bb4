// Navigation and selection commands: to the start or end of the track, a screen page left or
// right, the song page between a PageBegin and a PageEnd event, the whole track.
#include "edit/ZelEditing.h"

#include "model/document/ZelEditDoc.h"
#include "view/ZelEditViewCore.h"

#include <algorithm>

void CZelEditing::SetHorzPos(int nPos) {
    // The bar keeps its position within its range; m_nFirstCol takes the value as it is.
    m_view.m_nFirstCol = nPos;
    SCROLLINFO si = m_view.GetViewScrollInfo(SB_HORZ);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    m_view.SetViewScrollInfo(SB_HORZ, si);
}

void CZelEditing::OnMoveHome() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    SetHorzPos(m_view.GetViewScrollInfo(SB_HORZ).nMin);
    code.m_Cursor.m_pos = code.CursorTrack().GetHeadPosition();
    pDoc->m_nAnchorCol = code.ColumnOf();
    m_view.InvalidateView();
}

void CZelEditing::OnMoveEnd() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    SetHorzPos(m_view.GetViewScrollInfo(SB_HORZ).nMax);
    code.m_Cursor.m_pos = nullptr;
    pDoc->m_nAnchorCol = code.ColumnOf();
    m_view.InvalidateView();
}

void CZelEditing::OnMovePageLeft() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    const SCROLLINFO si = m_view.GetViewScrollInfo(SB_HORZ);
    int nPos = si.nPos;
    if (nPos > si.nMin)
        nPos = std::max(si.nMin, nPos - si.nPage);
    SetHorzPos(nPos);
    // The cursor moves a page even when the view is at the left end already.
    code.PositionAt(code.ColumnOf() - si.nPage);
    pDoc->m_nAnchorCol = code.ColumnOf();
    m_view.InvalidateView();
}

void CZelEditing::OnMovePageRight() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    const SCROLLINFO si = m_view.GetViewScrollInfo(SB_HORZ);
    int nPos = si.nPos;
    if (nPos < si.nMax)
        nPos = std::min(si.nMax, nPos + si.nPage);
    SetHorzPos(nPos);
    code.PositionAt(code.ColumnOf() + si.nPage);
    pDoc->m_nAnchorCol = code.ColumnOf();
    m_view.InvalidateView();
}

void CZelEditing::OnSelectPage() {
    CZelEditDoc* pDoc = GetDocument();
    pDoc->m_nAnchorCol = pDoc->m_Code.SelectPage();
    pDoc->UpdateAllViews(nullptr);
}

void CZelEditing::OnEditSelectAll() {
    CZelEditDoc* pDoc = GetDocument();
    pDoc->m_nAnchorCol = 0;
    pDoc->m_Code.m_Cursor.m_pos = nullptr;
    pDoc->UpdateAllViews(nullptr);
}
