// Drawing outside painting as repaint requests.
#include "platform/qt/draw/ClientDC.h"

#include <QWidget>

CClientDC::CClientDC(QWidget* pWnd) : m_pWnd(pWnd) {}

void CClientDC::Invalidate(const CRect& rect) {
    // update() only queues a repaint for the event loop; without a window the request is dropped.
    if (m_pWnd)
        m_pWnd->update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void CClientDC::DoFillRect(const CRect& rect, COLORREF) {
    Invalidate(rect);
}

int CClientDC::DoDrawText(const QString&, const CRect& rect, unsigned nFormat) {
    // Unclipped text may reach anywhere.
    if (nFormat & DT_NOCLIP) {
        if (m_pWnd)
            m_pWnd->update();
    } else {
        Invalidate(rect);
    }
    // No text is laid out here, so the box's height stands in for a measured one.
    return rect.Height();
}

// The text's extent is not known here, so the whole window is repainted.
void CClientDC::DoTextOut(int, int, const QString&) {
    if (m_pWnd)
        m_pWnd->update();
}

void CClientDC::DoInvertRect(const CRect& rect) {
    Invalidate(rect);
}
