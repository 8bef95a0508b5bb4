// The song view's window: scroll bars, paint events, input events.
#include "widgets/ZelEditView.h"

#include "dialogs/DialogCommands.h"
#include "document/ZelEditDoc.h"
#include "platform/VirtualKeys.h"
#include "platform/qt/draw/ClientDC.h"
#include "platform/qt/draw/PainterDC.h"
#include "platform/qt/draw/ScrollBar.h"
#include "platform/qt/keys/KeyTranslation.h"
#include "resources/ResourceIds.h"
#include "view/StatusReadout.h"
#include "widgets/ZelViewAccessible.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

CPoint ClientPoint(const QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    return CPoint(pt.x(), pt.y());
}

// The buttons and keys a wheel turn found held, as MK_ flags.
unsigned WheelFlags(const QWheelEvent* pEvent) {
    const Qt::MouseButtons buttons = pEvent->buttons();
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    unsigned nFlags = 0;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    if (buttons & Qt::XButton1)
        nFlags |= MK_XBUTTON1;
    if (buttons & Qt::XButton2)
        nFlags |= MK_XBUTTON2;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    return nFlags;
}

// The vertical wheel's turn: 120 a notch, positive away from the user. Some systems report
// it sideways while Alt is held.
short WheelDelta(const QWheelEvent* pEvent) {
    int nDelta = pEvent->angleDelta().y();
    if (nDelta == 0 && (pEvent->modifiers() & Qt::AltModifier))
        nDelta = pEvent->angleDelta().x();
    return static_cast<short>(std::clamp<int>(nDelta, std::numeric_limits<short>::min(),
                                              std::numeric_limits<short>::max()));
}

} // namespace

CZelEditView::CZelEditView(CZelEditDoc* pDoc, QWidget* pParent)
    : QWidget(pParent), m_pHorzBar(new CScrollBar(Qt::Horizontal, this)),
      m_pVertBar(new CScrollBar(Qt::Vertical, this)) {
    // Paints every pixel of the client area itself, starting with the window background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The bars scroll the view through its scroll messages; the view keeps the focus.
    for (const int nBar : {SB_HORZ, SB_VERT}) {
        QScrollBar* bar = nBar == SB_VERT ? m_pVertBar : m_pHorzBar;
        bar->setFocusPolicy(Qt::NoFocus);
        // A bar that fills its own background is opaque to Qt: a bar that changes does not
        // make the view paint the strip under it (all outside the client area) in a paint of
        // its own.
        bar->setAutoFillBackground(true);
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, nBar](int nAction) { OnBarAction(nBar, nAction); });
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, nBar]() { OnBarReleased(nBar); });
    }
    if (pDoc) {
        pDoc->AddView(this);
        // Screen readers follow the cursor of the view that has the focus.
        connect(pDoc, &CZelEditDoc::stateAnnounced, this,
                [this] { AnnounceCursorToScreenReaders(this); });
    }
    InstallZelViewAccessibility();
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
    m_core.UpdateScrollBars();
    InvalidateClient();
}

void CZelEditView::OnHintedUpdate(CViewBase* pSender, const CUpdateHint& hint) {
    const auto* pSong = dynamic_cast<const CSongUpdateHint*>(&hint);
    if (pSong == nullptr) {
        OnUpdate(pSender);
        return;
    }
    m_core.UpdateScrollBars();
    m_core.InvalidateChange(pSong->m_change);
}

void CZelEditView::SetPinLabels(bool bPin) {
    if (bPin == m_core.PinLabels())
        return;
    m_core.SetPinLabels(bPin);
    OnUpdate(nullptr);
}

void CZelEditView::SetZoom(int nPercent) {
    if (std::clamp(nPercent, ZOOM_MIN, ZOOM_MAX) == m_core.Zoom())
        return;
    m_core.SetZoom(nPercent);
    OnUpdate(nullptr);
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
    m_core.UpdateScrollBars();
}

void CZelEditView::InvalidateClient() {
    const CRect rc = GetClientRect();
    update(0, 0, rc.Width(), rc.Height());
}

void CZelEditView::InvalidateClient(const CRect& rc) {
    const CRect r = rc.Intersect(GetClientRect());
    if (!r.IsRectEmpty())
        update(r.left, r.top, r.Width(), r.Height());
}

