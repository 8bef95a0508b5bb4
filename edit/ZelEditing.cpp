// Keyboard editing, clipboard and navigation commands of the song view.
#include "edit/ZelEditing.h"

#include "model/document/ZelEditDoc.h"
#include "platform/Clipboard.h"
#include "view/ZelEditViewCore.h"

// A null pClipboard is stored as it is; PutClipboardText chooses the clipboard to use on each
// call.
CZelEditing::CZelEditing(CZelEditViewCore& view, CClipboard* pClipboard)
    : m_view(view), m_pClipboard(pClipboard) {}

// Asks the view on every call instead of keeping a pointer here, so the answer is whatever
// document the view gives at that moment.
CZelEditDoc* CZelEditing::GetDocument() const {
    return m_view.GetViewDocument();
}

bool CZelEditing::OnKeyDown(unsigned) {
    return true;
}

bool CZelEditing::OnChar(unsigned) {
    return true;
}

void CZelEditing::ScrollCaretIntoView(int) {}

bool CZelEditing::OnCommand(unsigned) {
    return false;
}

bool CZelEditing::OnUpdateCommand(CCmdUI&) {
    return false;
}

void CZelEditing::OnEditCopy() {}
void CZelEditing::OnEditCut() {}
void CZelEditing::OnEditPaste() {}
void CZelEditing::OnMoveHome() {}
void CZelEditing::OnMoveEnd() {}
void CZelEditing::OnMovePageLeft() {}
void CZelEditing::OnMovePageRight() {}
void CZelEditing::OnSelectPage() {}
void CZelEditing::OnEditSelectAll() {}

void CZelEditing::CopySelection(int, int) {}

bool CZelEditing::PutClipboardText(const QString& strText) {
    // A clipboard handed to the constructor takes precedence; only when that pointer is null does
    // the text go to the one AfxGetClipboard returns.
    CClipboard& clipboard = m_pClipboard ? *m_pClipboard : AfxGetClipboard();
    return clipboard.PutText(strText);
}
