// CZelEditView: the song view's window. It owns the two scroll bars along its right and
// bottom edges (the rest is the client area), its view core (CSongViewCore, whose host hooks
// a small adapter answers from this window) and its editing core (CSongEditor, on that view
// core); it turns paint events into OnDraw, document changes into repaints, Qt's keys and the
// pointer into the editing core, wheel and scroll-bar events into the view core's handlers,
// and a left double-click into the event dialog. Everything else lives in the two cores.
// Drawing outside painting goes through a CClientDC on this window, which turns it into a
// repaint.
#pragma once

#include "edit/SongEditor.h"
#include "platform/CmdTarget.h"
#include "platform/Document.h"
#include "view/SongViewCore.h"

#include <QWidget>
#include <memory>

class CZelEditDoc;
class QScrollBar;

class CZelEditView : public QWidget, public CViewBase, public CCmdTarget {
    Q_OBJECT
public:
    // Joins pDoc's views; leaves them when destroyed if the document still exists.
    explicit CZelEditView(CZelEditDoc* pDoc, QWidget* pParent = nullptr);
    ~CZelEditView() override;

    CZelEditDoc* GetDocument() const;
    // The document changed: the scroll bars follow, the client area is repainted; with a
    // song's hint, the parts it left different alone.
    void OnUpdate(CViewBase* pSender) override;
    void OnHintedUpdate(CViewBase* pSender, const CUpdateHint& hint) override;
    // The grid at nPercent of its size (Core().SetZoom): the bars follow, the view repaints.
    void SetZoom(int nPercent);
    // The label column pinned to the left edge or scrolling with the grid; the view repaints.
    void SetPinLabels(bool bPin);
    // The view core this window hosts: OnDraw (the one painting routine), InvertSelection,
    // HitTest, UpdateScrollBars and the state m_lfNote, m_lfEvent, ScrollState().
    CSongViewCore& Core() { return m_core; }
    const CSongViewCore& Core() const { return m_core; }

    // Printing lays out the whole song on pages of its own (CZelPrintView), not this window's
    // picture.

    // The view's commands: the editing core's.
    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    // What the view does with a key-down (its virtual key code), a character (a UTF-16 code
    // unit) and a left double-click: the keys go to the editing core, the double-click and
    // Enter open the event dialog on the event at the cursor (the double-click's first click
    // has placed the cursor).
    virtual void OnKeyDown(unsigned nChar);
    virtual void OnChar(unsigned nChar);
    virtual void OnLButtonDblClk(CPoint point);
    // Whether Shift is held while the current input is handled.
    bool IsShiftDown() const;
    bool IsAltDown() const;

    // Between a press of the left button and its release (the editing core drags).
    bool IsDragging() const { return m_editing.IsDragging(); }

    QScrollBar* HorizontalBar() const { return m_pHorzBar; }
    QScrollBar* VerticalBar() const { return m_pVertBar; }
    // The drawing area: the window without the scroll bars, at (0, 0).
    CRect GetClientRect() const;

    // The scroll bars' records (SB_HORZ or SB_VERT), as the view core reads and writes them.
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si);
    SCROLLINFO GetViewScrollInfo(int nBar) const;
    // Pointer capture for a drag of the editing core: on, then off again.
    void SetViewCapture(bool bCapture);

Q_SIGNALS:
    // A command the view's input runs along its window's route (Space inserts an event,
    // Ctrl with the wheel zooms).
    void commandRequested(unsigned nID);

protected:
    // A tooltip over an event box says what the event is, in the event dialog's texts.
    bool event(QEvent* pEvent) override;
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

private:
    void LayOutBars();
    // Schedules a paint of the client area alone: the bars repaint only when their records
    // change.
    void InvalidateClient();
    // A part of it.
    void InvalidateClient(const CRect& rc);
    // A scroll bar's action (QAbstractSlider::SliderAction) as a scroll message.
    void OnBarAction(int nBar, int nAction);
    void OnBarReleased(int nBar);
    void Scroll(int nBar, int nSBCode, int nPos);

    // The view core with this window as its host: each hook is the window's.
    class CWindowCore final : public CSongViewCore {
    public:
        explicit CWindowCore(CZelEditView& view) : m_view(view) {}
        CZelEditDoc* GetViewDocument() const override { return m_view.GetDocument(); }
        CRect GetViewClientRect() const override { return m_view.GetClientRect(); }
        void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override {
            m_view.SetViewScrollInfo(nBar, si);
        }
        SCROLLINFO GetViewScrollInfo(int nBar) const override {
            return m_view.GetViewScrollInfo(nBar);
        }
        CViewBase* GetViewBase() override { return &m_view; }
        std::unique_ptr<CDC> GetViewDC() override;
        void InvalidateView() override { m_view.InvalidateClient(); }
        void InvalidateViewRect(const CRect& rc) override { m_view.InvalidateClient(rc); }
        void SetViewCapture(bool bCapture) override { m_view.SetViewCapture(bCapture); }
        bool IsShiftDown() const override { return m_view.IsShiftDown(); }
        bool IsAltDown() const override { return m_view.IsAltDown(); }
        void ShowStatusText(const QString& strText) override;
        // The command route of the editing core (Space inserts an event).
        void RunCommand(unsigned nID) override { Q_EMIT m_view.commandRequested(nID); }

    protected:
        // The bars are set where the song or the view changes (OnUpdate, resizing, scrolling).
        bool ScrollBarsFollowPaint() const override { return false; }

    private:
        CZelEditView& m_view;
    };

    QScrollBar* m_pHorzBar;
    QScrollBar* m_pVertBar;
    CWindowCore m_core{*this};
    CSongEditor m_editing{m_core};
    // The modifiers of the key event being handled; IsShiftDown answers from them.
    Qt::KeyboardModifiers m_keyModifiers;
    bool m_bInKeyEvent = false;
    // The modifiers of a pointer event while it is handled, in the same place.
    class CInputModifiers {
    public:
        CInputModifiers(CZelEditView& view, Qt::KeyboardModifiers modifiers)
            : m_view(view), m_bWas(view.m_bInKeyEvent), m_was(view.m_keyModifiers) {
            m_view.m_keyModifiers = modifiers;
            m_view.m_bInKeyEvent = true;
        }
        ~CInputModifiers() {
            m_view.m_keyModifiers = m_was;
            m_view.m_bInKeyEvent = m_bWas;
        }
        CInputModifiers(const CInputModifiers&) = delete;
        CInputModifiers& operator=(const CInputModifiers&) = delete;

    private:
        CZelEditView& m_view;
        bool m_bWas;
        Qt::KeyboardModifiers m_was;
    };
};
