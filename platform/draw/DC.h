// CDC: the abstract draw surface the view paints on, and CFont, a font made from a
// description. The surface keeps the drawing state (colours, background mode, selected
// font); a concrete surface turns the primitives into pixels (see PainterDC.h) or into
// something else, such as a repaint request.
#pragma once

#include "platform/draw/DrawTypes.h"

#include <QString>

// A font made from a description. Making it only checks and keeps the description; the
// surface finds the face when it draws with it.
class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont() = default;

    // Fails (and leaves the font unmade) for a missing description.
    bool CreateFontIndirect(const LOGFONT* pLogFont);
    void DeleteObject() { m_bCreated = false; }
    bool IsCreated() const { return m_bCreated; }
    const LOGFONT& GetLogFont() const { return m_lf; }

    // The font every surface starts with: the platform's fixed-pitch default.
    static CFont* GetStockFont();

private:
    LOGFONT m_lf;
    bool m_bCreated = false;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Each setter returns the previous value.
    COLORREF GetBkColor() const { return m_crBk; }
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF SetTextColor(COLORREF cr);
    int GetBkMode() const { return m_nBkMode; }
    // TRANSPARENT or OPAQUE; any other value is refused with 0.
    int SetBkMode(int nMode);

    // Selects a made font and returns the one it replaces; a null or unmade font is refused
    // with null and the current font stays.
    CFont* SelectObject(CFont* pFont);
    CFont* GetCurrentFont() const { return m_pFont; }

    // Fills with a colour, which becomes the background colour.
    void FillSolidRect(const CRect& rect, COLORREF cr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF cr) {
        FillSolidRect(CRect(x, y, x + cx, y + cy), cr);
    }
    // Text in the current font and text colour, top-left aligned in rect, lines split at
    // CR LF, CR or LF unless DT_SINGLELINE; clipped to rect unless DT_NOCLIP; with
    // DT_EDITCONTROL a last line that would show only in part is left out. In OPAQUE mode
    // each line's cells are filled with the background colour first. Returns the height of
    // the lines drawn.
    int DrawText(const QString& str, const CRect& rect, unsigned nFormat);
    // A box filled with crFill (which becomes the background colour), then str drawn in it:
    // FillSolidRect then DrawText, in one call, so that a surface may put down a box it has
    // drawn before in one step (see PainterDC.h). Returns what DrawText returns.
    int FillText(const CRect& rect, COLORREF crFill, const QString& str, unsigned nFormat);
    // One line of text with its top-left corner at (x, y), unclipped.
    bool TextOut(int x, int y, const QString& str);
    // Inverts the colour of every pixel of rect; twice restores the picture.
    void InvertRect(const CRect& rect);
    // The smallest rectangle holding every pixel drawing can change: a window's paint of the
    // parts that changed lets no more through. A surface without a clip answers NO_CLIP.
    virtual CRect GetClipBox() const { return NO_CLIP; }
    static constexpr CRect NO_CLIP{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

protected:
    virtual void DoFillRect(const CRect& rect, COLORREF cr) = 0;
    virtual int DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) = 0;
    virtual void DoTextOut(int x, int y, const QString& str) = 0;
    virtual void DoInvertRect(const CRect& rect) = 0;
    // The fill, then the text, through the two primitives above.
    virtual int DoFillText(const CRect& rect, COLORREF crFill, const QString& str,
                           unsigned nFormat);

private:
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nBkMode = OPAQUE;
    CFont* m_pFont = CFont::GetStockFont();
};
