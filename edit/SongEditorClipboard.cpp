// Copy, cut and paste: runs of tokens of the cursor's track as plain text in their token
// forms ("ab[%3:40]"), the same forms as in song files; a block of several tracks as the song
// file's track lines ("1=ab\r\n2=cd\r\n"), marked on the clipboard as a block.
#include "edit/SongEditor.h"

#include "document/ZelEditDoc.h"
#include "format/CodePage.h"
#include "format/FieldText.h"
#include "platform/Clipboard.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"
#include "view/SongViewCore.h"

#include <QRegularExpression>
#include <optional>
#include <vector>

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
    if (pDoc->HasBlock()) {
        const int nTrackLo = pDoc->BlockTrackLo();
        const int nTrackHi = pDoc->BlockTrackHi();
        pDoc->EditBlock([&](CZelCode& code) -> std::optional<CZelEditDoc::CAnchorAt> {
            CopySelection(lo, hi);
            code.DeleteBlock(nTrackLo, nTrackHi, lo, hi);
            return std::nullopt;
        });
        return;
    }
    pDoc->EditCursorTrack([&](CZelCode& code) {
        CopySelection(lo, hi);
        code.DeleteColumns(lo, hi);
        return true;
    });
}

void CSongEditor::OnEditPaste() {
    if (const std::optional<QString> block = Clipboard().GetBlock()) {
        PasteBlock(*block);
        return;
    }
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

void CSongEditor::OnEditPasteRows() {
    PasteBlock(Clipboard().GetText().value_or(QString()));
}

void CSongEditor::PasteBlock(const QString& strText) {
    CZelEditDoc* pDoc = GetDocument();
    // A track line of a song file: its number, "=", its tokens. A line break inside an event
    // ends the line, as it does in the file.
    static const QRegularExpression kTrackLine(QStringLiteral("^(\\d{1,2})=(.*)$"));
    std::vector<QString> lines;
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : strText.split(kLineEnd)) {
        const QRegularExpressionMatch match = kTrackLine.match(line);
        if (!match.hasMatch() || match.captured(1).toInt() >= TRACK_COUNT)
            continue;
        // A NUL would end the file when it is saved; a character it cannot hold becomes "?"
        // now, as saving would make it.
        lines.push_back(WithUnencodableReplaced(WithoutNul(match.captured(2))));
    }
    if (lines.empty())
        return;
    std::size_t nLeftOut = 0;
    pDoc->EditBlock([&](CZelCode& code) {
        // The pasted tokens show as the block: the anchor at the column they went to, in the
        // last track that took a line.
        const int nTrack = code.m_Cursor.m_nTrackNo;
        const int nCol = code.ColumnOf();
        nLeftOut = code.InsertBlockAtCursor(lines);
        const int nLast = nTrack + static_cast<int>(lines.size() - nLeftOut) - 1;
        return std::optional<CZelEditDoc::CAnchorAt>(CZelEditDoc::CAnchorAt{nLast, nCol});
    });
    if (nLeftOut > 0)
        m_view.ShowStatusText(LoadString(IDS_PASTE_ROWS_LEFT_OUT).arg(nLeftOut));
}

void CSongEditor::CopySelection(int lo, int hi) {
    CZelEditDoc* pDoc = GetDocument();
    if (pDoc->HasBlock()) {
        Clipboard().PutBlock(
            pDoc->m_Code.BlockText(pDoc->BlockTrackLo(), pDoc->BlockTrackHi(), lo, hi));
        return;
    }
    PutClipboardText(pDoc->m_Code.SelectionText(lo, hi));
}

bool CSongEditor::PutClipboardText(const QString& strText) {
    return Clipboard().PutText(strText);
}
