// CEditingHost: what the editing core needs of the view it edits in, and all it may ask of
// it: the document and the client area, the scroll state, the grid point under the pointer
// and the pointer's capture, the caret and selection band drawn at once, a repaint, the Shift
// key, and the window's command route (Space inserts an event through it). The song window's view
// is one host, a test's windowless view another; CViewEditingHost serves a view without a window of
// its own.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "view/ViewGeometry.h"

#include <functional>

class CScrollState;
class CViewBase;
class CZelEditDoc;
class CSongViewCore;

class CEditingHost {
public:
    virtual CZelEditDoc* GetDocument() const = 0;
    // The drawing area, at (0, 0).
    virtual CRect GetClientRect() const = 0;
    virtual CScrollState& GetScrollState() = 0;
    // The track and grid column under a point of the client area.
    virtual CGridPoint GridPointAt(CPoint point) const = 0;
    // Pointer capture for a drag: on, then off again. Nothing where no pointer is.
    virtual void CapturePointer(bool bCapture) = 0;
    // Inverts the caret or the selection band on the screen now; twice restores. Nothing
    // where nothing is on a screen.
    virtual void InvertBand() = 0;
    // The whole client area is to be painted again.
    virtual void Repaint() = 0;
    // This view as its document knows it (the sender of UpdateAllViews), or null.
    virtual CViewBase* GetViewBase() = 0;
    // Whether Shift is held while the current input is handled.
    virtual bool IsShiftDown() const = 0;
    // Runs a command along the window's route, as its menu item would.
    virtual void RunCommand(unsigned nID) = 0;

protected:
    ~CEditingHost() = default;
};

// The host of a view without a window of its own (an image, a benchmark): Shift as set here,
// commands to the given function (none by default).
class CViewEditingHost final : public CEditingHost {
public:
    explicit CViewEditingHost(CSongViewCore& view) : m_view(view) {}

    CZelEditDoc* GetDocument() const override;
    CRect GetClientRect() const override;
    CScrollState& GetScrollState() override;
    CGridPoint GridPointAt(CPoint point) const override;
    void CapturePointer(bool bCapture) override;
    void InvertBand() override;
    void Repaint() override;
    CViewBase* GetViewBase() override;
    bool IsShiftDown() const override { return m_bShift; }
    void RunCommand(unsigned nID) override {
        if (m_runCommand)
            m_runCommand(nID);
    }

    bool m_bShift = false;
    std::function<void(unsigned)> m_runCommand;

private:
    CSongViewCore& m_view;
};
