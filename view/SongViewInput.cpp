// Pointer and scroll-bar input of the song view: placing the cursor, dragging a selection
// within one track, selecting a page with a right double-click, the scroll bars and the wheel.
// The cursor and the anchor move through the document.
#include "document/ZelEditDoc.h"
#include "platform/VirtualKeys.h"
#include "view/SongViewCore.h"

void CSongViewCore::MoveCursorToPointer(CPoint point, bool bPlace) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    const std::unique_ptr<CDC> pDC = GetViewDC();
    const CGridPoint hit = HitTest(point);
    pDoc->MoveCursor(
        [&hit, bPlace](CZelCode& code) {
            // A drag moves in its track: only the column counts, the pointer may be above or
            // below the row.
            code.PlaceCursor(bPlace ? hit.nTrackNo : code.m_Cursor.m_nTrackNo, hit.nCol);
        },
        bPlace ? CZelEditDoc::Anchor::COLLAPSE : CZelEditDoc::Anchor::KEEP,
        CZelEditDoc::Notice::OTHER_VIEWS, GetViewBase(),
        [this, &pDC] {
            if (pDC)
                InvertSelection(pDC.get());
        });
}

void CSongViewCore::OnLButtonDown(CPoint point) {
    if (GetViewDocument() == nullptr)
        return;
    MoveCursorToPointer(point, true);
    m_bDragging = true;
    SetViewCapture(true);
}

void CSongViewCore::OnMouseMove(CPoint point) {
    if (m_bDragging)
        MoveCursorToPointer(point, false);
}

void CSongViewCore::OnLButtonUp(CPoint point) {
    MoveCursorToPointer(point, false);
    m_bDragging = false;
    SetViewCapture(false);
}

void CSongViewCore::OnRButtonDblClk(CPoint point) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    const CGridPoint hit = HitTest(point);
    pDoc->Select([&hit](CZelCode& code) {
        code.PlaceCursor(hit.nTrackNo, hit.nCol);
        return code.SelectPage();
    });
}

void CSongViewCore::OnHScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_HORZ, nSBCode, nPos);
    InvalidateView();
}

void CSongViewCore::OnVScroll(int nSBCode, int nPos) {
    m_scroll.Scroll(SB_VERT, nSBCode, nPos);
    InvalidateView();
}

bool CSongViewCore::OnMouseWheel(unsigned nFlags, short zDelta) {
    m_scroll.Wheel(nFlags, zDelta);
    InvalidateView();
    return false;
}