bool CZelEditView::event(QEvent* pEvent) {
    if (pEvent->type() != QEvent::ToolTip)
        return QWidget::event(pEvent);
    const auto* help = static_cast<QHelpEvent*>(pEvent);
    const CZelEditDoc* pDoc = GetDocument();
    const QString strTip =
        pDoc ? EventTipAt(*pDoc, m_core.Geometry(), CPoint(help->pos().x(), help->pos().y()))
             : QString();
    if (strTip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), strTip, this);
    return true;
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
    // The parts asked for alone, each filled on its own: a fill of their bounding box would
    // cover what lies between them, and the raster engine splits a large fill across its
    // threads.
    const QRegion region = pEvent->region() & rcClient;
    painter.setClipRegion(region);
    for (const QRect& rcPart : region)
        painter.fillRect(rcPart, ToQColor(VIEW_WINDOW_COLOR));
    CPainterDC dc(painter);
    m_core.OnDraw(&dc);
}

void CZelEditView::SetViewScrollInfo(int nBar, const SCROLLINFO& si) {
    SetScrollInfo(nBar == SB_VERT ? *m_pVertBar : *m_pHorzBar, si);
}

SCROLLINFO CZelEditView::GetViewScrollInfo(int nBar) const {
    return GetScrollInfo(nBar == SB_VERT ? *m_pVertBar : *m_pHorzBar);
}

std::unique_ptr<CDC> CZelEditView::CWindowCore::GetViewDC() {
    return std::make_unique<CClientDC>(&m_view);
}

void CZelEditView::SetViewCapture(bool bCapture) {
    // Qt gives a pressed button's moves and release to the pressed widget anyway, also outside
    // the window; the grab keeps them here when the press came by another way. A platform
    // without a pointer (offscreen) has nothing to capture.
    if (bCapture) {
        const QString platform = QGuiApplication::platformName();
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) &&
            platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            grabMouse();
    } else if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
}

bool CZelEditView::IsShiftDown() const {
    // The state that came with the key being handled: a key from a script or a test comes
    // with its own modifiers, which the application's idea of the keyboard does not follow.
    const Qt::KeyboardModifiers modifiers =
        m_bInKeyEvent ? m_keyModifiers : QGuiApplication::keyboardModifiers();
    return (modifiers & Qt::ShiftModifier) != 0;
}

void CZelEditView::CWindowCore::ShowStatusText(const QString& strText) {
    // The main window's status bar, for a while.
    if (auto* pFrame = qobject_cast<QMainWindow*>(m_view.window()))
        pFrame->statusBar()->showMessage(strText, 10000);
}

bool CZelEditView::IsAltDown() const {
    // A press of the pointer comes with its own modifiers, as a key does.
    const Qt::KeyboardModifiers modifiers =
        m_bInKeyEvent ? m_keyModifiers : QGuiApplication::keyboardModifiers();
    return (modifiers & Qt::AltModifier) != 0;
}

// ---------------------------------------------------------------------------------------
// Input

void CZelEditView::keyPressEvent(QKeyEvent* pEvent) {
    const unsigned nVirtKey = VirtualKeyOf(pEvent->key(), pEvent->modifiers());
    const QString strChars = CharactersOf(pEvent->key(), pEvent->modifiers(), pEvent->text());
    if (nVirtKey == 0 && strChars.isEmpty()) {
        // Alt combinations belong to the menus.
        QWidget::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    // A handler may run a command that takes long (a dialog) or ends with this window.
    const QPointer<CZelEditView> self(this);
    m_keyModifiers = pEvent->modifiers();
    m_bInKeyEvent = true;
    const auto handleKey = [this, &self, nVirtKey, &strChars]() {
        // The key-down first, then each character the key produces.
        if (nVirtKey != 0)
            OnKeyDown(nVirtKey);
        for (const QChar ch : strChars) {
            if (!self)
                break;
            OnChar(ch.unicode());
        }
    };
    // One key press is one step of the song's history, its key-down and the characters it
    // types together: Space's key-down inserts an event through the dialog and its character
    // then collapses the selection, and redo is to give both back. A key that only moves (an
    // arrow) records nothing and needs no step of its own.
    if (CZelEditDoc* pDoc = GetDocument(); pDoc && nVirtKey != 0 && !strChars.isEmpty())
        pDoc->EditInOneStep(handleKey);
    else
        handleKey();
    if (!self)
        return;
    m_bInKeyEvent = false;
}

bool CZelEditView::focusNextPrevChild(bool) {
    return false;
}

void CZelEditView::mousePressEvent(QMouseEvent* pEvent) {
    setFocus(Qt::MouseFocusReason);
    pEvent->accept();
    if (pEvent->button() != Qt::LeftButton)
        return;
    const CInputModifiers modifiers(*this, pEvent->modifiers());
    m_editing.OnLButtonDown(ClientPoint(pEvent));
}

void CZelEditView::mouseMoveEvent(QMouseEvent* pEvent) {
    pEvent->accept();
    if (!m_editing.IsDragging())
        return;
    const CInputModifiers modifiers(*this, pEvent->modifiers());
    m_editing.OnMouseMove(ClientPoint(pEvent));
}

void CZelEditView::mouseReleaseEvent(QMouseEvent* pEvent) {
    pEvent->accept();
    if (pEvent->button() != Qt::LeftButton)
        return;
    const CInputModifiers modifiers(*this, pEvent->modifiers());
    m_editing.OnLButtonUp(ClientPoint(pEvent));
}

void CZelEditView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    // The second press of a double-click comes as this alone, not as a press.
    setFocus(Qt::MouseFocusReason);
    pEvent->accept();
    const CPoint point = ClientPoint(pEvent);
    if (pEvent->button() == Qt::LeftButton) {
        OnLButtonDblClk(point);
    } else if (pEvent->button() == Qt::RightButton) {
        m_editing.OnRButtonDblClk(point);
    }
}

