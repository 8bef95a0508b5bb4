// CZelEditView: the song view's window. It owns the two scroll bars along its right and
// bottom edges (the rest is the client area), turns paint events into OnDraw, document
// changes into repaints, and Qt's key, mouse, wheel and scroll-bar events into the handlers
// of CZelEditViewCore and of the layers above (CViewHandler); everything else lives in
// CZelEditViewCore. Drawing outside painting goes through a CClientDC on this window, which
// turns it into a repaint.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Document.h"
#include "view/ViewHandler.h"
#include "view/ZelEditViewCore.h"

#include <QWidget>
#include <memory>
#include <vector>

class CZelEditDoc;
class QPainter;
class QScrollBar;

class CZelEditView : public QWidget, public CViewBase, public CZelEditViewCore, public CCmdTarget {
    Q_OBJECT
public:
    // Joins pDoc's views; leaves them when destroyed if the document still exists.
    explicit CZelEditView(CZelEditDoc* pDoc, QWidget* pParent = nullptr);
    ~CZelEditView() override;

    CZelEditDoc* GetDocument() const;
    // The document changed: the scroll bars follow, the client area is repainted.
    void OnUpdate(CViewBase* pSender) override;
    // OnDraw (the one painting routine), InvertSelection, HitTest, UpdateScrollBars and the
    // state m_lfNote, m_lfEvent, m_nFirstCol, m_nFirstTrack, m_bDragging: CZelEditViewCore.

    // Direct printing: one page painted by OnDraw onto painter (opened on a printer or a PDF)
    // in its device pixels, from this view's client rectangle and scroll position.
    void OnPrint(QPainter& painter);
    void OnPreparePrinting() {}
    void OnBeginPrinting() {}
    void OnEndPrinting() {}

    // Adds behaviour from the layers above; handlers are asked in the order added.
    void AddHandler(std::unique_ptr<CViewHandler> pHandler);
    // The view's commands: its handlers' in turn.
    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    QScrollBar* HorizontalBar() const { return m_pHorzBar; }
    QScrollBar* VerticalBar() const { return m_pVertBar; }
    // The drawing area: the window without the scroll bars, at (0, 0).
    CRect GetClientRect() const;

    CZelEditDoc* GetViewDocument() const override { return GetDocument(); }
    CRect GetViewClientRect() const override { return GetClientRect(); }
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override;
    SCROLLINFO GetViewScrollInfo(int nBar) const override;
    CViewBase* GetViewBase() override { return this; }
    std::unique_ptr<CDC> GetViewDC() override;
    void InvalidateView() override;
    void SetViewCapture(bool bCapture) override;
    bool IsShiftDown() const override;
    void RunViewCommand(unsigned nID) override { OnCommand(nID); }

Q_SIGNALS:
    // The cursor, the selection or the song may have changed: after each input this view
    // handles, and whenever the document tells its views of a change. Commands' enabled
    // states follow it.
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // Tab is a key of the view, not a move of the focus.
    bool focusNextPrevChild(bool bNext) override;
    // Wheel turns over the scroll bars scroll the view as over the client area.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // The bars are set where the song or the view changes (OnUpdate, resizing, scrolling).
    bool ScrollBarsFollowPaint() const override { return false; }

private:
    void LayOutBars();
    // Schedules a paint of the client area alone: the bars repaint only when their records
    // change.
    void InvalidateClient();
    // A scroll bar's action (QAbstractSlider::SliderAction) as a scroll message.
    void OnBarAction(int nBar, int nAction);
    void OnBarReleased(int nBar);
    void Scroll(int nBar, int nSBCode, int nPos);
    // The view has handled an input event: the commands' states may follow.
    void InputHandled();

    QScrollBar* m_pHorzBar;
    QScrollBar* m_pVertBar;
    std::vector<std::unique_ptr<CViewHandler>> m_handlers;
    // The modifiers of the key event being handled; IsShiftDown answers from them.
    Qt::KeyboardModifiers m_keyModifiers;
    bool m_bInKeyEvent = false;
    // Inside the handling of an input event: the document's notices wait for its end.
    int m_nInputDepth = 0;
};
