// Widget tests of the application: start-up with and without a template, menus, keys, tool
// bar, status bar, titles, the modified prompt, saving, recent files, panes, printing.
#include "tests/app/AppTestSupport.h"

#include "app/AboutDlg.h"
#include "app/ChildFrm.h"
#include "app/Commands.h"
#include "app/MainFrm.h"
#include "document/ZelEditDoc.h"
#include "platform/DocManager.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/DialogRun.h"
#include "platform/qt/shell/FileDialogs.h"
#include "platform/qt/shell/KeyLockState.h"
#include "platform/qt/shell/MessageBoxQt.h"
#include "platform/qt/shell/SplitterWnd.h"
#include "resources/ResourceIds.h"
#include "tests/support/PrintedPdf.h"
#include "tests/support/TestSupport.h"
#include "widgets/ZelEditView.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs the real application in a work folder, drives it with commands, keys, synthetic events and
// disk changes, and compares the titles, menus, files and message boxes that result. Start opens
// what the folder and arguments give, so templates and songs have to be in place before it. Boxes
// land in m_messages->log.entries and questions are answered with log.answer, so a test empties
// the log before the step it measures. Frame() and ActiveDoc() belong to the running application.
// Pending events are flushed before reading anything that follows from window activation or
// closing.
const QString kTemplateMissing = QStringLiteral("default.zelの読み込みに失敗しました。");
// Compared as the whole main text of the box: the file's name is expected in the entry's
// informative text, not here. kTemplateMissing above is compared as a prefix followed by a line
// break, so what comes after the break stays open.
const QString kWrongMagic = QStringLiteral("予期しないファイル形式です。");

// Takes the texts from the bar's actions in bar order, with the "&" mnemonic marks left in, so a
// changed mnemonic fails a comparison as a changed word does.
QStringList MenuBarTitles(CMainFrame* frame) {
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions())
        titles << action->text();
    return titles;
}

// The visible items of a menu, "-" for a separator.
QStringList MenuItems(QMenu* menu) {
    // Hidden items are dropped, so positions in the result count visible items and may differ from
    // positions in menu->actions(). An action "新規作成(&N)" with the key Ctrl+N becomes "新規作成(&N)", a
    // tab, then "Ctrl+N".
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        // As the menu shows it: the text, then the item's key.
        QString item = action->isSeparator() ? QStringLiteral("-") : action->text();
        // The key is asked of MenuKey and not of action->shortcut(), which is empty while the menu
        // is closed, as it is here. PortableText keeps the key names the same under any locale.
        if (!MenuKey(action).isEmpty())
            item += u'\t' + MenuKey(action).toString(QKeySequence::PortableText);
        items << item;
    }
    return items;
}

// The index depends on which menu bar is up. With a song, 0 is File and 4 is Window; without one
// the bar has three menus and 1 is View, so an index past 2 is out of range for at().
QMenu* MenuAt(CMainFrame* frame, int index) {
    return frame->menuBar()->actions().at(index)->menu();
}

// Gives the captions as the user sees them, in the order of GetChildren(). windowTitle() would not
// do, since it may still hold Qt's "[*]" placeholder instead of the marker or nothing.
QStringList ChildTitles(CMainFrame* frame) {
    QStringList titles;
    for (CMDIChildWnd* child : frame->GetChildren())
        titles << ShownTitle(child);
    return titles;
}

// Refreshes the commands before reading the state, so the answer fits a change made on the line
// before, such as a moved selection anchor. The ID has to belong to a command, because the result
// of GetCommand is used unchecked.
bool IsEnabled(CMainFrame* frame, unsigned nID) {
    frame->UpdateCommandUI();
    return frame->GetCommand(nID)->isEnabled();
}

// Null when no child window is active or the active one is no CChildFrame. Callers that go
// straight on to GetActiveZelView() therefore need a song window open first.
CChildFrame* ActiveChildFrame(CMainFrame* frame) {
    return qobject_cast<CChildFrame*>(frame->GetActiveChild());
}

} // namespace

// ---------------------------------------------------------------------------------------
// Start-up

TEST_F(AppTest, StartsWithANewSongFromTheTemplate) {
    // The template has to lie in the work folder before Start, which reads it for the first new
    // song. Without this line the start-up takes the path of the next test: a message and no song
    // window.
    CopyTemplate();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("ZelEdit1")});
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - ZelEdit1"));
    EXPECT_EQ(Frame()->GetMenuId(), IDR_ZELEDITTYPE);
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // The text of track 0 comes from the template, which shows that the new song was read from it.
    // An empty new song would also have the title ZelEdit1 and be unmodified.
    EXPECT_EQ(TrackText(ActiveDoc()->m_Code, 0), QStringLiteral("[#0][%8][%9]"));
}

TEST_F(AppTest, WithoutTemplateTheMainWindowOpensWithMenu128) {
    ASSERT_TRUE(Start());
    // An ASSERT, because the next lines index entries[0]; with an empty log they would read past
    // its end.
    ASSERT_EQ(m_messages->log.entries.size(), 1u);
    EXPECT_TRUE(m_messages->log.entries[0].text.startsWith(kTemplateMissing + u'\n'));
    EXPECT_EQ(m_messages->log.entries[0].caption, QStringLiteral("ZelEdit"));
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_EQ(Frame()->GetMenuId(), IDR_MAINFRAME);
    EXPECT_EQ(MenuBarTitles(Frame()),
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("表示(&V)"),
                           QStringLiteral("ヘルプ(&H)")}));
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit"));
    // The song buttons are disabled: no open song handles them.
    for (const unsigned nID :
         {ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SONG_INFO, ID_INSERT_EVENT,
          ID_MOVE_HOME, ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END})
        EXPECT_FALSE(IsEnabled(Frame(), nID)) << nID;
    // The counterpart of the loop above: these three work with no song open, so a blanket
    // disabling of commands would not pass.
    for (const unsigned nID : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT})
        EXPECT_TRUE(IsEnabled(Frame(), nID)) << nID;
}

TEST_F(AppTest, TemplateWithWrongMagicGivesItsMessageAndAnEmptySong) {
    // The rest of the file is well formed and gives track 0 the text "abc". If the reader went on
    // after the wrong first characters, that text would show up in the track check below.
    WriteBytes(WorkPath(QStringLiteral("default.zel")), "XZEL;\r\n\r\n[Code]\r\n0=abc\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Messages(), QStringList{kWrongMagic});
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("ZelEdit1")});
    ASSERT_NE(ActiveDoc(), nullptr);
    // One empty string for each of the 19 tracks. A bad template still leaves an empty song to
    // work in, unlike a bad file that the user names, which opens no window.
    EXPECT_EQ(TrackTexts(ActiveDoc()->m_Code), QStringList(19, QString()));
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

// There is no template here either, and yet one message is expected. If the application fell back
// to a new song after the failure, the missing template would add a second box.
TEST_F(AppTest, AFileThatCannotBeOpenedAtStartEndsTheApplication) {
    EXPECT_FALSE(Start({WorkPath(QStringLiteral("missing.zel"))}));
    EXPECT_NE(m_app->ExitCode(), 0);
    EXPECT_EQ(Messages(), QStringList{WorkPath(QStringLiteral("missing.zel")) +
                                      QStringLiteral(" が見つかりません。")});
}

// Several files that are no song on one command line: each box keeps the one main text and
// names its file beneath it.
TEST_F(AppTest, EachWrongFormatBoxNamesItsFile) {
    CopyTemplate();
    const QString song = WorkPath(QStringLiteral("default.zel"));
    const QString first = WorkPath(QStringLiteral("first.zel"));
    const QString second = WorkPath(QStringLiteral("second.zel"));
    WriteBytes(first, "hello");
    WriteBytes(second, "XZEL;\r\n");
    // Start succeeds although two of the three files fail, because default.zel opens. Where the
    // single named file cannot be opened, Start returns false.
    ASSERT_TRUE(Start({song, first, second}));
    ASSERT_EQ(Messages(), (QStringList{kWrongMagic, kWrongMagic}));
    // The entries follow the order of the command line, so entry 0 belongs to first.zel. The path
    // is expected with the platform's own separators.
    EXPECT_EQ(m_messages->log.entries[0].informative, QDir::toNativeSeparators(first));
    EXPECT_EQ(m_messages->log.entries[1].informative, QDir::toNativeSeparators(second));
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("default.zel")});
}

