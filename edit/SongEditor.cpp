// CSongEditor: what the keys, the clipboard and the navigation share, and the routing and
// enabling of the view's editing commands.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "platform/Clipboard.h"
#include "resources/ResourceIds.h"
#include "view/ScrollState.h"
#include "view/SongViewCore.h"

// Takes a view's editing commands, runs them and says which are enabled. OnCommand checks for a
// document, lets RunCommand pick the handler and then announces the state. OnUpdateCommand uses
// the same conditions as RunCommand, so a new command needs an entry in both. The clipboard is not
// owned and may be null.
CSongEditor::CSongEditor(CSongViewCore& view, CClipboard* pClipboard)
    : m_view(view), m_pClipboard(pClipboard) {}

CZelEditDoc* CSongEditor::GetDocument() const {
    return m_view.GetViewDocument();
}

void CSongEditor::ScrollHorz(int nSBCode) {
    // Only the scroll state changes and only this view is repainted; the cursor and the document
    // stay as they are.
    m_view.ScrollState().Scroll(SB_HORZ, nSBCode, 0);
    m_view.InvalidateView();
}

CClipboard& CSongEditor::Clipboard() const {
    // A clipboard passed to the constructor takes precedence; null selects the application's.
    return m_pClipboard ? *m_pClipboard : AfxGetClipboard();
}

bool CSongEditor::HasSelection() const {
    const CZelEditDoc* pDoc = GetDocument();
    return pDoc && pDoc->HasSelection();
}

bool CSongEditor::OnCommand(unsigned nID) {
    CZelEditDoc* pDoc = GetDocument();
    // RunCommand uses the document without asking again, so this check must come first.
    if (pDoc == nullptr)
        return false;
    const bool bTaken = RunCommand(nID);
    // The moves repaint this view alone: the document tells of the cursor itself.
    if (bTaken)
        pDoc->AnnounceState();
    return bTaken;
}

bool CSongEditor::RunCommand(unsigned nID) {
    switch (nID) {
    case ID_EDIT_COPY:
        // A disabled command does nothing, whichever way it arrives.
        if (HasSelection())
            OnEditCopy();
        // True even when nothing was copied: the command belongs to this editor, and OnCommand
        // reports it as taken.
        return true;
    case ID_EDIT_CUT:
        if (HasSelection())
            OnEditCut();
        return true;
    case ID_EDIT_PASTE:
        OnEditPaste();
        return true;
    case ID_EDIT_PASTE_ROWS:
        OnEditPasteRows();
        return true;
    case ID_MOVE_HOME:
        OnMoveHome();
        return true;
    case ID_MOVE_END:
        OnMoveEnd();
        return true;
    case ID_MOVE_PAGE_LEFT:
        OnMovePageLeft();
        return true;
    case ID_MOVE_PAGE_RIGHT:
        OnMovePageRight();
        return true;
    case ID_SELECT_PAGE:
        OnSelectPage();
        return true;
    case ID_EDIT_SELECT_ALL:
        OnEditSelectAll();
        return true;
    case ID_EDIT_UNDO:
        // The same test as in OnUpdateCommand, needed here because a shortcut can arrive while the
        // menu item is disabled.
        if (GetDocument()->CanUndo())
            OnEditUndo();
        return true;
    case ID_EDIT_REDO:
        if (GetDocument()->CanRedo())
            OnEditRedo();
        return true;
    default:
        return false;
    }
}

bool CSongEditor::OnUpdateCommand(CCmdUI& cmdUI) const {
    if (GetDocument() == nullptr)
        return false;
    switch (cmdUI.m_nID) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        cmdUI.Enable(HasSelection());
        return true;
    case ID_EDIT_UNDO:
        cmdUI.Enable(GetDocument()->CanUndo());
        return true;
    case ID_EDIT_REDO:
        cmdUI.Enable(GetDocument()->CanRedo());
        return true;
    case ID_EDIT_PASTE:
    case ID_EDIT_PASTE_ROWS:
    case ID_MOVE_HOME:
    case ID_MOVE_END:
    case ID_MOVE_PAGE_LEFT:
    case ID_MOVE_PAGE_RIGHT:
    case ID_SELECT_PAGE:
    case ID_EDIT_SELECT_ALL:
        cmdUI.Enable(true);
        return true;
    default:
        // False means that the command is not one of this editor's, and its state is left
        // untouched.
        return false;
    }
}
