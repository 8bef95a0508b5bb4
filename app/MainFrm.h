// CMainFrame: the main window: the song windows' area, menus 128 and 129, the accelerator
// table, the tool bar and the status bar.
#pragma once

#include "platform/qt/shell/MDIFrame.h"

class QStatusBar;
class QToolBar;

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    explicit CMainFrame(CDocManager* pManager);

    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;

protected:
    bool OnCreate() override;
};

// The 13 tool-bar button images side by side (resource 128).
QImage LoadToolBarImage();