// A file that is no song opens no window after the message, so Save cannot replace it with an
// empty song.
TEST_F(AppTest, AFileThatIsNoSongOpensNoWindowAndSaveCannotReplaceIt) {
    CopyTemplate();
    QByteArray binary;
    // A repeatable byte pattern of 154624 bytes. The cast keeps the low eight bits: i = 0 gives 0,
    // i = 1 gives 131 >> 3 = 16, i = 2 gives 32. The largest product is about 20 million and fits
    // an int. The first byte is zero, so the data cannot pass for a song's opening text.
    for (int i = 0; i < 151 * 1024; ++i)
        binary += static_cast<char>((i * 131) >> 3);
    const QString blob = WorkPath(QStringLiteral("blob.zel"));
    WriteBytes(blob, binary);
    ASSERT_TRUE(Start());
    m_messages->log.entries.clear();
    // A null result is how the manager reports that no document was opened. The log was emptied
    // above, so the one message checked next comes from this call and not from start-up.
    EXPECT_EQ(m_app->GetDocManager()->OpenDocumentFile(blob), nullptr);
    FlushEvents();
    EXPECT_EQ(Messages(), QStringList{kWrongMagic});
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("ZelEdit1")});
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_TRUE(ActiveDoc()->GetPathName().isEmpty());
    // Save goes to the new song, which asks for a name; the answer is Cancel.
    int nPrompts = 0;
    // Stands in for the file dialog. Returning false is the user's Cancel, and the count tells
    // whether Save had to ask for a name at all.
    m_app->GetDocManager()->SetFileNamePrompt([&nPrompts](QString&, bool) {
        ++nPrompts;
        return false;
    });
    ActiveDoc()->SetModifiedFlag(true);
    Command(ID_FILE_SAVE);
    // One prompt proves that Save went to the untitled song. Had the failed file left its path on
    // a document, Save would have written there without asking, and the byte comparison below
    // would catch it.
    EXPECT_EQ(nPrompts, 1);
    EXPECT_EQ(ReadBytes(blob), binary);
    EXPECT_EQ(m_app->GetDocManager()->GetDocuments().size(), 1u);
}

// A question whose Yes would destroy something has No as its default answer.
TEST(MessageBoxQt, TheSecondButtonCanBeTheDefault) {
    EXPECT_EQ(MessageBoxDefaultButton(MB_YESNO | MB_ICONEXCLAMATION), QMessageBox::Yes);
    EXPECT_EQ(MessageBoxDefaultButton(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
              QMessageBox::No);
    // With three buttons the second is still No, as Cancel comes third. The flag counts buttons in
    // the box's order, so the answer holds for both button sets.
    EXPECT_EQ(MessageBoxDefaultButton(MB_YESNOCANCEL | MB_DEFBUTTON2), QMessageBox::No);
}

// The missing file stands between the two good ones, so second.zel shows that the failure did not
// end the loop over the arguments. No template is copied: the single message also proves that no
// new song was tried.
TEST_F(AppTest, EveryFileOfTheCommandLineOpensAndOneThatFailsSaysSo) {
    const QString first = CopySong(QStringLiteral("first.zel"));
    const QString second = CopySong(QStringLiteral("second.zel"));
    const QString missing = WorkPath(QStringLiteral("missing.zel"));
    ASSERT_TRUE(Start({first, missing, second}));
    EXPECT_EQ(ChildTitles(Frame()),
              (QStringList{QStringLiteral("first.zel"), QStringLiteral("second.zel")}));
    EXPECT_EQ(Messages(), QStringList{missing + QStringLiteral(" が見つかりません。")});
}

// ---------------------------------------------------------------------------------------
// Menus, keys, tool bar, status bar

TEST_F(AppTest, MenusHoldTheirItemsInOrder) {
    // The text of the recent-file item while the list is empty. Once files have been opened, their
    // numbered names take its place, as the recent-file test checks.
    const QString mru = QStringLiteral("最近使ったファイル");
    const QString exit = QStringLiteral("終了(&X)\tAlt+F4");
    const QString newItem = QStringLiteral("新規作成(&N)\tCtrl+N");
    const QString open = QStringLiteral("開く...(&O)\tCtrl+O");
    const QStringList view{QStringLiteral("ツール バー(&T)"),
                           QStringLiteral("ステータス バー(&S)")};
    // With a song the view menu zooms and pins the track names too.
    const QStringList songView{
        view + QStringList{QStringLiteral("-"), QStringLiteral("拡大(&I)\tCtrl++"),
                           QStringLiteral("縮小(&O)\tCtrl+-"), QStringLiteral("100%(&Z)\tCtrl+0"),
                           QStringLiteral("-"), QStringLiteral("トラック名を固定(&L)")}};
    const QStringList help{QStringLiteral("バージョン情報(&A)...")};
    // One list per menu, in the order of the menu bar, because the loop below uses the same index
    // for both. A menu added to the bar needs its list at the same position here.
    const QList<QStringList> menu129{
        {newItem, open, QStringLiteral("閉じる(&C)"), QStringLiteral("上書き保存(&S)\tCtrl+S"),
         QStringLiteral("名前を付けて保存(&A)..."), QStringLiteral("-"),
         QStringLiteral("印刷...(&P)\tCtrl+Shift+P"), QStringLiteral("印刷プレビュー(&V)"),
         QStringLiteral("PDF に書き出し...(&D)"), QStringLiteral("-"), mru, QStringLiteral("-"),
         exit},
        {QStringLiteral("元に戻す(&U)\tCtrl+Z"), QStringLiteral("やり直し(&R)\tCtrl+Y"),
         QStringLiteral("-"), QStringLiteral("切り取り(&T)\tCtrl+X"),
         QStringLiteral("コピー(&C)\tCtrl+C"), QStringLiteral("貼り付け(&P)\tCtrl+V"),
         QStringLiteral("行ごとに貼り付け(&L)\tCtrl+Shift+V"), QStringLiteral("-"),
         QStringLiteral("ページの選択(&P)\tCtrl+P"), QStringLiteral("すべて選択(&A)\tCtrl+A"),
         QStringLiteral("-"), QStringLiteral("曲情報(&I)\tCtrl+I"),
         QStringLiteral("イベントの挿入\tSpace")},
        songView,
        {QStringLiteral("先頭へ\tAlt+Left"), QStringLiteral("1ページ左へ\tCtrl+Left"),
         QStringLiteral("1ページ右へ\tCtrl+Right"), QStringLiteral("終端へ\tAlt+Right")},
        {QStringLiteral("新しいウィンドウを開く(&N)"), QStringLiteral("重ねて表示(&C)"),
         QStringLiteral("並べて表示(&T)"), QStringLiteral("アイコンの整列(&A)"),
         QStringLiteral("分割(&P)"), QStringLiteral("-"), QStringLiteral("&1 ZelEdit1")},
        help,
    };
    // The menus without a song. File keeps New, Open, the recent files and Exit, and View loses
    // the zoom and track-name items, since those act on a song window.
    const QList<QStringList> menu128{
        {newItem, open, QStringLiteral("-"), mru, QStringLiteral("-"), exit},
        view,
        help,
    };

    CopyTemplate();
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuBarTitles(Frame()),
              (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"),
                           QStringLiteral("表示(&V)"), QStringLiteral("移動(&M)"),
                           QStringLiteral("ウィンドウ(&W)"), QStringLiteral("ヘルプ(&H)")}));
    // Goes by the size of the expected list, so the bar's own length is checked separately by the
    // title comparison above.
    for (int i = 0; i < menu129.size(); ++i)
        EXPECT_EQ(MenuItems(MenuAt(Frame(), i)), menu129.at(i)) << "menu 129, " << i;
    // The recent-file item stands grayed while the list is empty.
    EXPECT_FALSE(IsEnabled(Frame(), ID_FILE_MRU_FILE1));

    // The new song is unmodified, so it closes without a question. Losing the last child window
    // switches the frame back to the shorter menu bar.
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Frame()->GetChildren().empty());
    EXPECT_EQ(Frame()->GetMenuId(), IDR_MAINFRAME);
    for (int i = 0; i < menu128.size(); ++i)
        EXPECT_EQ(MenuItems(MenuAt(Frame(), i)), menu128.at(i)) << "menu 128, " << i;
}

// A screen reader names a menu item or a tool-bar button by its text and finds the key on
// the action: no "\tCtrl+N(&N)" tail in the names.
TEST_F(AppTest, MenuItemsAndButtonsAreNamedWithoutTheirKeys) {
    // The song has to be open, because most of the rows are items of the song menu bar.
    CopyTemplate();
    ASSERT_TRUE(Start());
    const struct {
        unsigned nID;
        const char16_t* menuName; // Qt keeps the Japanese mnemonic "(N)" in a menu item's name
        const char16_t* buttonName;
        const char* key;
    } rows[] = {
        {ID_FILE_NEW, u"新規作成(N)", u"新規作成", "Ctrl+N"},
        {ID_FILE_OPEN, u"開く...(O)", u"開く", "Ctrl+O"},
        {ID_FILE_SAVE, u"上書き保存(S)", u"上書き保存", "Ctrl+S"},
        {ID_EDIT_CUT, u"切り取り(T)", u"切り取り", "Ctrl+X"},
        {ID_SONG_INFO, u"曲情報(I)", u"曲情報", "Ctrl+I"},
        {ID_INSERT_EVENT, u"イベントの挿入", u"イベントの挿入", "Space"},
        {ID_MOVE_PAGE_RIGHT, u"1ページ右へ", u"1ページ右へ", "Ctrl+Right"},
        {ID_APP_ABOUT, u"バージョン情報(A)...", u"バージョン情報", ""},
    };
    // Acts as if a screen reader were connected, so that Qt serves its accessibility interfaces.
    // The setting belongs to the process and not to this window.
    QAccessible::setActive(true);
    auto* toolBar = Frame()->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(toolBar, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nID);
        QAction* action = Frame()->GetCommand(row.nID);
        QMenu* menu = nullptr;
        // An action is associated with the widgets that show it, here a menu and the tool bar. The
        // loop picks out the menu; if there were several, the last one found would be used.
        for (QObject* object : action->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(object))
                menu = m;
        ASSERT_NE(menu, nullptr);
        // The key is the action's while its menu is open, and only then.
        EXPECT_TRUE(action->shortcut().isEmpty());
        // popup() returns at once, where exec() would block the test until the menu closed.
        // Opening the menu is what puts the key on the action, so the checks up to hide() have to
        // run while it is open.
        menu->popup(QPoint(0, 0));
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                  QString::fromUtf8(row.key));
        QAccessibleInterface* menuAccess = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(menuAccess, nullptr);
        // Qt gives an accessible menu one child per action, in the same order, so the action's
        // position in the menu is the child's index.
        QAccessibleInterface* item =
            menuAccess->child(static_cast<int>(menu->actions().indexOf(action)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf16(row.menuName));
        // widgetForAction gives null for an action that is not on the tool bar, and the ASSERT
        // below then fails. A row added to the table therefore needs both a menu item and a
        // button.
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf16(row.buttonName));
        // Closing the menu has to take the key away again. A shortcut left on the action would
        // stay live in Qt's own key handling, beside the accelerator table.
        menu->hide();
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    // No item of either menu keeps a key in its name.
    for (const unsigned nID : AllCommandIds())
        EXPECT_FALSE(Frame()->GetCommand(nID)->text().contains(u'\t')) << nID;
}

