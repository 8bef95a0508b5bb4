// CClientDC: a draw surface for a window outside painting. Qt draws a window only while it
// paints, so each primitive here asks the window to repaint the area it touches; that paint
// redraws the whole picture from the current state, which is what the drawing outside
// painting (erase the caret, change the cursor, draw it again) would have left.
#pragma once

#include "platform/draw/DC.h"

class QWidget;

class CClientDC : public CDC {
public:
    explicit CClientDC(QWidget* pWnd);

protected:
    void DoFillRect(const CRect& rect, COLORREF cr) override;
    int DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) override;
    void DoTextOut(int x, int y, const QString& str) override;
    void DoInvertRect(const CRect& rect) override;

private:
    void Invalidate(const CRect& rect);
    QWidget* m_pWnd;
};
