// Drawing primitives of the draw surface on QPainter.
#include "platform/qt/draw/PainterDC.h"

#include "platform/qt/draw/FontMatch.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>
#include <QStringView>
#include <QVarLengthArray>
#include <QtMath>

namespace {

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

int Width(const QStaticText& text) {
    return qCeil(text.size().width());
}

// Splits at CR LF, CR or LF.
QVarLengthArray<QStringView, 4> SplitLines(QStringView str) {
    QVarLengthArray<QStringView, 4> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < str.size(); ++i) {
        const QChar ch = str[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines.append(str.mid(start, i - start));
        if (ch == u'\r' && i + 1 < str.size() && str[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(str.mid(start));
    return lines;
}

} // namespace

CPainterDC::CPainterDC(QPainter& painter) : m_painter(painter) {}

void CPainterDC::DoFillRect(const CRect& rect, COLORREF cr) {
    m_painter.fillRect(ToQRect(rect), ToQColor(cr));
}

const CMatchedFont& CPainterDC::PrepareText() {
    const CMatchedFont& font = MatchFont(GetCurrentFont()->GetLogFont());
    if (&font != m_pPainterFont) {
        m_painter.setFont(font.font);
        m_pPainterFont = &font;
    }
    if (GetTextColor() != m_crPen) {
        m_painter.setPen(ToQColor(GetTextColor()));
        m_crPen = GetTextColor();
    }
    return font;
}

void CPainterDC::DrawLine(int x, int y, const QStaticText& text, const CMatchedFont& font) {
    if (GetBkMode() == OPAQUE)
        m_painter.fillRect(QRect(x, y, Width(text), font.nCellHeight), ToQColor(GetBkColor()));
    m_painter.drawStaticText(QPoint(x, y + font.nAscent - font.nFaceAscent), text);
}

int CPainterDC::DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) {
    const CMatchedFont& font = PrepareText();
    QVarLengthArray<QStringView, 4> lines;
    if (nFormat & DT_SINGLELINE)
        lines.append(QStringView(str));
    else
        lines = SplitLines(str);

    qsizetype nLines = lines.size();
    if (nFormat & DT_EDITCONTROL) {
        const int nFit = font.nCellHeight > 0 ? rect.Height() / font.nCellHeight : 0;
        nLines = std::min<qsizetype>(nLines, std::max(nFit, 0));
    }
    QVarLengthArray<const QStaticText*, 4> layouts;
    bool bOverflow = static_cast<int>(nLines) * font.nCellHeight > rect.Height();
    for (qsizetype i = 0; i < nLines; ++i) {
        layouts.append(&font.Layout(lines[i].toString()));
        bOverflow = bOverflow || Width(*layouts.back()) > rect.Width();
    }
    // Setting a clip costs more than the check whether one is needed.
    const bool bSetClip = (nFormat & DT_NOCLIP) == 0 && bOverflow;
    if (bSetClip) {
        m_painter.save();
        m_painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    }
    int y = rect.top;
    for (qsizetype i = 0; i < nLines; ++i) {
        DrawLine(rect.left, y, *layouts[i], font);
        y += font.nCellHeight;
    }
    if (bSetClip)
        m_painter.restore(); // puts back the font and pen of save(), which are still current
    return y - rect.top;
}

void CPainterDC::DoTextOut(int x, int y, const QString& str) {
    const CMatchedFont& font = PrepareText();
    DrawLine(x, y, font.Layout(str), font);
}

void CPainterDC::DoInvertRect(const CRect& rect) {
    // Only the raster engine (windows, images) reads back what it shows. Printers and PDF do
    // not (the PDF engine draws the inverting fill as plain white): pages with an inversion
    // are painted as an image first.
    const QPaintEngine* pEngine = m_painter.paintEngine();
    if (pEngine == nullptr || pEngine->type() != QPaintEngine::Raster)
        return;
    const QPainter::CompositionMode old = m_painter.compositionMode();
    m_painter.setCompositionMode(QPainter::CompositionMode_Difference); // white minus the pixel
    m_painter.fillRect(ToQRect(rect), Qt::white);
    m_painter.setCompositionMode(old);
}