TEST_F(AppTest, WindowMenuListsTheOpenWindowsWithTheActiveOneChecked) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    // Builds three windows on two songs: ZelEdit1, then ZelEdit2, then a second window on
    // ZelEdit2, which is the active one. That is why the captions end in :1 and :2.
    Command(ID_FILE_NEW);
    Command(ID_WINDOW_NEW);
    QMenu* window = MenuAt(Frame(), 4);
    const QStringList items = MenuItems(window);
    // After the five commands (Split the fifth), the list of windows.
    EXPECT_EQ(items.mid(5),
              (QStringList{QStringLiteral("-"), QStringLiteral("&1 ZelEdit1"),
                           QStringLiteral("&2 ZelEdit2:1"), QStringLiteral("&3 ZelEdit2:2")}));
    // These are the raw actions, hidden ones included, so their positions need not match those in
    // items. The checks count from the end instead: last is ZelEdit2:2, size - 2 is ZelEdit2:1 and
    // size - 3 is ZelEdit1.
    const QList<QAction*> actions = window->actions();
    EXPECT_TRUE(actions.last()->isChecked());
    EXPECT_FALSE(actions.at(actions.size() - 2)->isChecked());
    // Choosing an entry activates that window.
    actions.at(actions.size() - 3)->trigger();
    // Lets the change of the active window take effect before the main window's title is read.
    FlushEvents();
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - ZelEdit1"));
}

TEST_F(AppTest, AcceleratorTableInItsOrder) {
    // Compared entry by entry, so the order counts and a new key belongs at the same place here as
    // in the table. Several keys may share a command. Zooming in has three: plus is Shift+; on a
    // Japanese keyboard and Shift+= on a US one, so the two unshifted keys work as well.
    const std::vector<std::pair<QString, unsigned>> expected{
        {QStringLiteral("Ctrl+C"), ID_EDIT_COPY},
        {QStringLiteral("Ctrl+Ins"), ID_EDIT_COPY},
        {QStringLiteral("Shift+Del"), ID_EDIT_CUT},
        {QStringLiteral("Ctrl+X"), ID_EDIT_CUT},
        {QStringLiteral("Ctrl+V"), ID_EDIT_PASTE},
        {QStringLiteral("Shift+Ins"), ID_EDIT_PASTE},
        {QStringLiteral("Ctrl+Shift+V"), ID_EDIT_PASTE_ROWS},
        {QStringLiteral("Ctrl+A"), ID_EDIT_SELECT_ALL},
        {QStringLiteral("Alt+Backspace"), ID_EDIT_UNDO},
        {QStringLiteral("Ctrl+Z"), ID_EDIT_UNDO},
        {QStringLiteral("Ctrl+Y"), ID_EDIT_REDO},
        {QStringLiteral("Ctrl+Shift+Z"), ID_EDIT_REDO},
        {QStringLiteral("Ctrl+N"), ID_FILE_NEW},
        {QStringLiteral("Ctrl+O"), ID_FILE_OPEN},
        {QStringLiteral("Ctrl+P"), ID_SELECT_PAGE},
        {QStringLiteral("Ctrl+Shift+P"), ID_FILE_PRINT},
        {QStringLiteral("Ctrl+S"), ID_FILE_SAVE},
        {QStringLiteral("F6"), ID_NEXT_PANE},
        {QStringLiteral("Shift+F6"), ID_PREV_PANE},
        {QStringLiteral("Ctrl+I"), ID_SONG_INFO},
        {QStringLiteral("Alt+Left"), ID_MOVE_HOME},
        {QStringLiteral("Ctrl+Left"), ID_MOVE_PAGE_LEFT},
        {QStringLiteral("Ctrl+Right"), ID_MOVE_PAGE_RIGHT},
        {QStringLiteral("Alt+Right"), ID_MOVE_END},
        {QStringLiteral("Ctrl++"), ID_VIEW_ZOOM_IN},
        {QStringLiteral("Ctrl+;"), ID_VIEW_ZOOM_IN},
        {QStringLiteral("Ctrl+="), ID_VIEW_ZOOM_IN},
        {QStringLiteral("Ctrl+-"), ID_VIEW_ZOOM_OUT},
        {QStringLiteral("Ctrl+0"), ID_VIEW_ZOOM_RESET},
    };
    // No template and so no song: the table belongs to the main window and holds the song
    // commands' keys even while no song is open.
    ASSERT_TRUE(Start());
    const std::vector<ACCEL>& table = Frame()->GetAccelTable();
    // Stops here on a different length, since the loop runs over the table and would otherwise
    // index past the end of expected.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].m_key.toString(QKeySequence::PortableText), expected[i].first) << i;
        EXPECT_EQ(table[i].m_nCmd, expected[i].second) << i;
    }
}

// Records the keys (other than the modifier keys themselves) that reach a widget.
class KeyRecorder : public QObject {
public:
    QList<QKeyCombination> m_keys;

protected:
    // Returns false on every path, so the filter listens and the view still receives the event.
    // Anything that is no key press, releases included, passes unrecorded.
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent*>(pEvent)->keyCombination();
        // QTest sends the press of a modifier as an event of its own: a click of Ctrl+Z brings
        // Key_Control first and then Key_Z. Without this test the recorder would hold Key_Control
        // even when the command's key was swallowed, and the check for an empty list would fail.
        if (key.key() != Qt::Key_Control && key.key() != Qt::Key_Shift &&
            key.key() != Qt::Key_Alt && key.key() != Qt::Key_Meta)
            m_keys << key;
        return false;
    }
};

TEST_F(AppTest, KeysRunTheirCommandsAndKeysOfDisabledCommandsDoNothing) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    Frame()->activateWindow();
    // Shortcuts are matched in the active window, so the clicks below would mean nothing before
    // the platform has activated the frame.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    CZelEditView* view = ActiveChildFrame(Frame())->GetActiveZelView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    KeyRecorder recorder;
    // Installed on the view itself, where a key arrives if no command has taken it. A key recorded
    // here is one that the accelerator handling let through.
    view->installEventFilter(&recorder);
    const QByteArray before = ReadBytes(WorkPath(QStringLiteral("default.zel")));

    // Undo has no handler; Ctrl+P selects a page and never prints; copy and cut have no
    // selection. None changes anything, and none reaches the view as a key.
    for (const QKeyCombination key :
         {QKeyCombination(Qt::CTRL, Qt::Key_Z), QKeyCombination(Qt::ALT, Qt::Key_Backspace),
          QKeyCombination(Qt::CTRL, Qt::Key_P), QKeyCombination(Qt::CTRL, Qt::Key_C),
          QKeyCombination(Qt::CTRL, Qt::Key_X), QKeyCombination(Qt::SHIFT, Qt::Key_Delete)}) {
        QTest::keyClick(view, key.key(), key.keyboardModifiers());
        FlushEvents();
    }
    // A disabled command still consumes its key. Were the key passed on, the view would receive it
    // as typing and might change the song.
    EXPECT_TRUE(recorder.m_keys.isEmpty());
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("ZelEdit1")});

    // The counter-check: Ctrl+N sent in the same way does open a second song. The silence above is
    // therefore due to the commands' state and not to keys that never arrive.
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(ChildTitles(Frame()),
              (QStringList{QStringLiteral("ZelEdit1"), QStringLiteral("ZelEdit2")}));
    view->removeEventFilter(&recorder);
}

