// CMainFrame: the main window: the song windows' area, menus 128 and 129, the accelerator
// table, the tool bar and the status bar; and the manager of the song documents it shows.
#pragma once

#include "platform/qt/shell/MDIFrame.h"

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class QToolBar;

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    explicit CMainFrame(CDocManager* pManager);
    // The song windows close after this part of the window has gone: the readout stops
    // following them first.
    ~CMainFrame() override;

    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    // The pane left of the lock keys that says where the active song's cursor stands.
    QLabel* m_wndReadout = nullptr;

protected:
    bool OnCreate() override;
    // A song window (CChildFrame) on the song.
    CMDIChildWnd* OnCreateChildFrame(CDocument* pDocument) override;
    // View > Pin Track Names, for every song window.
    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

private:
    // The readout and the message pane follow the active song's cursor: its place, and the
    // event it stands on.
    void UpdateReadout();
    std::vector<QMetaObject::Connection> m_readoutLinks;
    QSet<QString> m_readoutShapes; // the readout's texts measured, their digits as 0
};

// The manager of song documents (the template IDR_ZELEDITTYPE), each made by createDocument
// (a CZelEditDoc or a subclass of it) and shown in song windows: the editor's and the one of
// zeltool edit.
std::unique_ptr<CDocManager> MakeSongDocManager(CMultiDocTemplate::DocumentFactory createDocument);

// The 13 tool-bar button images side by side (resource 128), and the same at twice the size.
QImage LoadToolBarImage();
QImage LoadToolBarImage2x();
