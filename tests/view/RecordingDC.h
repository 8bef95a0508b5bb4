// A draw surface that records what is drawn, and a view on it with a fixed client area, for
// tests of what a paint draws without any pixels.
#pragma once

#include "platform/draw/DC.h"
#include "view/SongViewCore.h"

#include <QString>
#include <vector>

struct DrawCall {
    enum Kind { Fill, Text, TextAt, Invert } kind;
    CRect rect; // TextAt: the point as a zero-sized rectangle
    QString text;
    COLORREF color;  // fill colour, or text colour for text
    int bkMode;      // at the time of the call
    int fontHeight;  // of the selected font's description
    unsigned format; // DrawText's format
};

class CRecordingDC : public CDC {
public:
    std::vector<DrawCall> calls;
    // What the surface says of its clip (a window repainting a part of itself).
    CRect clip = NO_CLIP;
    CRect GetClipBox() const override { return clip; }

protected:
    void DoFillRect(const CRect& rect, COLORREF cr) override;
    int DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) override;
    void DoTextOut(int x, int y, const QString& str) override;
    void DoInvertRect(const CRect& rect) override;

private:
    DrawCall Make(DrawCall::Kind kind, const CRect& rect, const QString& text, COLORREF cr,
                  unsigned format) const;
};

class CTestView : public CSongViewCore {
public:
    CTestView(CZelEditDoc* pDoc, int nWidth, int nHeight)
        : m_pDoc(pDoc), m_rcClient(0, 0, nWidth, nHeight) {}
    SCROLLINFO m_si[2];

    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override { return m_rcClient; }
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override { m_si[nBar] = si; }
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return m_si[nBar]; }

private:
    CZelEditDoc* m_pDoc;
    CRect m_rcClient;
};