TEST_F(AppTest, CutAndCopyNeedASelectionOtherSongCommandsAreEnabled) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    CZelEditDoc* doc = ActiveDoc();
    // The selection runs between the anchor and the cursor column. Equal columns mean no
    // selection, which is the state the next two checks rely on.
    ASSERT_EQ(doc->m_nAnchorCol, doc->m_Code.ColumnOf());
    EXPECT_FALSE(IsEnabled(Frame(), ID_EDIT_CUT));
    EXPECT_FALSE(IsEnabled(Frame(), ID_EDIT_COPY));
    for (const unsigned nID :
         {ID_EDIT_PASTE, ID_EDIT_PASTE_ROWS, ID_EDIT_SELECT_ALL, ID_SELECT_PAGE, ID_SONG_INFO,
          ID_INSERT_EVENT, ID_MOVE_HOME, ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END,
          ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_WINDOW_NEW, ID_FILE_PRINT,
          ID_FILE_PRINT_PREVIEW, ID_FILE_EXPORT_PDF})
        EXPECT_TRUE(IsEnabled(Frame(), nID)) << nID;
    // Five columns between anchor and cursor make a selection, whatever the song holds there.
    // IsEnabled refreshes the commands, so the new anchor counts at once.
    doc->m_nAnchorCol = doc->m_Code.ColumnOf() + 5;
    EXPECT_TRUE(IsEnabled(Frame(), ID_EDIT_CUT));
    EXPECT_TRUE(IsEnabled(Frame(), ID_EDIT_COPY));
    // One pane: F6 has nowhere to go.
    EXPECT_FALSE(IsEnabled(Frame(), ID_NEXT_PANE));
    // Nothing done yet: nothing to undo or redo.
    EXPECT_FALSE(IsEnabled(Frame(), ID_EDIT_UNDO));
    EXPECT_FALSE(IsEnabled(Frame(), ID_EDIT_REDO));
    // The song window takes the dialogs' commands itself; the editing ones are its view's.
    CChildFrame* child = ActiveChildFrame(Frame());
    for (const unsigned nID : {ID_SONG_INFO, ID_INSERT_EVENT}) {
        // Asks the child frame directly instead of going through the main window. The return value
        // says whether the child handles the command at all, and m_bEnabled in which state; both
        // have to be true.
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(child->OnUpdateCommand(cmdUI) && cmdUI.m_bEnabled) << nID;
    }
    // False here means "not handled by the child", which differs from handled but disabled. The
    // main window's check above cannot tell the two apart.
    CCmdUI undo(ID_EDIT_UNDO);
    EXPECT_FALSE(child->OnUpdateCommand(undo));
}

TEST_F(AppTest, ToolBarButtonsInSixGroupsWithPrompts) {
    ASSERT_TRUE(Start());
    QToolBar* bar = Frame()->m_wndToolBar;
    ASSERT_NE(bar, nullptr);
    // A zero stands for a separator. The 18 entries are 13 buttons and 5 separators, which gives
    // the six groups of 3, 3, 1, 1, 4 and 1 buttons.
    const std::vector<unsigned> expected{ID_FILE_NEW,
                                         ID_FILE_OPEN,
                                         ID_FILE_SAVE,
                                         0,
                                         ID_EDIT_CUT,
                                         ID_EDIT_COPY,
                                         ID_EDIT_PASTE,
                                         0,
                                         ID_SONG_INFO,
                                         0,
                                         ID_INSERT_EVENT,
                                         0,
                                         ID_MOVE_HOME,
                                         ID_MOVE_PAGE_LEFT,
                                         ID_MOVE_PAGE_RIGHT,
                                         ID_MOVE_END,
                                         0,
                                         ID_APP_ABOUT};
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QAction* action = actions.at(static_cast<qsizetype>(i));
        if (expected[i] == 0) {
            EXPECT_TRUE(action->isSeparator()) << i;
            continue;
        }
        // The command's ID is kept in the action's data, so a button is recognised by what it runs
        // and not by its text or picture.
        EXPECT_EQ(action->data().toUInt(), expected[i]) << i;
        // value(0) gives an invalid size when the icon has no pictures, so a missing icon fails
        // the comparison where at(0) would be out of range.
        EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 15)) << i;
    }
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));

    // The rows are looked up by command and not on the tool bar, since some of them, such as Save
    // As and the printing commands, have no button. The longer text goes to the status bar, the
    // shorter one into the tip beside the pointer.
    const struct {
        unsigned nID;
        const char16_t* statusTip;
        const char16_t* toolTip;
    } prompts[] = {
        {ID_FILE_NEW, u"新規にファイルを作成", u"新規ファイル"},
        {ID_FILE_SAVE_AS, u"作業中のファイルを新しい名前で保存", u"名前をつけて保存"},
        {ID_SONG_INFO, u"曲情報入力ダイアログボックスを開く", u"曲情報の編集"},
        {ID_FILE_PRINT, u"曲全体を印刷", u"印刷"},
        {ID_FILE_PRINT_PREVIEW, u"曲全体の印刷イメージを表示", u"印刷プレビュー"},
        {ID_FILE_EXPORT_PDF, u"曲全体を PDF ファイルに書き出し", u"PDF に書き出し"},
        {ID_MOVE_PAGE_RIGHT, u"1ページ右へ移動", u"右へ"},
        {ID_EDIT_UNDO, u"直前に行った動作を元に戻す", u"元に戻す"},
        {ID_EDIT_REDO, u"取り消した操作をやり直す", u"やり直し"},
        {ID_APP_ABOUT, u"プログラム情報、バージョン、著作権を表示します。", u"バージョン情報"},
    };
    for (const auto& prompt : prompts) {
        QAction* action = Frame()->GetCommand(prompt.nID);
        EXPECT_EQ(action->statusTip(), QString::fromUtf16(prompt.statusTip)) << prompt.nID;
        EXPECT_EQ(action->toolTip(), QString::fromUtf16(prompt.toolTip)) << prompt.nID;
    }
}

// The tool bar's navigation buttons follow their commands, and look it: without a song there
// is nowhere to move, and a disabled button shows no glyph darker than the shadow grey (Qt's
// own disabled look left the black arrows nearly black).
TEST_F(AppTest, NavigationButtonsAreDisabledWithoutASongAndLookIt) {
    ASSERT_TRUE(Start());
    // The buttons have to be laid out at their real size before their pictures mean anything.
    Frame()->show();
    FlushEvents();
    QToolBar* bar = Frame()->m_wndToolBar;
    // For each button: enabled, and the darkest grey level its picture shows.
    const auto buttons = [&]() {
        QList<std::pair<bool, int>> states;
        for (const unsigned nID :
             {ID_MOVE_HOME, ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END}) {
            // Looked up anew on each call of the lambda, so the three rounds below read the
            // buttons as they are at that moment.
            QWidget* button = bar->widgetForAction(Frame()->GetCommand(nID));
            // grab() paints the button as it looks now, disabled state included. The loops keep
            // the middle half in each direction: in a picture 24 pixels high, y runs from 6 to 17.
            const QImage picture = button->grab().toImage();
            // Starts at white and can only fall, so one dark pixel inside the icon area decides
            // the result.
            int darkest = 255;
            // The middle of the button: its icon, not its frame.
            for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
                for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x)
                    darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            states.append({button->isEnabled(), darkest});
        }
        return states;
    };
    // Grey levels run from 0 for black to 255 for white. A disabled button may show nothing darker
    // than 0x80, which is 128, while an enabled one has to reach below 0x20, which is 32. The wide
    // gap between the limits leaves room for smoothing at the edges of the glyphs.
    for (const auto& [bEnabled, darkest] : buttons()) {
        EXPECT_FALSE(bEnabled);
        EXPECT_GE(darkest, 0x80);
    }
    // Copied only now, so that Start above opened no song and the first round saw the buttons
    // disabled.
    CopyTemplate();
    Command(ID_FILE_NEW);
    FlushEvents();
    for (const auto& [bEnabled, darkest] : buttons()) {
        EXPECT_TRUE(bEnabled);
        EXPECT_LT(darkest, 0x20);
    }
    // Back to no song, to show that the look follows the commands in both directions and not just
    // once at start-up.
    Command(ID_FILE_CLOSE);
    FlushEvents();
    EXPECT_TRUE(Frame()->GetChildren().empty());
    for (const auto& [bEnabled, darkest] : buttons()) {
        EXPECT_FALSE(bEnabled);
        EXPECT_GE(darkest, 0x80);
    }
}

TEST_F(AppTest, StatusBarShowsPromptsThenReadyAndTheLockIndicators) {
    ASSERT_TRUE(Start());
    QStatusBar* bar = Frame()->m_wndStatusBar;
    ASSERT_NE(bar, nullptr);
    std::vector<QString> indicators;
    for (const unsigned nID : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        QLabel* label = Frame()->GetIndicator(nID);
        ASSERT_NE(label, nullptr);
        // The indicator's name is read from a property and not from the label's text, so the check
        // does not depend on what the label displays at the moment.
        indicators.push_back(label->property("zelIndicatorText").toString());
        EXPECT_LT(Frame()->GetIndicator(ID_INDICATOR_CAPS)->x(), bar->width()) << nID;
    }
    EXPECT_EQ(indicators, (std::vector<QString>{QStringLiteral("CAP"), QStringLiteral("NUM"),
                                                QStringLiteral("SCRL")}));
    // Where the platform does not tell the lock keys' state (here offscreen; Wayland), the
    // panes are hidden rather than left blank; under X11 they stand in order.
    const bool bKnown = QueryKeyLockState().has_value();
    for (const unsigned nID : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        EXPECT_EQ(Frame()->GetIndicator(nID)->isHidden(), !bKnown) << nID;
    if (bKnown) {
        EXPECT_LT(Frame()->GetIndicator(ID_INDICATOR_CAPS)->x(),
                  Frame()->GetIndicator(ID_INDICATOR_NUM)->x());
        EXPECT_LT(Frame()->GetIndicator(ID_INDICATOR_NUM)->x(),
                  Frame()->GetIndicator(ID_INDICATOR_SCRL)->x());
    }

    EXPECT_EQ(Frame()->GetIdleMessage(), QStringLiteral("レディ"));
    // Sends the frame the same status-tip event that pointing at the menu item would send, so no
    // mouse movement is needed.
    Frame()->GetCommand(ID_FILE_OPEN)->showStatusText(Frame());
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("既存のファイルを開く"));
    // An empty tip is what Qt sends when the pointer leaves an item. It clears the temporary
    // message, after which the idle text has to be back.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(Frame(), &leave);
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    const QList<QLabel*> labels = bar->findChildren<QLabel*>();
    // The idle text is a label of its own in the bar and not the bar's message, which was just
    // found empty. It is therefore searched for by its text.
    const auto ready = std::find_if(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == QStringLiteral("レディ");
    });
    ASSERT_NE(ready, labels.end());
    // isVisibleTo asks whether the label would show if the frame did, so the result does not
    // depend on the frame being on screen. Qt hides ordinary status-bar widgets under a temporary
    // message, so this also shows that the message has gone.
    EXPECT_TRUE((*ready)->isVisibleTo(Frame()));
}

