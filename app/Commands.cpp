// The menus, accelerator table, tool bar and status bar of the application.
#include "app/Commands.h"

#include "resources/ResourceIds.h"

#include <QRegularExpression>
#include <iterator>

namespace {

// Turns command ids into what the user sees and presses: menu texts, menus, keys, tool bar buttons
// and status bar panes. MenuText looks an id up in kMenuTexts, SplitMenuText takes the text apart,
// and AllCommandIds lists the table's ids, from which CMainFrame::OnCreate sets up the actions.
// The remaining functions return fixed lists. The key shown beside a menu item comes from
// kMenuTexts but the key that works from MainFrameAccelTable, so a shortcut has to be changed in
// both.
struct MenuTextEntry {
    unsigned nID;
    // Points at a literal, which lasts as long as the program and ends in a zero, as
    // QString::fromUtf16 needs when it gets no length.
    const char16_t* text;
};

// A row is the label, then after a tab the key, with the mnemonic last; without a key the mnemonic
// stays in the label. Keep one row for an id: MenuText stops at the first match, while
// AllCommandIds would list the id twice. The pane commands have empty texts so that they still
// appear in AllCommandIds.
const MenuTextEntry kMenuTexts[] = {
    {ID_SONG_INFO, u"曲情報\tCtrl+I(&I)"},
    {ID_INSERT_EVENT, u"イベントの挿入\tSpace"},
    {ID_MOVE_PAGE_RIGHT, u"1ページ右へ\tCtrl+→"},
    {ID_MOVE_PAGE_LEFT, u"1ページ左へ\tCtrl+←"},
    {ID_MOVE_END, u"終端へ\tAlt+→"},
    {ID_MOVE_HOME, u"先頭へ\tAlt+←"},
    {ID_SELECT_PAGE, u"ページの選択\tCtrl+P(&P)"},
    {ID_FILE_NEW, u"新規作成\tCtrl+N(&N)"},
    {ID_FILE_OPEN, u"開く...\tCtrl+O(&O)"},
    {ID_FILE_CLOSE, u"閉じる(&C)"},
    {ID_FILE_SAVE, u"上書き保存\tCtrl+S(&S)"},
    {ID_FILE_SAVE_AS, u"名前を付けて保存(&A)..."},
    {ID_FILE_PRINT, u"印刷...\tCtrl+Shift+P(&P)"},
    {ID_FILE_PRINT_PREVIEW, u"印刷プレビュー(&V)"},
    {ID_FILE_EXPORT_PDF, u"PDF に書き出し...(&D)"},
    {ID_FILE_MRU_FILE1, u"最近使ったファイル"},
    {ID_APP_EXIT, u"終了\tAlt+F4(&X)"},
    {ID_EDIT_CUT, u"切り取り\tCtrl+X(&T)"},
    {ID_EDIT_COPY, u"コピー\tCtrl+C(&C)"},
    {ID_EDIT_PASTE, u"貼り付け\tCtrl+V(&P)"},
    {ID_EDIT_PASTE_ROWS, u"行ごとに貼り付け\tCtrl+Shift+V(&L)"},
    {ID_EDIT_SELECT_ALL, u"すべて選択\tCtrl+A(&A)"},
    {ID_EDIT_UNDO, u"元に戻す\tCtrl+Z(&U)"},
    {ID_EDIT_REDO, u"やり直し\tCtrl+Y(&R)"},
    {ID_VIEW_TOOLBAR, u"ツール バー(&T)"},
    {ID_VIEW_STATUS_BAR, u"ステータス バー(&S)"},
    {ID_VIEW_ZOOM_IN, u"拡大\tCtrl++(&I)"},
    {ID_VIEW_ZOOM_OUT, u"縮小\tCtrl+-(&O)"},
    {ID_VIEW_ZOOM_RESET, u"100%\tCtrl+0(&Z)"},
    {ID_VIEW_PIN_LABELS, u"トラック名を固定(&L)"},
    {ID_WINDOW_NEW, u"新しいウィンドウを開く(&N)"},
    {ID_WINDOW_CASCADE, u"重ねて表示(&C)"},
    {ID_WINDOW_TILE_HORZ, u"並べて表示(&T)"},
    {ID_WINDOW_ARRANGE, u"アイコンの整列(&A)"},
    {ID_WINDOW_SPLIT, u"分割(&P)"},
    {ID_APP_ABOUT, u"バージョン情報(&A)..."},
    {ID_NEXT_PANE, u""},
    {ID_PREV_PANE, u""},
};

} // namespace

QString MenuText(unsigned nID) {
    for (const MenuTextEntry& entry : kMenuTexts)
        if (entry.nID == nID)
            return QString::fromUtf16(entry.text);
    return QString();
}

