// The windows of a multiple-document application: CMDIFrameWnd, the main window with its
// document area, commands, menus, accelerators, tool bar and status bar; CMDIChildWnd, the
// window of one document inside it.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/DocManager.h"
#include "platform/Document.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <map>
#include <utility>
#include <vector>

class CRecentFileList;
class QLabel;
class QMdiArea;
class QShortcut;
class QToolBar;

inline constexpr unsigned ID_SEPARATOR = 0;

// A document's title in a window title: "[*]" is where Qt shows the modified marker, so a
// title holding those characters itself has them doubled (Qt's escape).
QString TitleWithMarker(const QString& strTitle);
// A window's title as it shows: the marker "*" in place of "[*]" while the window is
// modified, nothing there otherwise.
QString ShownTitle(const QWidget* pWindow);

// Commands and whether each is enabled, as a document's announcement carries them.
using CCommandStates = std::vector<std::pair<unsigned, bool>>;

// The window of one document. The client (the views) comes from OnCreateClient. It tells the
// manager when the user closes it and when it is gone.
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget, public CDocFrame {
    Q_OBJECT
public:
    CMDIChildWnd(CDocument* pDocument, CDocManager* pManager);
    ~CMDIChildWnd() override;

    // Makes the client; false when it could not be made.
    bool Create();
    CDocument* GetDocument() const { return m_pDocument; }
    // The view that has (or last had) the focus.
    virtual QWidget* GetActiveView() const { return nullptr; }

    // Runs a command along the window's part of the route: the active view, the document,
    // the window itself. False when nothing on it handles nID.
    bool RouteCommand(unsigned nID);
    bool RouteUpdateCommand(CCmdUI& cmdUI);

    // Closes without asking about the document (it has been asked about, or is dropped).
    void CloseWithoutPrompt();
    // The window is being destroyed: it no longer counts as open.
    bool IsDestroying() const { return m_bDestroying; }

Q_SIGNALS:
    // The window's state that commands depend on changed in a way no signal carries (its
    // panes): the main window asks every command again.
    void viewStateChanged();
    // Commands whose enabled state the window's document announced (its selection, its
    // history), with the values the announcement carries.
    void commandsEnabled(const CCommandStates& states);
    // The window's modified marker came or went (setWindowModified).
    void modifiedShown();

protected:
    // Creates the widget shown in the window; false on failure.
    virtual QWidget* OnCreateClient() = 0;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

    CDocument* m_pDocument;
    CDocManager* m_pManager;

private:
    bool m_bNoPrompt = false;
    bool m_bDestroying = false;
};

// One entry of an accelerator table.
struct ACCEL {
    QKeySequence m_key;
    unsigned m_nCmd;
};

// The key a menu item shows beside its text. The action carries it as its shortcut only
// while one of its menus is open (where screen readers read it and the window's accelerator
// table does not answer), so that it never competes with the accelerators.
void SetMenuKey(QAction* pAction, const QKeySequence& key);
QKeySequence MenuKey(const QAction* pAction);

// The main window hosts the windows of its manager's documents while it lives, and they go
// before it does.
class CMDIFrameWnd : public QMainWindow, public CCmdTarget, public CDocFrameHost {
    Q_OBJECT
public:
    explicit CMDIFrameWnd(CDocManager* pManager);
    ~CMDIFrameWnd() override;

    CDocFrame* CreateFrame(CDocument* pDocument) override;
    void ActivateFrame(CDocFrame* pFrame) override;
    void CloseFrame(CDocFrame* pFrame) override;
    void SetFrameTitle(CDocFrame* pFrame, const QString& strTitle) override;

    // Creates the window's parts through OnCreate; false when it fails.
    bool LoadFrame(unsigned nIDResource);

    QMdiArea* GetMDIArea() const { return m_pMDIArea; }
    CDocManager* GetDocManager() const { return m_pManager; }
    // The current document window (the active one, or the last active while another window
    // such as a dialog has the focus); null when none is open.
    CMDIChildWnd* GetActiveChild() const;
    CDocument* GetActiveDocument() const;
    std::vector<CMDIChildWnd*> GetChildren() const;
    // Adds a new document window and activates it.
    void AddChild(CMDIChildWnd* pChild);
    void ActivateChild(CMDIChildWnd* pChild);

    // The application, last on the command route.
    void SetAppTarget(CCmdTarget* pTarget) { m_pAppTarget = pTarget; }

    // The command's one action, made on first use: text as the menu shows it, the prompt's
    // two parts as status tip and tool tip.
    QAction* GetCommand(unsigned nID);
    const std::map<unsigned, QAction*>& GetCommands() const { return m_commands; }
    // Runs a command from a menu, a button or a key: the active window's route, this window,
    // the application; only when the command is enabled.
    void OnCmdMsg(unsigned nID);
    // Refreshes enabled and check states of every command, and the lock-key indicators.
    void UpdateCommandUI();
    // Refreshes the enabled and check states of every command.
    void UpdateCommandStates();
    // How many times the commands' states were brought up to date: a run of
    // UpdateCommandStates or an announcement of a document applied (the keystroke benchmark
    // counts them).
    int CommandStateUpdates() const { return m_nCommandStateUpdates; }
    bool IsCommandEnabled(unsigned nID);

