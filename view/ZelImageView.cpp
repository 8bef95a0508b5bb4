// Painting the song view into an image.
#include "view/ZelImageView.h"

#include "platform/qt/draw/PainterDC.h"

#include <QPainter>

CZelImageView::CZelImageView(CZelEditDoc* pDoc, QSize size) : m_pDoc(pDoc), m_size(size) {}

QImage CZelImageView::Render() {
    QImage image(m_size, QImage::Format_RGB32);
    Render(image);
    return image;
}

void CZelImageView::Render(QImage& image) {
    QPainter painter(&image);
    // A new QImage starts with uninitialised pixels, so this fill has to come before OnDraw. It
    // covers m_size only; a larger image keeps its pixels beyond that.
    painter.fillRect(QRect(QPoint(0, 0), m_size), ToQColor(VIEW_WINDOW_COLOR));
    CPainterDC dc(painter);
    OnDraw(&dc);
}

SCROLLINFO CZelImageView::ScrollRecord(int nBar) const {
    return m_bars[nBar == SB_VERT ? 1 : 0].Get();
}

CRect CZelImageView::GetViewClientRect() const {
    return CRect(0, 0, m_size.width(), m_size.height());
}

void CZelImageView::SetViewScrollInfo(int nBar, const SCROLLINFO& si) {
    // Painting ends up here, because ScrollBarsFollowPaint keeps its default of true.
    m_bars[nBar == SB_VERT ? 1 : 0].Set(si);
}