TEST_F(AppTest, ViewMenuHidesAndShowsTheBarsWithCheckMarks) {
    ASSERT_TRUE(Start());
    for (const unsigned nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        // The cast gives both branches of the conditional a common type; a tool-bar pointer and a
        // status-bar pointer do not convert to each other.
        QWidget* bar = nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(Frame()->m_wndToolBar)
                                              : Frame()->m_wndStatusBar;
        // The check mark is set by the refresh and not by the command itself, so it is refreshed
        // before each reading. The command runs twice, which takes the bar from shown to hidden
        // and back again.
        Frame()->UpdateCommandUI();
        EXPECT_TRUE(Frame()->GetCommand(nID)->isChecked()) << nID;
        Command(nID);
        Frame()->UpdateCommandUI();
        EXPECT_TRUE(bar->isHidden()) << nID;
        EXPECT_FALSE(Frame()->GetCommand(nID)->isChecked()) << nID;
        Command(nID);
        Frame()->UpdateCommandUI();
        EXPECT_FALSE(bar->isHidden()) << nID;
        EXPECT_TRUE(Frame()->GetCommand(nID)->isChecked()) << nID;
    }
}

// ---------------------------------------------------------------------------------------
// Titles and windows

TEST_F(AppTest, NewSongsAreNumberedAndASecondWindowIsCaptionedWithItsNumber) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    Command(ID_FILE_NEW);
    EXPECT_EQ(ChildTitles(Frame()),
              (QStringList{QStringLiteral("ZelEdit1"), QStringLiteral("ZelEdit2")}));
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - ZelEdit2"));

    // A second window on ZelEdit2 gives both of its windows a number. The main window's title
    // names the song without one, and there are still two documents, now with three windows.
    Command(ID_WINDOW_NEW);
    EXPECT_EQ(ChildTitles(Frame()),
              (QStringList{QStringLiteral("ZelEdit1"), QStringLiteral("ZelEdit2:1"),
                           QStringLiteral("ZelEdit2:2")}));
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - ZelEdit2"));
    EXPECT_EQ(m_app->GetDocManager()->GetDocuments().size(), 2u);

    // Closing one of the two windows asks nothing and leaves the song open.
    ActiveDoc()->SetModifiedFlag(true);
    // The song is marked modified first, so a question would appear if closing this window closed
    // the song. Another window still shows it, so nothing is asked, and the one left loses its
    // ":1".
    Frame()->GetActiveChild()->close();
    FlushEvents();
    EXPECT_TRUE(Messages().isEmpty());
    // The song is modified: its window shows the marker.
    EXPECT_EQ(ChildTitles(Frame()),
              (QStringList{QStringLiteral("ZelEdit1"), QStringLiteral("ZelEdit2*")}));

    // A failed File New uses no number.
    QFile::remove(WorkPath(QStringLiteral("default.zel")));
    Command(ID_FILE_NEW);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(kTemplateMissing + u'\n'));
    CopyTemplate();
    Command(ID_FILE_NEW);
    // The next number is 3 and not 4, although File New was chosen once more in between: the
    // attempt without a template did not count.
    EXPECT_EQ(ChildTitles(Frame()).last(), QStringLiteral("ZelEdit3"));
}

// The modified marker: the song's window, the main window's caption (also with the song
// window maximised) and the window list show it while the song differs from its file.
TEST_F(AppTest, TheTitlesMarkAModifiedSongUntilItIsSavedOrUndoneToItsFile) {
    const QString song = CopySong(QStringLiteral("song.zel"));
    ASSERT_TRUE(Start({song}));
    CZelEditView* view = ActiveChildFrame(Frame())->GetActiveZelView();
    // Gives the song window's title followed by the main window's, so one comparison covers both.
    // The auto return type makes this a copy, not a reference to the temporary list that <<
    // returns.
    const auto titles = [this]() { return ChildTitles(Frame()) << ShownTitle(Frame()); };
    const QStringList clean{QStringLiteral("song.zel"), QStringLiteral("ZelEdit - song.zel")};
    const QStringList marked{QStringLiteral("song.zel*"), QStringLiteral("ZelEdit - song.zel*")};
    EXPECT_EQ(titles(), clean);
    // A key that changes nothing leaves the titles.
    QTest::keyClick(view, Qt::Key_Tab);
    FlushEvents();
    EXPECT_EQ(titles(), clean);
    // Typing a note is a real change, in contrast to the Tab key above, so both titles gain the
    // star.
    QTest::keyClick(view, Qt::Key_A, Qt::NoModifier);
    FlushEvents();
    EXPECT_EQ(titles(), marked);
    EXPECT_EQ(MenuItems(MenuAt(Frame(), 4)).last(), QStringLiteral("&1 song.zel*"));
    Frame()->GetActiveChild()->showMaximized();
    FlushEvents();
    // Maximised, the song window's caption moves into the main title in square brackets, and the
    // star stays inside them with the name.
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - [song.zel*]"));
    Frame()->GetActiveChild()->showNormal();
    FlushEvents();
    // Undo brings the song back to what the file holds, which clears the marker; redo below sets
    // it again. The marker thus follows the difference from the file and not merely the fact that
    // something was done.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(titles(), clean);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(titles(), marked);
    // Saving makes the present state the one to compare with, so the typed note stays and the
    // marker goes. The entry in the window list has to follow as well.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(titles(), clean);
    EXPECT_EQ(MenuItems(MenuAt(Frame(), 4)).last(), QStringLiteral("&1 song.zel"));
}

// A title holding Qt's placeholder itself shows it as text.
TEST(ShownTitle, AFileNameWithThePlaceholderKeepsIt) {
    QWidget window;
    // Qt takes "[*]" in a window title as the place for the modified marker and "[*][*]" as the
    // literal text. Set unprepared, this name would lose its own "[*]". TitleWithMarker has to
    // protect the name and still leave a place for the marker at the end.
    window.setWindowTitle(TitleWithMarker(QStringLiteral("a[*]b.zel")));
    EXPECT_EQ(ShownTitle(&window), QStringLiteral("a[*]b.zel"));
    window.setWindowModified(true);
    EXPECT_EQ(ShownTitle(&window), QStringLiteral("a[*]b.zel*"));
}

TEST_F(AppTest, AMaximisedSongWindowShowsItsCaptionInTheMainWindowsTitle) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    // The brackets belong to the maximised state alone: the title has to lose them again after
    // showNormal().
    Frame()->GetActiveChild()->showMaximized();
    FlushEvents();
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - [ZelEdit1]"));
    Frame()->GetActiveChild()->showNormal();
    FlushEvents();
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - ZelEdit1"));
}

TEST_F(AppTest, OpeningAFileThatIsOpenActivatesItsWindow) {
    const QString first = CopySong(QStringLiteral("first.zel"));
    const QString second = CopySong(QStringLiteral("second.zel"));
    ASSERT_TRUE(Start({first}));
    CDocManager* manager = m_app->GetDocManager();
    CDocument* doc = manager->OpenDocumentFile(first);
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("first.zel")});
    manager->OpenDocumentFile(second);
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - second.zel"));
    // The relative path is just "first.zel" and names the open file when the work folder is the
    // current one. Getting the same document back shows that files are compared by where they are
    // and not by how the path is spelled.
    EXPECT_EQ(manager->OpenDocumentFile(QDir(m_work.path()).relativeFilePath(first)), doc);
    FlushEvents();
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - first.zel"));
    // Four requests for two files leave two windows, counting the one from the command line.
    EXPECT_EQ(Frame()->GetChildren().size(), 2u);
}

TEST_F(AppTest, FilesDroppedOnTheMainWindowOpenAsSongs) {
    const QString path = CopySong(QStringLiteral("dropped.zel"));
    ASSERT_TRUE(Start());
    QMimeData data;
    // The drag events keep a pointer to the data and do not own it, so data has to outlive both of
    // them.
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    // In a real drag Qt delivers the drop only after the enter event was accepted. The drop is
    // sent by hand here and would arrive anyway, so the acceptance needs a check of its own.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    FlushEvents();
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("dropped.zel")});
    // Start found no template and opened no song, so the dropped file is also what switches the
    // menu bar.
    EXPECT_EQ(Frame()->GetMenuId(), IDR_ZELEDITTYPE);
}

