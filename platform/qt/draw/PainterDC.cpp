// Drawing primitives of the draw surface on QPainter.
#include "platform/qt/draw/PainterDC.h"

#include "platform/qt/draw/CellImages.h"
#include "platform/qt/draw/FontMatch.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>
#include <QStringView>
#include <QTransform>
#include <QVarLengthArray>
#include <QtMath>

#include <cmath>
#include <cstring>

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

// Boxes larger than this (in device pixels) are not kept as pictures.
constexpr int kMaxCellPixels = 128 * 128;

// Draws the box of key with its top-left corner at (x, y) of image, as FillText draws it,
// through a surface of its own in the font given.
int DrawBox(QImage& image, const CCellKey& key, CFont* pFont, int x, int y) {
    QPainter painter(&image);
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHints(QPainter::RenderHints::fromInt(key.nHints), true);
    CPainterDC dc(painter);
    dc.SelectObject(pFont);
    dc.SetTextColor(key.crText);
    dc.SetBkMode(TRANSPARENT);
    const CRect box(x, y, x + key.nWidth, y + key.nHeight);
    dc.FillSolidRect(box, key.crFill);
    return dc.DrawText(key.strText, box, key.nFormat);
}

// Whether a pixel of a 32-bit image outside box is not the colour it was filled with.
bool TouchedOutside(const QImage& image, const QRect& box, QRgb surround) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool bBoxRow = y >= box.top() && y <= box.bottom();
        for (int x = 0; x < image.width(); ++x) {
            if (pLine[x] != surround && (!bBoxRow || x < box.left() || x > box.right()))
                return true;
        }
    }
    return false;
}

} // namespace

CPainterDC::CPainterDC(QPainter& painter) : m_painter(painter) {}

CRect CPainterDC::GetClipBox() const {
    QRect rc;
    if (m_painter.hasClipping())
        rc = m_painter.clipBoundingRect().toAlignedRect();
    else if (const QPaintDevice* pDevice = m_painter.device())
        rc = m_painter.deviceTransform().inverted().mapRect(
            QRect(0, 0, pDevice->width(), pDevice->height()));
    else
        return NO_CLIP;
    return CRect(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height());
}

void CPainterDC::DoFillRect(const CRect& rect, COLORREF cr) {
    m_painter.fillRect(ToQRect(rect), ToQColor(cr));
}

const CMatchedFont& CPainterDC::CurrentFont() {
    const LOGFONT& lf = GetCurrentFont()->GetLogFont();
    // Compared as bytes, as the faces are kept (FontMatch.cpp): a paint asks for every box.
    if (m_pFont == nullptr || std::memcmp(&lf, &m_lfFont, sizeof lf) != 0) {
        m_pFont = &MatchFont(lf);
        m_lfFont = lf;
    }
    return *m_pFont;
}

