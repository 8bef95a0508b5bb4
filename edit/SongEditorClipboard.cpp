// Copy, cut and paste: runs of tokens of the cursor's track as plain text in their token
// forms ("ab[%3:40]"), the same forms as in song files.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "format/CodePage.h"
#include "format/FieldText.h"
#include "platform/Clipboard.h"

void CSongEditor::OnEditCopy() {
    CZelEditDoc* pDoc = GetDocument();
    CopySelection(pDoc->SelectionLo(), pDoc->SelectionHi());
    // Whether the text reached the clipboard changes nothing here: the selection collapses
    // either way.
    pDoc->MoveCursor([](CZelCode&) {}, CZelEditDoc::Anchor::COLLAPSE);
}

void CSongEditor::OnEditCut() {
    CZelEditDoc* pDoc = GetDocument();
    const int lo = pDoc->SelectionLo();
    const int hi = pDoc->SelectionHi();
    pDoc->EditCursorTrack([&](CZelCode& code) {
        CopySelection(lo, hi);
        code.DeleteColumns(lo, hi);
        return true;
    });
}

void CSongEditor::OnEditPaste() {
    CZelEditDoc* pDoc = GetDocument();
    // Line breaks are ignored. Between brackets they would become part of an event's text,
    // and saving would then end the track's line inside the event (a NUL would end the file):
    // the rest of the track would be lost on reading it back. They go before the split. A
    // character the file cannot hold becomes "?" now, as saving would make it.
    const QString strText =
        WithUnencodableReplaced(WithoutLineBreaks(Clipboard().GetText().value_or(QString())));
    // The anchor stays: the pasted tokens show as the selection.
    pDoc->EditCursorTrack(
        [&strText](CZelCode& code) {
            code.InsertTokensAtCursor(strText);
            return true;
        },
        CZelEditDoc::Anchor::KEEP);
}

void CSongEditor::CopySelection(int lo, int hi) {
    PutClipboardText(GetDocument()->m_Code.SelectionText(lo, hi));
}

bool CSongEditor::PutClipboardText(const QString& strText) {
    return Clipboard().PutText(strText);
}