TEST_F(AppTest, ASongWindowThatCannotBeMadeSaysTheEmptyDocumentFailed) {
    // Template and song are both present and readable, so the failure below can come only from the
    // window that cannot be made.
    CopyTemplate();
    const QString song = CopySong(QStringLiteral("song.zel"));
    // A manager without a main window: its song windows cannot be made.
    CDocManager manager(std::make_unique<CMultiDocTemplate>(
        IDR_ZELEDITTYPE, []() { return std::make_unique<CZelEditDoc>(); }));
    // The empty path stands for File New, the other for opening a named file. Both have to end in
    // the same single message and leave no document in the manager.
    for (const QString& path : {QString(), song}) {
        SCOPED_TRACE(path.isEmpty() ? "File New" : "File Open");
        m_messages->log.entries.clear();
        EXPECT_EQ(manager.OpenDocumentFile(path), nullptr);
        EXPECT_EQ(Messages(),
                  QStringList{QStringLiteral("空のドキュメントを作成できませんでした。")});
        EXPECT_TRUE(manager.GetDocuments().empty());
    }
}

// ---------------------------------------------------------------------------------------
// The Open and Save As dialogs

namespace {

// The names the dialog's list shows, sorted.
QStringList ListedNames(QFileDialog& dialog) {
    // "listView" is the object name inside Qt's own file dialog. A native dialog has no such
    // child, and the helper then gives an empty list instead of failing.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model())
        return {};
    QStringList names;
    const QAbstractItemModel* model = view->model();
    // The model holds a whole directory tree, so the rows are counted below the view's root index,
    // which is the folder being shown.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    // Sorting makes the result independent of the dialog's order. Upper case comes before lower
    // case, so README stands before notes.txt, and the expected lists have to follow that.
    names.sort();
    return names;
}

} // namespace

TEST_F(AppTest, FileDialogsShowTheirFiltersAndAllFilesListsEveryFile) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    const QString folder = WorkPath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"README", "notes.txt", "song.zel"})
        WriteBytes(folder + u'/' + QString::fromLatin1(name), "TZEL;\r\n");
    const QStringList zelOnly{QStringLiteral("song.zel")};
    const QStringList every{QStringLiteral("README"), QStringLiteral("notes.txt"),
                            QStringLiteral("song.zel")};
    // Both dialogs go through the same steps. Save As also gets a proposed path, whose file name
    // has to survive the change of folder and filter.
    for (const bool bOpen : {true, false}) {
        SCOPED_TRACE(bOpen ? "Open" : "Save As");
        QFileDialog dialog(Frame());
        PrepareFileDialog(dialog, *m_app->GetDocManager(),
                          bOpen ? QString() : folder + QStringLiteral("/ZelEdit1.zel"), bOpen);
        dialog.setDirectory(folder);
        dialog.show();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList labels;
        for (int i = 0; i < types->count(); ++i)
            labels << types->itemText(i);
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Zelnote Data Files (*.zel)"),
                                       QStringLiteral("すべてのファイル (*.*)")}));
        // Qt's dialog reads the folder on a thread of its own.
        EXPECT_TRUE(WaitUntil([&] { return ListedNames(dialog) == zelOnly; }))
            << ListedNames(dialog).join(u' ').toStdString();

        // The user picks the second filter.
        types->setCurrentIndex(1);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex. The dialog
        // applies its filter on that signal, so it is sent by hand. README has no dot, so its
        // presence in the list shows that "*.*" is not taken literally.
        Q_EMIT types->activated(1);
        EXPECT_TRUE(WaitUntil([&] { return ListedNames(dialog) == every; }))
            << ListedNames(dialog).join(u' ').toStdString();
        if (!bOpen) {
            const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("ZelEdit1.zel"));
        }
        dialog.close();
    }
}

// ---------------------------------------------------------------------------------------
// The modified prompt, saving

TEST_F(AppTest, ClosingAModifiedSongAsksAndFollowsTheAnswer) {
    // One row per run: the answer given, where the song came from, the command that closes it, and
    // whether the windows should go and the file be written. Yes is tried with and without a file,
    // since an untitled song has to ask for a name on the way.
    const struct {
        const char* name;
        int answer;
        bool bFile; // the song has a file (else it is untitled)
        unsigned nCommand;
        bool bClosed;
        bool bSaved;
    } cases[] = {
        {"yes, untitled", IDYES, false, ID_FILE_CLOSE, true, true},
        {"no, untitled", IDNO, false, ID_FILE_CLOSE, true, false},
        {"cancel, untitled", IDCANCEL, false, ID_FILE_CLOSE, false, false},
        {"yes, file", IDYES, true, ID_FILE_CLOSE, true, true},
        {"no, exit", IDNO, true, ID_APP_EXIT, true, false},
        {"cancel, exit", IDCANCEL, true, ID_APP_EXIT, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages->log.entries.clear();
        // The rounds share one work folder, so a template copied by an earlier round and its
        // saved.zel are removed first. Otherwise an old saved.zel could pass for, or hide, the
        // result of this round.
        QFile::remove(WorkPath(QStringLiteral("default.zel")));
        const QString song = CopySong(QStringLiteral("song.zel"));
        const QString saveAs = WorkPath(QStringLiteral("saved.zel"));
        QFile::remove(saveAs);
        const QByteArray before = ReadBytes(song);
        if (!c.bFile)
            CopyTemplate();
        ASSERT_TRUE(Start(c.bFile ? QStringList{song} : QStringList{}));
        // Answers the file dialog with saved.zel: the name goes back through the reference, and
        // true means OK. The checks inside hold for the untitled case, the one in which Save
        // should ask.
        m_app->GetDocManager()->SetFileNamePrompt([&saveAs](QString& name, bool bOpen) {
            EXPECT_FALSE(bOpen);
            EXPECT_EQ(name, QStringLiteral("ZelEdit1.zel"));
            name = saveAs;
            return true;
        });
        // Gives the song a title that can be found again in the saved bytes. The flag is set by
        // hand, because writing to the header directly bypasses the editing commands.
        ActiveDoc()->m_Header.m_strTitle = QStringLiteral("changed");
        ActiveDoc()->SetModifiedFlag(true);
        m_messages->log.entries.clear();
        m_messages->log.answer = c.answer;

        Command(c.nCommand);
        ASSERT_EQ(m_messages->log.entries.size(), 1u);
        EXPECT_EQ(m_messages->log.entries[0].text,
                  c.bFile ? QStringLiteral("song.zel への変更を保存しますか?")
                          : QStringLiteral("ZelEdit1 への変更を保存しますか?"));
        // The type word also carries the icon and the default button, so the mask isolates the set
        // of buttons before the comparison.
        EXPECT_EQ(m_messages->log.entries[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        // Holds for exit as well as for close: a cancelled exit has to leave the song's window
        // open, and an answered one has to close it.
        EXPECT_EQ(Frame()->GetChildren().empty(), c.bClosed);
        const QString target = c.bFile ? song : saveAs;
        if (c.bSaved) {
            EXPECT_TRUE(ReadBytes(target).contains("Title=changed\r\n"));
        } else if (c.bFile) {
            EXPECT_EQ(ReadBytes(song), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(saveAs));
        }
        // Cancel has to leave the change unsaved and still marked. The test is made only here
        // because a closed song leaves no active document to ask.
        if (!c.bClosed) {
            EXPECT_TRUE(ActiveDoc()->IsModified());
        }
        // Puts the answer back before Stop, so that a Cancel or No from this round does not reach
        // into the shutdown or the next start.
        m_messages->log.answer = IDOK;
        Stop();
    }
}

TEST_F(AppTest, SaveAsGivesTheSongItsFileNameAndTitle) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    QString proposed;
    m_app->GetDocManager()->SetFileNamePrompt([&](QString& name, bool) {
        proposed = name;
        name = WorkPath(QStringLiteral("named.zel"));
        return true;
    });
    ActiveDoc()->SetModifiedFlag(true);
    // The song has no path yet, so plain Save goes through the name prompt. The proposal is its
    // title with the extension added.
    Command(ID_FILE_SAVE);
    EXPECT_EQ(proposed, QStringLiteral("ZelEdit1.zel"));
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("named.zel")});
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - named.zel"));
    // Nothing in the song was edited, only the flag was set. The saved file therefore has to match
    // the template byte for byte.
    EXPECT_EQ(ReadBytes(WorkPath(QStringLiteral("named.zel"))),
              ReadBytes(WorkPath(QStringLiteral("default.zel"))));
    // Save now writes to that file without asking.
    proposed.clear();
    ActiveDoc()->SetModifiedFlag(true);
    Command(ID_FILE_SAVE);
    // The string was emptied before the second Save, and the prompt would have filled it. Still
    // empty means that the prompt was not called.
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

// The disk fills up (a file size limit): the message says so, the old file stays. (A folder
// that takes no new file no longer fails: the song is written in place, see FileIdentityTest.)
TEST_F(AppTest, AFailingSaveKeepsTheOldFileAndTheModifiedFlag) {
    // The song file has to be longer than the 64 bytes allowed below, or the save would succeed.
    const QString song = CopySong(QStringLiteral("song.zel"));
    const QByteArray before = ReadBytes(song);
    ASSERT_TRUE(Start({song}));
    ActiveDoc()->m_Header.m_strTitle = QStringLiteral("changed");
    ActiveDoc()->SetModifiedFlag(true);
    m_messages->log.entries.clear();

    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    // A write past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // the signal lets the write return an error, which the editor then has to handle like a full
    // disk.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights.
    limit.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limit);
    Command(ID_FILE_SAVE);
    // The limit covers the whole process, the test's own output included, so it is lifted straight
    // after the save and before any check. The signal's handling is restored second: in the other
    // order a write in between could still end the process.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_EQ(m_messages->log.entries.size(), 1u);
    EXPECT_EQ(m_messages->log.entries[0].caption, QStringLiteral("ZelEdit"));
    EXPECT_EQ(m_messages->log.entries[0].text, LoadString(AFX_IDP_FILE_DISKFULL).arg(song));
    // The save has to fail without touching the old file. Writing straight into song.zel would
    // have cut it off at the limit.
    EXPECT_EQ(ReadBytes(song), before);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("song.zel*")});
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(m_work.path()).entryList(QDir::Files), QStringList{QStringLiteral("song.zel")});
    Stop();
}