void CZelEditView::wheelEvent(QWheelEvent* pEvent) {
    pEvent->accept();
    // A sideways turn (a tilting wheel, a touchpad swipe) is no turn of the wheel the view
    // scrolls by.
    const short zDelta = WheelDelta(pEvent);
    if (zDelta == 0)
        return;
    // Ctrl with the wheel zooms the song's window: a step a turn, away from the user larger.
    if (pEvent->modifiers() & Qt::ControlModifier) {
        Q_EMIT commandRequested(zDelta > 0 ? ID_VIEW_ZOOM_IN : ID_VIEW_ZOOM_OUT);
        return;
    }
    m_core.OnMouseWheel(WheelFlags(pEvent), zDelta);
}

bool CZelEditView::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pHorzBar || pWatched == m_pVertBar) {
        if (pEvent->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(pEvent));
            return true;
        }
        if (pEvent->type() == QEvent::MouseButtonPress ||
            pEvent->type() == QEvent::MouseButtonDblClick)
            setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CZelEditView::OnBarAction(int nBar, int nAction) {
    const QScrollBar* bar = nBar == SB_VERT ? m_pVertBar : m_pHorzBar;
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        Scroll(nBar, SB_LINEUP, 0);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        Scroll(nBar, SB_LINEDOWN, 0);
        break;
    case QAbstractSlider::SliderPageStepSub:
        Scroll(nBar, SB_PAGEUP, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Scroll(nBar, SB_PAGEDOWN, 0);
        break;
    case QAbstractSlider::SliderToMinimum:
        Scroll(nBar, SB_TOP, 0);
        break;
    case QAbstractSlider::SliderToMaximum:
        Scroll(nBar, SB_BOTTOM, 0);
        break;
    case QAbstractSlider::SliderMove:
        Scroll(nBar, SB_THUMBTRACK, bar->sliderPosition());
        break;
    default:
        break;
    }
}

void CZelEditView::OnBarReleased(int nBar) {
    const QScrollBar* bar = nBar == SB_VERT ? m_pVertBar : m_pHorzBar;
    Scroll(nBar, SB_THUMBPOSITION, bar->sliderPosition());
    Scroll(nBar, SB_ENDSCROLL, 0);
}

void CZelEditView::Scroll(int nBar, int nSBCode, int nPos) {
    // The handler writes the bar's record; Qt then keeps that position, not its own.
    if (nBar == SB_VERT)
        m_core.OnVScroll(nSBCode, nPos);
    else
        m_core.OnHScroll(nSBCode, nPos);
}

bool CZelEditView::OnCommand(unsigned nID) {
    return m_editing.OnCommand(nID);
}

bool CZelEditView::OnUpdateCommand(CCmdUI& cmdUI) {
    return m_editing.OnUpdateCommand(cmdUI);
}

void CZelEditView::OnKeyDown(unsigned nChar) {
    // Enter edits the event at the cursor, as a double-click does; on a note it does nothing.
    if (CZelEditDoc* pDoc = GetDocument();
        nChar == VK_RETURN && pDoc && EditEventAtCursor(*pDoc, this))
        return;
    m_editing.OnKeyDown(nChar);
}

void CZelEditView::OnChar(unsigned nChar) {
    m_editing.OnChar(nChar);
}

void CZelEditView::OnLButtonDblClk(CPoint) {
    if (CZelEditDoc* pDoc = GetDocument())
        EditEventAtCursor(*pDoc, this);
}
