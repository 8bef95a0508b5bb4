// The pointer's editing: placing the cursor, dragging a selection within one track (with Alt,
// a block over the tracks), selecting a page with a right double-click. The cursor and the
// anchor move through the document.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "view/SongViewCore.h"

void CSongEditor::MoveCursorToPointer(CPoint point, bool bPlace) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    const CGridPoint hit = m_view.HitTest(point);
    const bool bBlock = m_bBlockDrag && !bPlace;
    CZelEditDoc::Anchor anchor = CZelEditDoc::Anchor::KEEP;
    if (bPlace)
        anchor = CZelEditDoc::Anchor::COLLAPSE;
    else if (bBlock)
        anchor = CZelEditDoc::Anchor::BLOCK;
    pDoc->MoveCursor(
        [&hit, bPlace, bBlock](CZelCode& code) {
            // A drag moves in its track: only the column counts, the pointer may be above or
            // below the row. A block's drag follows the pointer's track too.
            code.PlaceCursor(bPlace || bBlock ? hit.nTrackNo : code.m_Cursor.m_nTrackNo, hit.nCol);
        },
        anchor, CZelEditDoc::Notice::OTHER_VIEWS, m_view.GetViewBase(),
        [this] { m_view.InvertBand(); });
}

void CSongEditor::OnLButtonDown(CPoint point) {
    if (GetDocument() == nullptr)
        return;
    m_bBlockDrag = m_view.IsAltDown();
    MoveCursorToPointer(point, true);
    m_bDragging = true;
    m_view.SetViewCapture(true);
}

void CSongEditor::OnMouseMove(CPoint point) {
    if (m_bDragging)
        MoveCursorToPointer(point, false);
}

void CSongEditor::OnLButtonUp(CPoint point) {
    MoveCursorToPointer(point, false);
    m_bDragging = false;
    m_bBlockDrag = false;
    m_view.SetViewCapture(false);
}

void CSongEditor::OnRButtonDblClk(CPoint point) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    const CGridPoint hit = m_view.HitTest(point);
    pDoc->Select([&hit](CZelCode& code) {
        code.PlaceCursor(hit.nTrackNo, hit.nCol);
        return code.SelectPage();
    });
}
