// The cursor's readout and the texts of the token at the cursor.
#include "view/StatusReadout.h"

#include "document/ZelEditDoc.h"
#include "view/ViewGeometry.h"
#include "vocab/Vocab.h"

QString CursorReadout(const CZelEditDoc& doc) {
    const CZelCode& code = doc.m_Code;
    const CZelCode::PagePlace page = code.CursorPage();
    QString strPage = QStringLiteral("-");
    // With pages in the song but none at the cursor, the count still shows: page 0 of 3 reads
    // "-/3", page 2 of 3 reads "2/3", and no pages at all leaves a bare "-".
    if (page.nPages > 0)
        strPage = (page.nPage > 0 ? QString::number(page.nPage) : QStringLiteral("-")) +
                  QLatin1Char('/') + QString::number(page.nPages);
    // The token index counts from 0 and is shown from 1, while the column is shown as it is.
    QString text = QStringLiteral("トラック %1  列 %2  位置 %3  ページ %4")
                       .arg(TrackLabel(code.m_Cursor.m_nTrackNo))
                       .arg(code.ColumnOf())
                       .arg(code.m_Cursor.m_nIndex + 1)
                       .arg(strPage);
    if (doc.HasSelection())
        text += QStringLiteral("  選択 %1列").arg(doc.SelectionHi() - doc.SelectionLo());
    return text;
}

QString CursorEventLine(const CZelEditDoc& doc) {
    // Past the track's last token there is none to read, so this test must come before TokenAt.
    if (doc.m_Code.CursorAtEnd())
        return {};
    return EventInfoLine(doc.m_Code.TokenAt(doc.m_Code.m_Cursor));
}

QString CursorSpokenToken(const CZelEditDoc& doc) {
    if (doc.m_Code.CursorAtEnd())
        return {};
    return SpokenToken(doc.m_Code.TokenAt(doc.m_Code.m_Cursor));
}

QString EventTipAt(const CZelEditDoc& doc, const CViewGeometry& g, CPoint point) {
    const CGridPoint hit = g.HitTest(point);
    const int nTop = g.RowTop(hit.nTrackNo);
    // The row's bottom edge is excluded: with nTop 40 and a row height of 20, y from 40 to 59
    // passes and 60 gives no tip.
    if (hit.nCol < 0 || point.y < nTop || point.y >= nTop + g.RowHeight())
        return {};
    TrackPos pos{0, hit.nTrackNo};
    doc.m_Code.PositionAt(pos, hit.nCol);
    if (doc.m_Code.AtEnd(pos))
        return {};
    const CZelObj obj = doc.m_Code.TokenAt(pos);
    if (obj.IsNote() || obj.IsPlainNull())
        return {};
    return EventInfoLines(obj).join(QLatin1Char('\n'));
}
