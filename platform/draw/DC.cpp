// The drawing state shared by every draw surface.
#include "platform/draw/DC.h"

#include <utility>

// Keeps the colours, background mode and font that drawing uses, and passes the drawing itself to
// the virtual Do... primitives of a concrete surface. Empty rectangles are dropped here, before a
// fill or inversion reaches the surface.
bool CFont::CreateFontIndirect(const LOGFONT* pLogFont) {
    if (pLogFont == nullptr)
        return false;
    m_lf = *pLogFont;
    m_bCreated = true;
    return true;
}

CFont* CFont::GetStockFont() {
    // Built once, on the first call, and shared by all surfaces; being static, it outlives the
    // selection.
    static CFont* pStock = [] {
        static CFont font;
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        font.CreateFontIndirect(&lf);
        return &font;
    }();
    return pStock;
}

COLORREF CDC::SetBkColor(COLORREF cr) {
    return std::exchange(m_crBk, cr);
}

COLORREF CDC::SetTextColor(COLORREF cr) {
    return std::exchange(m_crText, cr);
}

int CDC::SetBkMode(int nMode) {
    if (nMode != TRANSPARENT && nMode != OPAQUE)
        return 0;
    return std::exchange(m_nBkMode, nMode);
}

CFont* CDC::SelectObject(CFont* pFont) {
    if (pFont == nullptr || !pFont->IsCreated())
        return nullptr;
    // Only the pointer is kept, so the font must live as long as it is selected.
    return std::exchange(m_pFont, pFont);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF cr) {
    // The background colour changes even when the rectangle is empty and nothing is filled.
    m_crBk = cr;
    if (!rect.IsRectEmpty())
        DoFillRect(rect, cr);
}

int CDC::DrawText(const QString& str, const CRect& rect, unsigned nFormat) {
    return DoDrawText(str, rect, nFormat);
}

int CDC::FillText(const CRect& rect, COLORREF crFill, const QString& str, unsigned nFormat) {
    // Stored here because DoFillText goes straight to DoFillRect, bypassing FillSolidRect.
    m_crBk = crFill;
    return DoFillText(rect, crFill, str, nFormat);
}

int CDC::DoFillText(const CRect& rect, COLORREF crFill, const QString& str, unsigned nFormat) {
    // An empty box skips only the fill; the text is still passed on, as DT_NOCLIP may let it show.
    if (!rect.IsRectEmpty())
        DoFillRect(rect, crFill);
    return DoDrawText(str, rect, nFormat);
}

bool CDC::TextOut(int x, int y, const QString& str) {
    DoTextOut(x, y, str);
    return true;
}

void CDC::InvertRect(const CRect& rect) {
    if (!rect.IsRectEmpty())
        DoInvertRect(rect);
}
