// The editing host of a view without a window of its own.
#include "edit/EditingHost.h"

#include "view/SongViewCore.h"

// Forwards each request of the editing core to the wrapped view, which must outlive the host,
// since only a reference to it is held.
CZelEditDoc* CViewEditingHost::GetDocument() const {
    return m_view.GetViewDocument();
}

CRect CViewEditingHost::GetClientRect() const {
    return m_view.GetViewClientRect();
}

CScrollState& CViewEditingHost::GetScrollState() {
    return m_view.ScrollState();
}

CGridPoint CViewEditingHost::GridPointAt(CPoint point) const {
    return m_view.HitTest(point);
}

void CViewEditingHost::CapturePointer(bool bCapture) {
    m_view.SetViewCapture(bCapture);
}

void CViewEditingHost::InvertBand() {
    // Without a device context there is nothing to invert. The context is released on leaving the
    // if, after the band is drawn.
    if (const std::unique_ptr<CDC> pDC = m_view.GetViewDC())
        m_view.InvertSelection(pDC.get());
}

void CViewEditingHost::Repaint() {
    m_view.InvalidateView();
}

CViewBase* CViewEditingHost::GetViewBase() {
    return m_view.GetViewBase();
}
