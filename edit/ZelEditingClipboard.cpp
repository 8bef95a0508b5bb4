// Copy, cut and paste: runs of tokens of the cursor's track as plain text in their token
// forms ("ab[%3:40]"), the same forms as in song files.
#include "edit/ZelEditing.h"

#include "align/Align.h"
#include "format/CodePage.h"
#include "format/FieldText.h"
#include "model/document/ZelEditDoc.h"
#include "platform/Clipboard.h"

void CZelEditing::OnEditCopy() {
    CZelEditDoc* pDoc = GetDocument();
    int lo = 0;
    int hi = 0;
    SelectionEnds(lo, hi);
    CopySelection(lo, hi);
    pDoc->UpdateAllViews(nullptr);
}

void CZelEditing::OnEditCut() {
    CZelEditDoc* pDoc = GetDocument();
    const CZelEditDoc::CStepScope step(*pDoc);
    int lo = 0;
    int hi = 0;
    SelectionEnds(lo, hi);
    CopySelection(lo, hi);
    pDoc->m_Code.DeleteColumns(lo, hi);
    EndTrackEdit();
}

void CZelEditing::OnEditPaste() {
    CZelEditDoc* pDoc = GetDocument();
    const CZelEditDoc::CStepScope step(*pDoc);
    CZelCode& code = pDoc->m_Code;
    // Line breaks are ignored. Between brackets they would become part of an event's text,
    // and saving would then end the track's line inside the event (a NUL would end the file):
    // the rest of the track would be lost on reading it back. They go before the split. A
    // character the file cannot hold becomes "?" now, as saving would make it.
    const QString strText =
        WithUnencodableReplaced(WithoutLineBreaks(Clipboard().GetText().value_or(QString())));
    code.InsertTokensAtCursor(strText);
    AlignTrack(code, code.m_Cursor.m_nTrackNo);
    // The anchor stays: the pasted tokens show as the selection.
    pDoc->UpdateAllViews(nullptr);
}

void CZelEditing::CopySelection(int lo, int hi) {
    CZelEditDoc* pDoc = GetDocument();
    const CZelCode& code = pDoc->m_Code;
    // Whether the text reached the clipboard changes nothing here: the selection collapses
    // either way.
    PutClipboardText(code.SelectionText(lo, hi));
    pDoc->m_nAnchorCol = code.ColumnOf();
}

bool CZelEditing::PutClipboardText(const QString& strText) {
    return Clipboard().PutText(strText);
}
