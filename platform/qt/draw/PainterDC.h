// CPainterDC: the draw surface on a QPainter, so one painting routine serves a window, an
// image and a printer page. On a window or an image it puts down the boxes of FillText from
// pictures kept per font (CellImages.h): a paint of the view is thousands of such boxes, the
// same few again and again. Printers and PDF get the fill and the text, so that text stays
// text there.
#pragma once

#include "platform/draw/DC.h"

#include <QColor>

class QPainter;
class QStaticText;
struct CCellImage;
struct CCellKey;
struct CMatchedFont;

inline QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

class CPainterDC : public CDC {
public:
    // Paints through painter, which must stay open while the surface is used. Starts with a
    // white background, black text, OPAQUE mode and the stock font.
    explicit CPainterDC(QPainter& painter);
    // The painter's clip, or its device where it has none.
    CRect GetClipBox() const override;

protected:
    void DoFillRect(const CRect& rect, COLORREF cr) override;
    int DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) override;
    void DoTextOut(int x, int y, const QString& str) override;
    void DoInvertRect(const CRect& rect) override;
    int DoFillText(const CRect& rect, COLORREF crFill, const QString& str,
                   unsigned nFormat) override;

private:
    // The face of the current font, looked up again only when its description changed.
    const CMatchedFont& CurrentFont();
    // Puts the current font and text colour on the painter when they changed.
    const CMatchedFont& PrepareText();
    // Whether a picture of a box can stand for drawing it on the painter as it is now: a
    // raster device of a 32-bit format, at a whole scale and whole pixel offsets, nothing
    // blended. Sets the key's scale, hints and format.
    bool CanUseCells(CCellKey& key);
    // The picture of the box the key describes, in the current font, or a null image where
    // its ink reaches out of the box.
    CCellImage MakeCell(const CCellKey& key);
    // One line with its top-left corner at (x, y): the cell filled in OPAQUE mode, the text.
    void DrawLine(int x, int y, const QStaticText& text, const CMatchedFont& font);

    QPainter& m_painter;
    const CMatchedFont* m_pFont = nullptr;
    LOGFONT m_lfFont; // the description m_pFont was found for
    const CMatchedFont* m_pPainterFont = nullptr;
    int m_nDeviceFormat = -1;      // the device's image format: 0 none usable, -1 not read yet
    COLORREF m_crPen = 0xFFFFFFFF; // none yet
};