const CMatchedFont& CPainterDC::PrepareText() {
    const CMatchedFont& font = CurrentFont();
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
    // Copies (they share their data): the font forgets its layouts when it holds too many, so
    // a reference to one line's layout would not outlast the lookup of the next.
    QVarLengthArray<QStaticText, 4> layouts;
    bool bOverflow = static_cast<int>(nLines) * font.nCellHeight > rect.Height();
    for (qsizetype i = 0; i < nLines; ++i) {
        layouts.append(font.Layout(lines[i].toString()));
        bOverflow = bOverflow || Width(layouts.back()) > rect.Width();
    }
    // Setting a clip costs more than the check whether one is needed.
    const bool bSetClip = (nFormat & DT_NOCLIP) == 0 && bOverflow;
    if (bSetClip) {
        m_painter.save();
        m_painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    }
    int y = rect.top;
    for (qsizetype i = 0; i < nLines; ++i) {
        DrawLine(rect.left, y, layouts[i], font);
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

bool CPainterDC::CanUseCells(CCellKey& key) {
    if (m_nDeviceFormat < 0) {
        m_nDeviceFormat = QImage::Format_Invalid;
        const QPaintEngine* pEngine = m_painter.paintEngine();
        const QPaintDevice* pDevice =
            pEngine && pEngine->type() == QPaintEngine::Raster ? pEngine->paintDevice() : nullptr;
        if (pDevice && pDevice->devType() == QInternal::Image) {
            const QImage::Format format = static_cast<const QImage*>(pDevice)->format();
            if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                format == QImage::Format_ARGB32_Premultiplied)
                m_nDeviceFormat = format;
        }
    }
    if (m_nDeviceFormat == QImage::Format_Invalid)
        return false;
    if (m_painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_painter.opacity() != 1.0 || m_painter.backgroundMode() != Qt::TransparentMode)
        return false;
    const QTransform& m = m_painter.deviceTransform();
    if (m.type() > QTransform::TxScale)
        return false;
    const qreal s = m.m11();
    if (m.m22() != s || s < 1 || s > 8 || std::floor(s) != s || std::floor(m.dx()) != m.dx() ||
        std::floor(m.dy()) != m.dy())
        return false;
    key.nScale = static_cast<int>(s);
    key.nHints = m_painter.renderHints().toInt();
    key.format = static_cast<QImage::Format>(m_nDeviceFormat);
    return true;
}

CCellImage CPainterDC::MakeCell(const CCellKey& key) {
    const CMatchedFont& font = CurrentFont();
    // Where ink might reach: each line's laid-out box and the bounds its glyphs report, a
    // line's height around them to spare.
    QRect reach(0, 0, key.nWidth, key.nHeight);
    QVarLengthArray<QStringView, 4> lines;
    if (key.nFormat & DT_SINGLELINE)
        lines.append(QStringView(key.strText));
    else
        lines = SplitLines(key.strText);
    const QFontMetrics fm(font.font);
    int nTop = 0;
    for (const QStringView line : lines) {
        const QString str = line.toString();
        reach |= QRect(0, nTop, Width(font.Layout(str)), font.nCellHeight);
        reach |= fm.boundingRect(str).translated(0, nTop + font.nAscent);
        nTop += font.nCellHeight;
    }
    reach.adjust(-font.nCellHeight, -font.nCellHeight, font.nCellHeight, font.nCellHeight);

    // The box drawn on a black and on a white surround: a picture can stand for it only if it
    // changes no pixel outside the box on either.
    const int s = key.nScale;
    const QRect box(-reach.left() * s, -reach.top() * s, key.nWidth * s, key.nHeight * s);
    CCellImage cell;
    for (const QColor surround : {QColor(Qt::black), QColor(Qt::white)}) {
        QImage probe(reach.width() * s, reach.height() * s, key.format);
        probe.setDevicePixelRatio(s);
        probe.fill(surround);
        cell.nTextHeight = DrawBox(probe, key, GetCurrentFont(), -reach.left(), -reach.top());
        if (TouchedOutside(probe, box, surround.rgba()))
            return {};
        if (cell.image.isNull()) {
            cell.image = probe.copy(box);
            cell.image.setDevicePixelRatio(s);
        }
    }
    return cell;
}

int CPainterDC::DoFillText(const CRect& rect, COLORREF crFill, const QString& str,
                           unsigned nFormat) {
    CCellKey key;
    if (GetBkMode() != TRANSPARENT || rect.IsRectEmpty() || !CanUseCells(key) ||
        rect.Width() * rect.Height() * key.nScale * key.nScale > kMaxCellPixels)
        return CDC::DoFillText(rect, crFill, str, nFormat);
    key.strText = str;
    key.nFormat = nFormat;
    key.nWidth = rect.Width();
    key.nHeight = rect.Height();
    key.crFill = crFill;
    key.crText = GetTextColor();
    CCellImages& cells = CurrentFont().Cells();
    const CCellImage* pCell = cells.Find(key);
    if (pCell == nullptr)
        pCell = &cells.Add(key, MakeCell(key));
    if (pCell->image.isNull())
        return CDC::DoFillText(rect, crFill, str, nFormat);
    m_painter.drawImage(QPoint(rect.left, rect.top), pCell->image);
    return pCell->nTextHeight;
}
