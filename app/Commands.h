// The user-interface resources that tie commands to the screen: menu texts, menus 128 and
// 129, accelerator table 128, tool bar 128 and the status bar's panes.
#pragma once

#include "platform/qt/shell/MDIFrame.h"

#include <QKeySequence>
#include <QString>
#include <vector>

// The text of a command's menu item ("" for a command without one).
QString MenuText(unsigned nID);
// A menu text of the table ("新規作成\tCtrl+N(&N)") in the parts Qt takes: the item's text
// with its mnemonic ("新規作成(&N)"), the name a screen reader says ("新規作成") and the key
// shown beside the item ("Ctrl+N"; empty for an item without one).
struct CMenuItemText {
    QString m_strText;
    QString m_strName;
    QKeySequence m_key;
};
CMenuItemText SplitMenuText(const QString& strMenuText);
// Every command id of the application, in the order of the command tables.
std::vector<unsigned> AllCommandIds();

struct MenuDef {
    QString m_strTitle;
    std::vector<unsigned> m_items; // ID_SEPARATOR for a separator
};
// Menu 128 (no song open) and menu 129 (a song window active).
std::vector<MenuDef> MainFrameMenu();
std::vector<MenuDef> SongMenu();
// The index of the window menu in SongMenu().
inline constexpr int kWindowMenuIndex = 4;

std::vector<ACCEL> MainFrameAccelTable();

// The tool bar's buttons, ID_SEPARATOR between groups, and the size of one image.
std::vector<unsigned> MainFrameToolBar();
inline constexpr int kToolBarImageWidth = 16;
inline constexpr int kToolBarImageHeight = 15;

// The status bar: the message pane (ID_SEPARATOR), then the indicators.
std::vector<unsigned> StatusBarIndicators();
