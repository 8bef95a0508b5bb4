// Navigation and selection commands: to the start or end of the track, a screen page left or
// right, the song page between a PageBegin and a PageEnd event, the whole track.
#include "edit/ZelEditing.h"

#include "edit/EditingHost.h"
#include "model/document/ZelEditDoc.h"
#include "view/ScrollState.h"

void CZelEditing::OnMoveHome() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    // Scrolled as by the bar's own codes, which also invalidate this view; the paint comes
    // after the cursor's move.
    ScrollHorz(SB_TOP);
    code.m_Cursor.m_pos = code.CursorTrack().GetHeadPosition();
    pDoc->m_nAnchorCol = code.ColumnOf();
}

void CZelEditing::OnMoveEnd() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    ScrollHorz(SB_BOTTOM);
    code.m_Cursor.m_pos = nullptr;
    pDoc->m_nAnchorCol = code.ColumnOf();
}

void CZelEditing::OnMovePageLeft() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    const int nPage = m_host.GetScrollState().Record(SB_HORZ).nPage;
    ScrollHorz(SB_PAGEUP);
    // The cursor moves a page even when the view is at the left end already.
    code.PositionAt(code.ColumnOf() - nPage);
    pDoc->m_nAnchorCol = code.ColumnOf();
}

void CZelEditing::OnMovePageRight() {
    CZelEditDoc* pDoc = GetDocument();
    CZelCode& code = pDoc->m_Code;
    const int nPage = m_host.GetScrollState().Record(SB_HORZ).nPage;
    ScrollHorz(SB_PAGEDOWN);
    code.PositionAt(code.ColumnOf() + nPage);
    pDoc->m_nAnchorCol = code.ColumnOf();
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
