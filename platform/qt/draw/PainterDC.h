// CPainterDC: the draw surface on a QPainter, so one painting routine serves a window, an
// image and a printer page.
#pragma once

#include "platform/draw/DC.h"

#include <QColor>

class QPainter;
class QStaticText;
struct CMatchedFont;

inline QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

class CPainterDC : public CDC {
public:
    // Paints through painter, which must stay open while the surface is used. Starts with a
    // white background, black text, OPAQUE mode and the stock font.
    explicit CPainterDC(QPainter& painter);

protected:
    void DoFillRect(const CRect& rect, COLORREF cr) override;
    int DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) override;
    void DoTextOut(int x, int y, const QString& str) override;
    void DoInvertRect(const CRect& rect) override;

private:
    // Puts the current font and text colour on the painter when they changed.
    const CMatchedFont& PrepareText();
    // One line with its top-left corner at (x, y): the cell filled in OPAQUE mode, the text.
    void DrawLine(int x, int y, const QStaticText& text, const CMatchedFont& font);

    QPainter& m_painter;
    const CMatchedFont* m_pPainterFont = nullptr;
    COLORREF m_crPen = 0xFFFFFFFF; // none yet
};