    // The accelerator table: keys of the whole window, each running its command (a key whose
    // command is disabled is used up and does nothing).
    void LoadAccelTable(const std::vector<ACCEL>& table);
    const std::vector<ACCEL>& GetAccelTable() const { return m_accelTable; }

    // The menu bars: one while no document window is open, one while one is active. The
    // window menu gets the list of open windows appended; the recent-file placeholder of a
    // file menu turns into the list of recent files.
    void SetMenus(const QList<QMenu*>& menusNoDoc, const QList<QMenu*>& menusDoc);
    void SetWindowMenu(QMenu* pMenu) { m_pWindowMenu = pMenu; }
    void SetRecentFileList(CRecentFileList* pList) { m_pRecentFileList = pList; }
    // The recent-file list changed: the file menus follow.
    void UpdateRecentFileMenus();
    // The menu bar shown: the resource id given with the menus (0 before SetMenus).
    unsigned GetMenuId() const { return m_nMenuId; }
    void SetMenuIds(unsigned nIdNoDoc, unsigned nIdDoc);
    QMenu* MakeMenu(const QString& strTitle, const std::vector<unsigned>& items);

    // A tool bar of buttons (ID_SEPARATOR between groups) with images cut from a strip of
    // equal squares, one per button in order; strip2x, when given, holds them at twice the
    // size for screens of twice the density (QIcon picks them there).
    QToolBar* CreateToolBar(const std::vector<unsigned>& buttons, const QImage& strip,
                            QSize sizeImage, const QImage& strip2x = {});
    QToolBar* GetToolBar() const { return m_pToolBar; }
    // The status bar: the message pane (the idle text) and the indicator panes.
    void CreateStatusBar(const std::vector<unsigned>& indicators);
    // The text shown in the message pane while nothing else is.
    QString GetIdleMessage() const;
    // Shows a text of the window's own in the message pane in place of the idle text; an
    // empty one gives the idle text back.
    void SetIdleText(const QString& strText);
    QLabel* GetMessagePane() const { return m_pIdleLabel; }
    // The indicator pane of a command id, or null.
    QLabel* GetIndicator(unsigned nID) const;

    // The window's caption: the application's title, and the active document's.
    void OnUpdateFrameTitle();

    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    // Makes the tool bar, status bar and the rest; false aborts the window.
    virtual bool OnCreate() { return true; }
    // Makes a window on the document, with its views, not yet shown; null on failure.
    virtual CMDIChildWnd* OnCreateChildFrame(CDocument* pDocument) {
        static_cast<void>(pDocument);
        return nullptr;
    }
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // The files dropped on the window are opened as documents.
    virtual void OnDropFiles(const QStringList& files);
    void OnSubWindowChanged();
    // pChild says the commands' states may have changed.
    void OnViewStateChanged(CMDIChildWnd* pChild);
    // pChild's document announced the enabled state of some commands.
    void OnCommandsEnabled(CMDIChildWnd* pChild, const CCommandStates& states);

    CDocManager* m_pManager;
    QMdiArea* m_pMDIArea;
    unsigned m_nIDResource = 0;

private:
    // The state of a command along the route of OnCmdMsg; false when nothing on it handles it.
    bool RouteUpdateCommand(CCmdUI& cmdUI);
    void RebuildWindowMenu();
    void RebuildRecentFileItems(QMenu* pMenu);
    void UpdateMenuBar();
    void UpdateIndicators();
    void PlaceChild(CMDIChildWnd* pChild);

    std::map<unsigned, QAction*> m_commands;
    std::vector<ACCEL> m_accelTable;
    std::vector<QShortcut*> m_shortcuts;
    QList<QMenu*> m_menusNoDoc;
    QList<QMenu*> m_menusDoc;
    unsigned m_nMenuIdNoDoc = 0;
    unsigned m_nMenuIdDoc = 0;
    unsigned m_nMenuId = 0;
    QPointer<QMenu> m_pWindowMenu;
    std::vector<QAction*> m_windowListActions;
    CRecentFileList* m_pRecentFileList = nullptr;
    CCmdTarget* m_pAppTarget = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pIdleLabel = nullptr;
    std::map<unsigned, QLabel*> m_indicators;
    QPointer<CMDIChildWnd> m_pLastActive;
    // Windows added before the main window was shown, placed once its area has a size.
    std::vector<QPointer<CMDIChildWnd>> m_unplaced;
    bool m_bIndicatorsDirty = true; // the lock-key indicators
    int m_nCommandDepth = 0;        // inside OnCmdMsg
    bool m_bUpdatingCommands = false;
    int m_nCommandStateUpdates = 0;
};
