// CChildFrame: the window of one song inside the main window, holding a dynamic splitter of
// up to 2 x 2 song views; its title marks the song while it is modified.
#pragma once

#include "platform/qt/shell/MDIFrame.h"

class CSplitterWnd;
class CZelEditDoc;
class CZelEditView;

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CChildFrame(CZelEditDoc* pDoc, CDocManager* pManager);

    CSplitterWnd* GetSplitter() const { return m_wndSplitter; }
    QWidget* GetActiveView() const override;
    CZelEditView* GetActiveZelView() const;
    CZelEditDoc* GetZelDocument() const;

    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    QWidget* OnCreateClient() override;

private:
    // Splits the window into four panes at its middle, or joins its panes into one again.
    void ToggleSplit();

    CSplitterWnd* m_wndSplitter = nullptr;
};
