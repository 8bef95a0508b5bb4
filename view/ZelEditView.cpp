// The song view's window: scroll bars, paint events, printing.
#include "view/ZelEditView.h"

#include "model/document/ZelEditDoc.h"
#include "platform/qt/draw/ClientDC.h"
#include "platform/qt/draw/PainterDC.h"
#include "platform/qt/draw/ScrollBar.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

CZelEditView::CZelEditView(CZelEditDoc* pDoc, QWidget* pParent)
    : QWidget(pParent), m_pHorzBar(new QScrollBar(Qt::Horizontal, this)),
      m_pVertBar(new QScrollBar(Qt::Vertical, this)) {
    // Paints every pixel of the client area itself, starting with the window background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (pDoc)
        pDoc->AddView(this);
    LayOutBars();
}

CZelEditView::~CZelEditView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CZelEditDoc* CZelEditView::GetDocument() const {
    return static_cast<CZelEditDoc*>(m_pDocument);
}

void CZelEditView::OnUpdate(CViewBase*) {
    update();
}

CRect CZelEditView::GetClientRect() const {
    return CRect(0, 0, std::max(width() - m_pVertBar->width(), 0),
                 std::max(height() - m_pHorzBar->height(), 0));
}

void CZelEditView::LayOutBars() {
    const int nBarWidth = m_pVertBar->sizeHint().width();
    const int nBarHeight = m_pHorzBar->sizeHint().height();
    const int nClientWidth = std::max(width() - nBarWidth, 0);
    const int nClientHeight = std::max(height() - nBarHeight, 0);
    m_pVertBar->setGeometry(nClientWidth, 0, nBarWidth, nClientHeight);
    m_pHorzBar->setGeometry(0, nClientHeight, nClientWidth, nBarHeight);
}

void CZelEditView::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    LayOutBars();
}

void CZelEditView::paintEvent(QPaintEvent* pEvent) {
    const CRect rc = GetClientRect();
    const QRect rcClient(0, 0, rc.Width(), rc.Height());
    QPainter painter(this);
    // The square between the two bars belongs to the window's frame.
    const QRect rcCorner(rcClient.right() + 1, rcClient.bottom() + 1, width() - rcClient.width(),
                         height() - rcClient.height());
    if (pEvent->rect().intersects(rcCorner))
        painter.fillRect(rcCorner, palette().window());
    painter.setClipRect(rcClient);
    painter.fillRect(pEvent->rect() & rcClient, ToQColor(VIEW_WINDOW_COLOR));
    CPainterDC dc(painter);
    OnDraw(&dc);
}

void CZelEditView::SetViewScrollInfo(int nBar, const SCROLLINFO& si) {
    SetScrollInfo(nBar == SB_VERT ? *m_pVertBar : *m_pHorzBar, si);
}

SCROLLINFO CZelEditView::GetViewScrollInfo(int nBar) const {
    return GetScrollInfo(nBar == SB_VERT ? *m_pVertBar : *m_pHorzBar);
}

std::unique_ptr<CDC> CZelEditView::GetViewDC() {
    return std::make_unique<CClientDC>(this);
}

void CZelEditView::InvalidateView() {
    update();
}

void CZelEditView::SetViewCapture(bool bCapture) {
    // Qt gives a pressed button's moves and release to the pressed widget anyway; the grab
    // keeps them here also when the press came by another way.
    if (bCapture)
        grabMouse();
    else if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

bool CZelEditView::IsShiftDown() const {
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

void CZelEditView::AddHandler(std::unique_ptr<CViewHandler> pHandler) {
    m_handlers.push_back(std::move(pHandler));
}

bool CZelEditView::OnCommand(unsigned nID) {
    for (const auto& pHandler : m_handlers)
        if (pHandler->OnCommand(nID))
            return true;
    return false;
}

bool CZelEditView::OnUpdateCommand(CCmdUI& cmdUI) {
    for (const auto& pHandler : m_handlers)
        if (pHandler->OnUpdateCommand(cmdUI))
            return true;
    return false;
}

void CZelEditView::OnPrint(QPainter& painter) {
    const CRect rc = GetClientRect();
    if (rc.IsRectEmpty())
        return;
    QPaintEngine* pEngine = painter.paintEngine();
    if (pEngine && pEngine->type() == QPaintEngine::Raster) {
        CPainterDC dc(painter);
        OnDraw(&dc);
        return;
    }
    // Printers and PDF cannot invert what is already on the page (the PDF engine draws the
    // inverting fill as plain white), so the page is an image of the client area, painted
    // first, pixel for device pixel.
    QImage image(rc.Width(), rc.Height(), QImage::Format_RGB32);
    image.fill(ToQColor(VIEW_WINDOW_COLOR));
    {
        QPainter imagePainter(&image);
        CPainterDC dc(imagePainter);
        OnDraw(&dc);
    }
    painter.drawImage(QPoint(0, 0), image);
}
