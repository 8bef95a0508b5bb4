// Undo and redo: the document's history restores the song, the cursor and the anchor and
// tells every view; the view that took the command brings the cursor into sight with the
// keys' scrolling steps.
// The clipboard is not touched.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"

void CSongEditor::OnEditUndo() {
    CZelEditDoc* pDoc = GetDocument();
    pDoc->Undo();
    ScrollCaretIntoView(pDoc->m_Code.ColumnOf());
}

void CSongEditor::OnEditRedo() {
    CZelEditDoc* pDoc = GetDocument();
    pDoc->Redo();
    ScrollCaretIntoView(pDoc->m_Code.ColumnOf());
}