// For "拡大\tCtrl++(&I)" the text becomes "拡大(&I)", the name "拡大" and the key Ctrl++.
// "名前を付けて保存(&A)..." has no tab, so its text stays whole, its name loses the mnemonic and the dots,
// and its key is empty.
CMenuItemText SplitMenuText(const QString& strMenuText) {
    const qsizetype tab = strMenuText.indexOf(u'\t');
    QString text = tab < 0 ? strMenuText : strMenuText.left(tab);
    QString key = tab < 0 ? QString() : strMenuText.mid(tab + 1);
    // The mnemonic "(&N)" closes the text on the original platform, after the key.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&(.)\\)$"));
    // The mnemonic has to leave the key before the key is parsed, or "Ctrl+N(&N)" would not read
    // as Ctrl+N. An empty key does not match, and the text then keeps the mnemonic it already has.
    if (const QRegularExpressionMatch m = mnemonic.match(key); m.hasMatch()) {
        key.chop(m.capturedLength());
        text += m.captured();
    }
    QString name = text;
    // The bracketed mnemonic goes as a whole before any single ampersand; the other way round
    // "(&N)" would be left in the name as "(N)".
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    name.remove(u'&');
    name.remove(QStringLiteral("..."));
    // Portable key text spells the arrow keys as words, so "Ctrl+→" has to become "Ctrl+Right"
    // before it can be parsed.
    key.replace(u'←', QStringLiteral("Left"));
    key.replace(u'→', QStringLiteral("Right"));
    // PortableText reads the key names the same way whatever language the system uses. An empty
    // string gives an empty sequence, so no key is shown.
    return {text, name.trimmed(), QKeySequence::fromString(key, QKeySequence::PortableText)};
}

// A command left out of kMenuTexts is missing here too, and CMainFrame::OnCreate then gives its
// action no text or key.
std::vector<unsigned> AllCommandIds() {
    std::vector<unsigned> ids;
    for (const MenuTextEntry& entry : kMenuTexts)
        ids.push_back(entry.nID);
    return ids;
}

// Each id here is in SongMenu as well; commands that need an open song are left out.
std::vector<MenuDef> MainFrameMenu() {
    return {
        {QStringLiteral("ファイル(&F)"),
         {ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_MRU_FILE1, ID_SEPARATOR, ID_APP_EXIT}},
        {QStringLiteral("表示(&V)"), {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}},
        {QStringLiteral("ヘルプ(&H)"), {ID_APP_ABOUT}},
    };
}

// The order of the menus matters: counted from 0 the window menu is at 4, and CMainFrame::OnCreate
// picks it by kWindowMenuIndex. Adding or removing a menu before it means changing that constant.
std::vector<MenuDef> SongMenu() {
    return {
        {QStringLiteral("ファイル(&F)"),
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEPARATOR,
          ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_EXPORT_PDF, ID_SEPARATOR, ID_FILE_MRU_FILE1,
          ID_SEPARATOR, ID_APP_EXIT}},
        {QStringLiteral("編集(&E)"),
         {ID_EDIT_UNDO, ID_EDIT_REDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
          ID_EDIT_PASTE_ROWS, ID_SEPARATOR, ID_SELECT_PAGE, ID_EDIT_SELECT_ALL, ID_SEPARATOR,
          ID_SONG_INFO, ID_INSERT_EVENT}},
        {QStringLiteral("表示(&V)"),
         {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_SEPARATOR, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT,
          ID_VIEW_ZOOM_RESET, ID_SEPARATOR, ID_VIEW_PIN_LABELS}},
        {QStringLiteral("移動(&M)"),
         {ID_MOVE_HOME, ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END}},
        {QStringLiteral("ウィンドウ(&W)"),
         {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE,
          ID_WINDOW_SPLIT}},
        {QStringLiteral("ヘルプ(&H)"), {ID_APP_ABOUT}},
    };
}

// A command may have several rows, as Copy has with Ctrl+C and Ctrl+Insert, but each key stands in
// one row, so that it names one command. Space is shown in the menu text of ID_INSERT_EVENT yet
// has no row, because the song view handles it and sends the command through commandRequested.
// Ctrl+P selects a page; printing is on Ctrl+Shift+P.
std::vector<ACCEL> MainFrameAccelTable() {
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), ID_EDIT_PASTE_ROWS},
        {QKeySequence(Qt::CTRL | Qt::Key_A), ID_EDIT_SELECT_ALL},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), ID_EDIT_REDO},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_SELECT_PAGE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_I), ID_SONG_INFO},
        {QKeySequence(Qt::ALT | Qt::Key_Left), ID_MOVE_HOME},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), ID_MOVE_PAGE_LEFT},
        {QKeySequence(Qt::CTRL | Qt::Key_Right), ID_MOVE_PAGE_RIGHT},
        {QKeySequence(Qt::ALT | Qt::Key_Right), ID_MOVE_END},
        // Plus is Shift+; on a Japanese keyboard and Shift+= on others: Ctrl+; and Ctrl+= as
        // well, so that the key works without Shift too.
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), ID_VIEW_ZOOM_IN},
        {QKeySequence(Qt::CTRL | Qt::Key_Semicolon), ID_VIEW_ZOOM_IN},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), ID_VIEW_ZOOM_IN},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), ID_VIEW_ZOOM_OUT},
        {QKeySequence(Qt::CTRL | Qt::Key_0), ID_VIEW_ZOOM_RESET},
    };
}

// The empty comments at the line ends keep a code formatter from joining the lines, so that a line
// stays one group of buttons with its closing separator.
std::vector<unsigned> MainFrameToolBar() {
    return {
        ID_FILE_NEW,     ID_FILE_OPEN,      ID_FILE_SAVE,       ID_SEPARATOR,               //
        ID_EDIT_CUT,     ID_EDIT_COPY,      ID_EDIT_PASTE,      ID_SEPARATOR,               //
        ID_SONG_INFO,    ID_SEPARATOR,                                                      //
        ID_INSERT_EVENT, ID_SEPARATOR,                                                      //
        ID_MOVE_HOME,    ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END,  ID_SEPARATOR, //
        ID_APP_ABOUT,
    };
}

// CMainFrame::OnCreate puts the cursor readout in at index 1, between the message pane and the
// first indicator, and so relies on the message pane being first and alone before the indicators.
std::vector<unsigned> StatusBarIndicators() {
    return {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}