// The running editor watches the song's file: a change by rename (as sed -i writes) is
// offered as the editor stands in front, and the file replaced by the reload is watched again.
TEST_F(AppTest, TheEditorOffersASongChangedOnDiskAndKeepsWatchingIt) {
    const QString song = CopySong(QStringLiteral("song.zel"));
    ASSERT_TRUE(Start({song}));
    Frame()->activateWindow();
    // Activation may come late or not at all on the offscreen platform. Since the change is
    // offered when the editor is in front, the test is skipped there instead of failing.
    if (!WaitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }))
        GTEST_SKIP() << "the offscreen platform never puts the editor in front";
    m_messages->log.entries.clear();
    // Yes accepts the reload, so the new title can be read from the document below.
    m_messages->log.answer = IDYES;
    const QString offer = LoadString(IDP_FILE_CHANGED_RELOAD).arg(QStringLiteral("song.zel"));
    // The second round is the real point: the first rename puts a new file in the place of the
    // watched one, so a watch tied to the old file would miss the next change.
    for (const char* title : {"first", "second"}) {
        SCOPED_TRACE(title);
        QByteArray bytes = ReadBytes(song);
        const qsizetype at = bytes.indexOf("Title=");
        ASSERT_GE(at, 0);
        // Six is the length of "Title=", so the word goes right after the equals sign. A line
        // "Title=abc" becomes "Title=firstabc" and in the next round "Title=secondfirstabc", which
        // is why the check below looks at the start of the title.
        bytes.insert(at + 6, title);
        WriteBytes(song + QStringLiteral(".new"), bytes);
        // Renaming replaces the song in one step, so the editor cannot catch it half written.
        ASSERT_TRUE(std::rename(QFile::encodeName(song + QStringLiteral(".new")).constData(),
                                QFile::encodeName(song).constData()) == 0);
        ASSERT_TRUE(WaitUntil([this] { return !m_messages->log.entries.empty(); }));
        // One offer for one change. A second box would mean that the same replacement was reported
        // twice.
        EXPECT_EQ(Messages(), QStringList{offer});
        EXPECT_TRUE(ActiveDoc()->m_Header.m_strTitle.startsWith(QString::fromLatin1(title)));
        EXPECT_FALSE(ActiveDoc()->IsModified());
        m_messages->log.entries.clear();
    }
    Stop();
}

// ---------------------------------------------------------------------------------------
// Recent files

TEST_F(AppTest, RecentFileListKeepsTheLastFourNewestFirst) {
    // Stored before the first start and read again at the end of the test, to show that writing
    // the recent files leaves the other settings alone.
    QSettings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit"))
        .setValue(QStringLiteral("Settings/PreviewPages"), 3);
    ASSERT_TRUE(Start());
    QStringList paths;
    // Five files for a list of four: song1.zel, the oldest, has to fall out, which leaves songs 5,
    // 4, 3 and 2.
    for (int i = 1; i <= 5; ++i) {
        paths << QDir::toNativeSeparators(CopySong(QStringLiteral("song%1.zel").arg(i)));
        ASSERT_NE(m_app->GetDocManager()->OpenDocumentFile(paths.last()), nullptr);
    }
    const QStringList expected{paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(m_app->GetRecentFileList().GetNames(), expected);
    {
        // Read while the application is still running, so the list has to be stored as files are
        // opened and not just at exit. The keys count from 1, the list from 0.
        QSettings settings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(
                settings.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toString(),
                expected[i]);
        EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File5")));
    }
    // In the file menu the files stand in the item's place (after the printing commands), named
    // by file in this folder.
    const QStringList items = MenuItems(MenuAt(Frame(), 0));
    // Nine visible items, at 0 to 8, come before this separator: New to Save As, a separator and
    // the three printing commands. The next four places hold the files that replace the one
    // placeholder.
    EXPECT_EQ(items.mid(9, 6),
              (QStringList{QStringLiteral("-"), QStringLiteral("&1 song5.zel"),
                           QStringLiteral("&2 song4.zel"), QStringLiteral("&3 song3.zel"),
                           QStringLiteral("&4 song2.zel"), QStringLiteral("-")}));

    // A file opened again moves up.
    m_app->GetDocManager()->CloseAllDocuments();
    FlushEvents();
    // Song 3 stood third. It moves to the front and the others keep their order, so 5, 4, 3, 2
    // becomes 3, 5, 4, 2 with no duplicate.
    ASSERT_NE(m_app->GetDocManager()->OpenDocumentFile(paths[2]), nullptr);
    EXPECT_EQ(m_app->GetRecentFileList().GetNames(),
              (QStringList{paths[2], paths[4], paths[3], paths[1]}));

    // The next run reads the list, and its items open the files.
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetRecentFileList().GetNames(),
              (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    // The IDs of the entries run on from the first, so + 1 is the second entry, which is song 5
    // after the move above.
    Command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(ChildTitles(Frame()), QStringList{QStringLiteral("song5.zel")});
    EXPECT_EQ(QSettings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit"))
                  .value(QStringLiteral("Settings/PreviewPages"))
                  .toInt(),
              3);
}

TEST_F(AppTest, ARecentFileThatIsGoneLeavesTheList) {
    const QString path = CopySong(QStringLiteral("gone.zel"));
    // Opening the file from the command line puts it in the recent list, which the next start
    // reads back. The file is deleted between the two runs.
    ASSERT_TRUE(Start({path}));
    Stop();
    QFile::remove(path);
    ASSERT_TRUE(Start());
    Command(ID_FILE_MRU_FILE1);
    // The last message is taken because the second start has already reported the missing
    // template.
    EXPECT_EQ(Messages().last(), path + QStringLiteral(" が見つかりません。"));
    EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 0);
    // With its one entry gone, the list is empty and its menu item is disabled again.
    EXPECT_FALSE(IsEnabled(Frame(), ID_FILE_MRU_FILE1));
}

// ---------------------------------------------------------------------------------------
// Panes

TEST_F(AppTest, SongWindowSplitsIntoFourPanesEachWithItsOwnScrollPosition) {
    CopyTemplate();
    ASSERT_TRUE(Start());
    Frame()->show();
    CChildFrame* child = ActiveChildFrame(Frame());
    ASSERT_NE(child, nullptr);
    // A fixed size that leaves room for both splits: half of it is far above the smallest height a
    // pane may have.
    child->resize(600, 400);
    FlushEvents();
    CSplitterWnd* splitter = child->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    // A split box is there as long as its direction can still be split. Both are gone after the
    // two splits, and the vertical one returns once the rows are joined.
    EXPECT_NE(splitter->GetSplitBox(Qt::Vertical), nullptr);
    EXPECT_NE(splitter->GetSplitBox(Qt::Horizontal), nullptr);
    EXPECT_FALSE(splitter->SplitRow(5)); // the upper pane would be under 10 pixels
    ASSERT_TRUE(splitter->SplitRow(splitter->height() / 2));
    ASSERT_TRUE(splitter->SplitColumn(splitter->width() / 2));
    EXPECT_FALSE(splitter->SplitRow(50)); // at most two rows
    EXPECT_EQ(splitter->GetSplitBox(Qt::Vertical), nullptr);
    EXPECT_EQ(splitter->GetSplitBox(Qt::Horizontal), nullptr);

    std::vector<CZelEditView*> views;
    // Stored row by row: 0 and 1 are the upper panes, 2 and 3 the lower ones. The checks below
    // rely on this numbering.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            views.push_back(qobject_cast<CZelEditView*>(splitter->GetPane(r, c)));
    for (CZelEditView* view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument(), ActiveDoc());
    }
    EXPECT_EQ(ActiveDoc()->GetViews().size(), 4u);
    // Scrolls the upper right pane to column 7. Its neighbour in the same row has to stay at
    // column 0, although both show the same document.
    views[1]->Core().ScrollState().ScrollTo(SB_HORZ, 7);
    EXPECT_EQ(views[0]->Core().ScrollState().FirstCol(), 0);

    // F6 and Shift+F6 go round the panes.
    splitter->SetActivePane(0, 0);
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        Command(ID_NEXT_PANE);
        order.push_back(child->GetActiveView());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{views[1], views[2], views[3], views[0]}));
    Command(ID_PREV_PANE);
    EXPECT_EQ(child->GetActiveView(), views[3]);

    // Dragging a divider to the edge joins the panes again.
    QSplitter* rows = splitter->GetRowSplitter();
    // setSizes moves the divider without emitting splitterMoved, which Qt keeps for a drag, so the
    // signal is sent by hand. Its arguments are the position 0 and the divider's index 1, the one
    // before the second row.
    rows->setSizes({0, rows->height()});
    Q_EMIT rows->splitterMoved(0, 1);
    FlushEvents();
    EXPECT_EQ(splitter->GetRowCount(), 1);
    // Joining the rows takes away the two lower or upper views and leaves the columns split, so
    // two of the four remain attached to the document.
    EXPECT_EQ(ActiveDoc()->GetViews().size(), 2u);
    EXPECT_NE(splitter->GetSplitBox(Qt::Vertical), nullptr);
}

