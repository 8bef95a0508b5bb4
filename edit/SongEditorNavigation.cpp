// Navigation and selection commands: to the start or end of the track, a screen page left or
// right, the song page between a PageBegin and a PageEnd event, the whole track.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "view/ScrollState.h"
#include "view/SongViewCore.h"

namespace {

// The moves repaint this view alone (scrolled as by the bar's own codes, which also
// invalidate it); the paint comes after the cursor's move, and the actions are told.
void MoveAndCollapse(CZelEditDoc& doc, const std::function<void(CZelCode&)>& move) {
    doc.MoveCursor(move, CZelEditDoc::Anchor::COLLAPSE, CZelEditDoc::Notice::NO_VIEW);
}

} // namespace

void CSongEditor::OnMoveHome() {
    ScrollHorz(SB_TOP);
    MoveAndCollapse(*GetDocument(), [](CZelCode& code) { code.CursorToTrackStart(); });
}

void CSongEditor::OnMoveEnd() {
    ScrollHorz(SB_BOTTOM);
    MoveAndCollapse(*GetDocument(), [](CZelCode& code) { code.CursorToTrackEnd(); });
}

void CSongEditor::OnMovePageLeft() {
    const int nPage = m_view.ScrollState().Record(SB_HORZ).nPage;
    ScrollHorz(SB_PAGEUP);
    // The cursor moves a page even when the view is at the left end already.
    MoveAndCollapse(*GetDocument(),
                    [nPage](CZelCode& code) { code.PositionAt(code.ColumnOf() - nPage); });
}

void CSongEditor::OnMovePageRight() {
    const int nPage = m_view.ScrollState().Record(SB_HORZ).nPage;
    ScrollHorz(SB_PAGEDOWN);
    MoveAndCollapse(*GetDocument(),
                    [nPage](CZelCode& code) { code.PositionAt(code.ColumnOf() + nPage); });
}

void CSongEditor::OnSelectPage() {
    GetDocument()->Select([](CZelCode& code) { return code.SelectPage(); });
}

void CSongEditor::OnEditSelectAll() {
    GetDocument()->Select([](CZelCode& code) {
        code.CursorToTrackEnd();
        return 0;
    });
}