// ---------------------------------------------------------------------------------------
// Printing

TEST_F(AppTest, PrintToAPdfFilePrintsTheWholeSongOnPages) {
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils missing";
    const QString song = WorkPath(QStringLiteral("long.zel"));
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("tests/fixtures/long-song.zel")), song));
    // False although the job succeeds: after printing from the command line there is no editor to
    // run. The exit code of 0 is what tells this from a failure. The PDF name stands where the
    // printer's name would go.
    EXPECT_FALSE(Start({QStringLiteral("/pt"), song, QStringLiteral("out.pdf"), QStringLiteral("x"),
                        QStringLiteral("x")}));
    EXPECT_EQ(m_app->ExitCode(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    const QString pdf = WorkPath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The helper returns an empty string when the pages are right. Comparing with it puts the text
    // of any problem into the failure message.
    EXPECT_EQ(CheckLongSongPdf(pdf), QString());
}

// The editor's commands: the preview names the song and its page count, the print dialog's
// printing to a file and the PDF export give the same pages.
TEST_F(AppTest, PreviewPrintAndPdfExportPrintTheWholeSong) {
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils missing";
    const QString song = WorkPath(QStringLiteral("long.zel"));
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("tests/fixtures/long-song.zel")), song));
    ASSERT_TRUE(Start({song}));
    const QString printed = WorkPath(QStringLiteral("printed.pdf"));
    const QString exported = WorkPath(QStringLiteral("exported.pdf"));
    QStringList seen;
    // The hook is called in place of running a dialog and returns the dialog's result, so nothing
    // waits for a user. It notes what it saw in seen, and its kind of dialog decides what it fills
    // in.
    const DialogRunHook old = SetDialogRunHook([&](QDialog& dlg) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dlg)) {
            seen << preview->windowTitle();
            return int{QDialog::Rejected};
        }
        if (auto* print = qobject_cast<QPrintDialog*>(&dlg)) {
            seen << QStringLiteral("print");
            // With an output file name set, Qt's printer writes a PDF, so the print command can be
            // checked without a printer.
            print->printer()->setOutputFileName(printed);
            return int{QDialog::Accepted};
        }
        if (auto* file = qobject_cast<QFileDialog*>(&dlg)) {
            // Notes the proposed name before choosing another. The proposal should be the song's
            // path with the extension changed to pdf.
            seen << file->selectedFiles().value(0);
            file->selectFile(exported);
            return int{QDialog::Accepted};
        }
        return int{QDialog::Rejected};
    });
    for (const unsigned nID : {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_FILE_EXPORT_PDF}) {
        Frame()->GetCommand(nID)->trigger();
        FlushEvents();
    }
    // The hook refers to local variables, so the old one is put back before they go out of scope.
    // This comes before the ASSERT lines, which may leave the test early.
    SetDialogRunHook(old);
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_EQ(seen.size(), 3);
    // Captures the page count from the preview's title. Both PDFs are then held against that
    // number, so the preview, printing and export have to agree on the pages.
    const QRegularExpressionMatch title =
        QRegularExpression(
            QStringLiteral("^印刷プレビュー - Long song 長い曲 \\((\\d+) ページ\\)$"))
            .match(seen[0]);
    ASSERT_TRUE(title.hasMatch()) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("print"));
    EXPECT_EQ(seen[2], WorkPath(QStringLiteral("long.pdf")));
    for (const QString& pdf : {printed, exported}) {
        EXPECT_EQ(CheckLongSongPdf(pdf), QString()) << pdf.toStdString();
        EXPECT_EQ(ReadPrintedPdf(pdf).pages.size(), title.captured(1).toInt());
    }
}

TEST_F(AppTest, ThePrintDialogsPageRangePrintsThosePagesNumberedOfTheWhole) {
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils missing";
    const QString song = WorkPath(QStringLiteral("long.zel"));
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("tests/fixtures/long-song.zel")), song));
    ASSERT_TRUE(Start({song}));
    const QString printed = WorkPath(QStringLiteral("range.pdf"));
    // Stays 0 if the print dialog never appears, and the ASSERT after the run then fails. The
    // range needs at least three pages to exist.
    int nMax = 0;
    const DialogRunHook old = SetDialogRunHook([&](QDialog& dlg) {
        auto* print = qobject_cast<QPrintDialog*>(&dlg);
        if (!print)
            return int{QDialog::Rejected};
        nMax = print->maxPage(); // the song's page count
        print->printer()->setOutputFileName(printed);
        // The mode has to be set along with the numbers, because from 2 to 3 is meant as a choice
        // only in page-range mode.
        print->printer()->setPrintRange(QPrinter::PageRange);
        print->printer()->setFromTo(2, 3);
        return int{QDialog::Accepted};
    });
    Frame()->GetCommand(ID_FILE_PRINT)->trigger();
    FlushEvents();
    SetDialogRunHook(old);
    ASSERT_GE(nMax, 3);
    const PrintedPdf pdf = ReadPrintedPdf(printed);
    // Two pages come out, and they keep their numbers in the whole song: for a song of 5 pages
    // they read "2 / 5" and "3 / 5", not "1 / 2" and "2 / 2".
    ASSERT_EQ(pdf.pages.size(), 2);
    EXPECT_TRUE(pdf.pages[0].contains(QStringLiteral("2 / %1").arg(nMax)));
    EXPECT_TRUE(pdf.pages[1].contains(QStringLiteral("3 / %1").arg(nMax)));
}

TEST_F(AppTest, PrintingWithoutAPrinterSaysSoAndFails) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the test would print";
    const QString song = CopySong(QStringLiteral("song.zel"));
    // Covers both ways of printing from the command line, and both a slash and a dash before the
    // switch. Unlike out.pdf in the PDF test, the name NoSuchPrinter names no file to print to.
    for (const QStringList& args :
         {QStringList{QStringLiteral("/p"), song},
          QStringList{QStringLiteral("-pt"), song, QStringLiteral("NoSuchPrinter"),
                      QStringLiteral("x"), QStringLiteral("x")}}) {
        m_messages->log.entries.clear();
        EXPECT_FALSE(Start(args));
        // Start returns false after successful printing too, so the exit code is what marks this
        // as a failure.
        EXPECT_NE(m_app->ExitCode(), 0);
        EXPECT_EQ(Messages(),
                  QStringList{QStringLiteral("プリンターがインストールされていません。")});
        Stop();
    }
}

// ---------------------------------------------------------------------------------------
// Documents and views, dialogs

namespace {

// A view that draws nothing and only records its updates. The last sender is null both before any
// update and after one without a sender, so m_nUpdates is what tells these apart.
struct CountingView : CViewBase {
    int m_nUpdates = 0;
    CViewBase* m_pLastSender = nullptr;
    void OnUpdate(CViewBase* pSender) override {
        ++m_nUpdates;
        m_pLastSender = pSender;
    }
};

} // namespace

TEST_F(AppTest, UpdateAllViewsSkipsOnlyTheSender) {
    CZelEditDoc doc;
    CountingView a;
    CountingView b;
    doc.AddView(&a);
    doc.AddView(&b);
    // With a as the sender the counts become a 0 and b 1. The null sender below matches no view,
    // so both are told and the counts end at a 1 and b 2.
    doc.UpdateAllViews(&a);
    EXPECT_EQ(a.m_nUpdates, 0);
    EXPECT_EQ(b.m_nUpdates, 1);
    EXPECT_EQ(b.m_pLastSender, &a);
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(a.m_nUpdates, 1);
    EXPECT_EQ(b.m_nUpdates, 2);
    // The document was handed the addresses of two local views, and it is destroyed after them
    // because it was declared first. They are detached while they still exist.
    doc.RemoveView(&a);
    doc.RemoveView(&b);
}

TEST_F(AppTest, AboutBoxShowsTheVersionWithOkAtTheTopRight) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ZelEdit"));
    auto* text = dlg.findChild<QLabel*>(QStringLiteral("versionText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("ZelEdit Version 1.0.1.4"));
    // Searched for by type alone, which is enough in this box. The checks that follow pin its
    // place roughly, right half and upper half, so small differences in fonts do not matter.
    auto* ok = dlg.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_GT(ok->x(), dlg.width() / 2);
    EXPECT_LT(ok->y(), dlg.height() / 2);
    // The box has to be more than three times as wide as it is high, which an OK button placed
    // below the text would hardly allow.
    EXPECT_GT(dlg.width(), dlg.height() * 3);
}

TEST_F(AppTest, QtStandardTextsAreJapanese) {
    // Without a loaded translation, translate() returns the source text, here "&Yes". The Japanese
    // answers therefore show that Qt's own texts are translated, and they have to be so before
    // Start is called.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"),
              QStringLiteral("名前を付けて保存"));
}
