// CZelEditing on a windowless view: scenarios of keys, characters and commands (the song and
// the view before, the actions, then the song with its cursor, the anchor, the scroll
// position, the modified flag and the clipboard), the enabling of the commands, and two views
// of one song.
#include "edit/ZelEditing.h"

#include "align/Align.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned VK_ESCAPE_KEY = 0x1B;

struct Scenario {
    QString name;
    QStringList before; // tracks from 0, u"|"_s the cursor
    int anchor;         // the anchor before; -1: at the cursor column
    QString actions;
    QStringList after;
    int anchorAfter;
    int firstCol = 0;
    int firstTrack = 0;
    bool modified = false;
    std::optional<QString> clipboard = std::nullopt; // the clipboard after; none by default
    int width = 400;                                 // the client area: 40 columns, 10 rows
    int height = 240;                                // (steps of 20 columns and 5 tracks)
    int startCol = 0;                                // m_nFirstCol before
    int startTrack = 0;
};

QString Notes(int n, char ch = 'a') {
    return QString(n, QLatin1Char(ch));
}

// Clipboard text in an action: \n \r \t \s (space) \\ as escapes.
QString Unescape(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == u'n'   ? QChar(u'\n')
               : next == u'r' ? QChar(u'\r')
               : next == u't' ? QChar(u'\t')
               : next == u's' ? QChar(u' ')
                              : next;
    }
    return out;
}

// One action of a scenario: keys L R U D Del BS Sp Esc (S+ holds Shift), 'x a character, #n a
// character code, a command name, clip:TEXT. The view paints after each, as a window does.
void Run(CZelEditing& editing, CEditHost& host, CMemoryClipboard& clipboard,
         const QString& action) {
    static const std::map<QString, unsigned> keys = {
        {u"L"_s, VK_LEFT},     {u"R"_s, VK_RIGHT}, {u"U"_s, VK_UP},     {u"D"_s, VK_DOWN},
        {u"Del"_s, VK_DELETE}, {u"BS"_s, VK_BACK}, {u"Sp"_s, VK_SPACE}, {u"Esc"_s, VK_ESCAPE_KEY}};
    static const std::map<QString, unsigned> commands = {
        {u"copy"_s, ID_EDIT_COPY},      {u"cut"_s, ID_EDIT_CUT},
        {u"paste"_s, ID_EDIT_PASTE},    {u"home"_s, ID_MOVE_HOME},
        {u"end"_s, ID_MOVE_END},        {u"pgl"_s, ID_MOVE_PAGE_LEFT},
        {u"pgr"_s, ID_MOVE_PAGE_RIGHT}, {u"page"_s, ID_SELECT_PAGE},
        {u"all"_s, ID_EDIT_SELECT_ALL}};
    QString key = action;
    host.m_bShift = key.startsWith(u"S+"_s);
    if (host.m_bShift)
        key = key.mid(2);
    if (keys.count(key))
        EXPECT_TRUE(editing.OnKeyDown(keys.at(key)));
    else if (key.startsWith(u'\'') && key.size() == 2)
        EXPECT_TRUE(editing.OnChar(key[1].unicode()));
    else if (key.startsWith(u'#'))
        EXPECT_TRUE(editing.OnChar(key.mid(1).toUInt()));
    else if (commands.count(key))
        EXPECT_TRUE(editing.OnCommand(commands.at(key)));
    else if (key.startsWith(u"clip:"_s))
        clipboard.PutText(Unescape(key.mid(5)));
    else
        ADD_FAILURE() << "unknown action " << action.toStdString();
    host.m_bShift = false;
    host.Paint();
}

void RunScenario(const Scenario& s) {
    SCOPED_TRACE(s.name.toStdString());
    CZelEditDoc doc;
    SetSong(doc.m_Code, s.before);
    doc.m_nAnchorCol = s.anchor < 0 ? doc.m_Code.ColumnOf() : s.anchor;
    CEditHost host(&doc, s.width, s.height);
    host.ScrollState().ScrollTo(SB_HORZ, s.startCol);
    host.ScrollState().ScrollTo(SB_VERT, s.startTrack);
    host.Paint();
    CMemoryClipboard clipboard;
    CZelEditing editing(host, &clipboard);
    for (const QString& action : s.actions.split(u' ', Qt::SkipEmptyParts))
        Run(editing, host, clipboard, action);

    EXPECT_EQ(SongWithCursor(doc.m_Code), s.after);
    EXPECT_EQ(doc.m_nAnchorCol, s.anchorAfter);
    EXPECT_EQ(host.ScrollState().FirstCol(), s.firstCol);
    EXPECT_EQ(host.ScrollState().FirstTrack(), s.firstTrack);
    EXPECT_EQ(doc.IsModified(), s.modified);
    EXPECT_EQ(clipboard.GetText(), s.clipboard);
}

// Tracks to the given one, the others empty (u""_s for an empty track before the cursor's).
QStringList Tracks(std::initializer_list<QString> tracks) {
    return QStringList(tracks);
}

const Scenario kKeys[] = {
    {u"arrows in an empty track"_s, {u"|"_s}, -1, u"L R"_s, {u"|"_s}, 0},
    {u"Delete in an empty track still marks modified"_s,
     {u"|"_s},
     -1,
     u"Del"_s,
     {u"|"_s},
     0,
     0,
     0,
     true},
    {u"Backspace at column 0 removes nothing"_s, {u"|ab"_s}, -1, u"BS"_s, {u"|ab"_s}, 0},
    {u"its character then marks modified"_s, {u"|ab"_s}, -1, u"BS #8"_s, {u"|ab"_s}, 0, 0, 0, true},
    {u"Shift+Right three times selects"_s, {u"|abc"_s}, -1, u"S+R S+R S+R"_s, {u"abc|"_s}, 0},
    {u"then Delete removes the selection"_s,
     {u"|abc"_s},
     -1,
     u"S+R S+R S+R Del"_s,
     {u"|"_s},
     0,
     0,
     0,
     true},
    {u"Shift+Left three times, Delete"_s,
     {u"abc|d"_s},
     -1,
     u"S+L S+L S+L Del"_s,
     {u"|d"_s},
     0,
     0,
     0,
     true},
    {u"Shift+Left over an event selects it"_s, {u"ab[%1]|"_s}, -1, u"S+L"_s, {u"ab|[%1]"_s}, 7},
    {u"Backspace removes it, the cursor stays at the end"_s,
     {u"ab[%1]|"_s},
     -1,
     u"S+L BS"_s,
     {u"ab|"_s},
     2,
     0,
     0,
     true},
    {u"Right at the end collapses with the Shift rule"_s, {u"ab|"_s}, 0, u"R"_s, {u"ab|"_s}, 2},
    {u"Shift+Right at the end keeps the anchor"_s, {u"ab|"_s}, 0, u"S+R"_s, {u"ab|"_s}, 0},
    {u"Left on the first token"_s, {u"|ab"_s}, 2, u"L"_s, {u"|ab"_s}, 0},
    {u"Up on track 0 collapses"_s, {u"ab|c"_s}, 0, u"U"_s, {u"ab|c"_s}, 2},
    {u"Down past a short track, then up"_s,
     {u"abcdefg|h"_s, u"abcd"_s},
     -1,
     u"D U"_s,
     {u"abcd|efgh"_s, u"abcd"_s},
     4},
    {u"Shift+Down keeps the anchor's columns"_s,
     {u"a|bcd"_s, u"abcd"_s},
     3,
     u"S+D"_s,
     {u"abcd"_s, u"a|bcd"_s},
     3},
    {u"Delete without selection"_s, {u"a|bc"_s}, -1, u"Del"_s, {u"a|c"_s}, 1, 0, 0, true},
    {u"Delete at the end removes nothing"_s, {u"ab|"_s}, -1, u"Del"_s, {u"ab|"_s}, 2, 0, 0, true},
    {u"Backspace without selection"_s, {u"ab|c"_s}, -1, u"BS"_s, {u"a|c"_s}, 1, 0, 0, true},
    {u"Backspace with the cursor at the run's start"_s,
     {u"a|bcd"_s},
     3,
     u"BS"_s,
     {u"a|d"_s},
     1,
     0,
     0,
     true},
    {u"Delete realigns the track"_s,
     {u"a|[%1]b"_s, u"c[%2]d"_s},
     -1,
     u"Del"_s,
     {u"a[]|b"_s, u"c[%2]d"_s},
     6,
     0,
     0,
     true},
    {u"Delete with an anchor past the end"_s,
     {u"ab|cd"_s, u""_s},
     9,
     u"Del"_s,
     {u"ab|"_s},
     2,
     0,
     0,
     true},
    {u"other keys do nothing"_s, {u"a|b"_s}, 0, u"Esc"_s, {u"a|b"_s}, 0},
    {u"Space runs the insert-event command only"_s, {u"a|b"_s}, 0, u"Sp"_s, {u"a|b"_s}, 0},
    {u"a note goes in before the cursor"_s, {u"a|b"_s}, 0, u"'c"_s, {u"ac|b"_s}, 2, 0, 0, true},
    {u"every note character"_s,
     {u"|"_s},
     -1,
     u"'o 'z 'a 'l 'A 'X '- '/"_s,
     {u"ozalAX-/|"_s},
     8,
     0,
     0,
     true},
    {u"m and 1 insert nothing but collapse"_s,
     {u"a|bc"_s},
     3,
     u"'m '1 'Y"_s,
     {u"a|bc"_s},
     1,
     0,
     0,
     true},
    {u"a note among events gets a filler"_s,
     {u"|[]y"_s, u"[%1]x"_s},
     -1,
     u"'a"_s,
     {u"[]a|y"_s, u"[%1]x"_s},
     6,
     0,
     0,
     true},
    {u"typing over a selection collapses it"_s, {u"|ab"_s}, 2, u"'c"_s, {u"c|ab"_s}, 1, 0, 0, true},
};

const Scenario kScrolling[] = {
    {u"a key scrolls left to the cursor"_s,
     {u"abcdefgh|ij"_s},
     -1,
     u"Esc"_s,
     {u"abcdefgh|ij"_s},
     8,
     5,
     0,
     false,
     std::nullopt,
     400,
     240,
     25},
    {u"floored at 0"_s,
     {u"abcde|"_s},
     -1,
     u"Esc"_s,
     {u"abcde|"_s},
     5,
     0,
     0,
     false,
     std::nullopt,
     400,
     240,
     30},
    {u"column 39 is still in sight"_s,
     {Notes(39) + u"|b"_s},
     -1,
     u"R"_s,
     {Notes(39) + u"b|"_s},
     40},
    {u"column 40 scrolls half a screen"_s,
     {Notes(40) + u"|b"_s},
     -1,
     u"R"_s,
     {Notes(40) + u"b|"_s},
     41,
     20},
    {u"the column before the key counts"_s,
     {Notes(40) + u"|b"_s},
     -1,
     u"L"_s,
     {Notes(39) + u"|ab"_s},
     39,
     20},
    {u"typing scrolls right only"_s,
     {Notes(45) + u"|"_s},
     -1,
     u"'b"_s,
     {Notes(45) + u"b|"_s},
     46,
     20,
     0,
     true},
    {u"down past the last row"_s,
     Tracks({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"|"_s}), -1, u"D"_s,
     Tracks({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"|"_s}), 0, 0,
     5},
    {u"up above the first row"_s, Tracks({u""_s, u""_s, u""_s, u""_s, u""_s, u"|"_s}), -1, u"U"_s,
     Tracks({u""_s, u""_s, u""_s, u""_s, u"|"_s}), 0, 0, 0, false, std::nullopt, 400, 240, 0, 5},
    // Too narrow and too low for half a screen: one column and one track a step.
    {u"a tiny window steps by one"_s, Tracks({u""_s, u""_s, u"abc|"_s}), -1, u"Esc"_s,
     Tracks({u""_s, u""_s, u"abc|"_s}), 3, 2, 2, false, std::nullopt, 15, 20},
    {u"a window of no size ends too"_s, Tracks({u""_s, u""_s, u"abc|"_s}), -1, u"Esc"_s,
     Tracks({u""_s, u""_s, u"abc|"_s}), 3, 3, 2, false, std::nullopt, 0, 0},
};

const Scenario kClipboard[] = {
    {u"copy"_s, {u"|abc"_s}, 3, u"copy"_s, {u"|abc"_s}, 0, 0, 0, false, u"abc"_s},
    {u"copy events"_s,
     {u"|[]x[%8]"_s, u"[%1]y[%2]"_s},
     11,
     u"copy"_s,
     {u"|[]x[%8]"_s, u"[%1]y[%2]"_s},
     0,
     0,
     0,
     false,
     u"[]x[%8]"_s},
    {u"copy a part of an event takes it whole"_s,
     {u"ab[%3:40]|c"_s},
     3,
     u"copy"_s,
     {u"ab[%3:40]|c"_s},
     7,
     0,
     0,
     false,
     u"[%3:40]"_s},
    {u"copy without selection does nothing"_s,
     {u"a|bc"_s},
     -1,
     u"clip:keep copy"_s,
     {u"a|bc"_s},
     1,
     0,
     0,
     false,
     u"keep"_s},
    {u"cut without selection does nothing"_s, {u"a|bc"_s}, -1, u"cut"_s, {u"a|bc"_s}, 1},
    {u"cut"_s, {u"|abcd"_s}, 2, u"cut"_s, {u"|cd"_s}, 0, 0, 0, true, u"ab"_s},
    {u"cut and paste elsewhere"_s,
     {u"|abcd"_s},
     2,
     u"cut R R paste"_s,
     {u"cdab|"_s},
     2,
     0,
     0,
     true,
     u"ab"_s},
    {u"paste a song file's line"_s,
     {u"x|y"_s},
     -1,
     u"clip:3=ab[%1] paste"_s,
     {u"xab[%1]|y"_s},
     1,
     0,
     0,
     true,
     u"3=ab[%1]"_s},
    {u"an open bracket ends the text"_s,
     {u"x|y"_s},
     -1,
     u"clip:a[%3:x paste"_s,
     {u"xa|y"_s},
     1,
     0,
     0,
     true,
     u"a[%3:x"_s},
    {u"line breaks are skipped"_s,
     {u"|"_s, u""_s, u""_s},
     -1,
     u"clip:ab\\r\\ncd\\nef paste"_s,
     {u"abcdef|"_s},
     0,
     0,
     0,
     true,
     u"ab\r\ncd\nef"_s},
    // Inside brackets too: saved, they would cut the track's line short.
    {u"line breaks inside an event are skipped"_s,
     {u"|x"_s},
     -1,
     u"clip:[%1:a\\r\\nb]c[%2:\\n] paste"_s,
     {u"[%1:ab]c[%2]|x"_s},
     0,
     0,
     0,
     true,
     u"[%1:a\r\nb]c[%2:\n]"_s},
    // What the song holds is what Save writes: a character of no code page 932 is "?" at once.
    {u"a character the file cannot hold becomes ? at once"_s,
     {u"|x"_s},
     -1,
     u"clip:[%1:a\U0001F600b\u2605]c[$7:\uFFFD] paste"_s,
     {u"[%1:a?b\u2605]c[$7:?]|x"_s},
     0,
     0,
     0,
     true,
     u"[%1:a\U0001F600b\u2605]c[$7:\uFFFD]"_s},
    {u"paste with an empty clipboard"_s, {u"a|b"_s}, -1, u"paste"_s, {u"a|b"_s}, 1, 0, 0, true},
    {u"the pasted run and its fillers copy back"_s,
     {u"|[%1]"_s, u"[%2]"_s},
     -1,
     u"clip:x paste copy"_s,
     {u"[]x|[%1]"_s, u"[%2]"_s},
     6,
     0,
     0,
     true,
     u"[]x"_s},
    {u"paste into a selection keeps the anchor"_s,
     {u"a|bc"_s},
     3,
     u"clip:xy paste"_s,
     {u"axy|bc"_s},
     3,
     0,
     0,
     true,
     u"xy"_s},
};

const Scenario kNavigation[] = {
    {u"to start in an empty track"_s, {u""_s, u"|"_s}, -1, u"home"_s, {u""_s, u"|"_s}, 0},
    {u"to start"_s,
     {u"abc|d"_s},
     1,
     u"home"_s,
     {u"|abcd"_s},
     0,
     0,
     0,
     false,
     std::nullopt,
     400,
     240,
     10},
    // The bar's maximum: 40 visible columns (wider than the track) plus 30.
    {u"to end"_s, {u"|abcd"_s}, -1, u"end"_s, {u"abcd|"_s}, 4, 70},
    {u"to end, then a key scrolls back"_s, {u"|abcd"_s}, -1, u"end Esc"_s, {u"abcd|"_s}, 4, 0},
    {u"page left at the left end moves the cursor"_s,
     {Notes(50) + u"|"_s + Notes(10)},
     -1,
     u"pgl"_s,
     {Notes(10) + u"|"_s + Notes(50)},
     10},
    {u"page left to the first token"_s,
     {Notes(30) + u"|"_s + Notes(30)},
     -1,
     u"pgl"_s,
     {u"|"_s + Notes(60)},
     0},
    {u"page left scrolls"_s,
     {Notes(50) + u"|"_s + Notes(10)},
     -1,
     u"pgl"_s,
     {Notes(10) + u"|"_s + Notes(50)},
     10,
     0,
     0,
     false,
     std::nullopt,
     400,
     240,
     25},
    {u"page right near the end"_s,
     {Notes(30) + u"|"_s + Notes(30)},
     -1,
     u"pgr"_s,
     {Notes(60) + u"|"_s},
     60,
     40},
    // The bar holds 80 as 51 (90 - 40 + 1), and the next page starts from there.
    {u"page right three times"_s,
     {u"|"_s + Notes(60)},
     -1,
     u"pgr pgr pgr"_s,
     {Notes(60) + u"|"_s},
     60,
     90},
    {u"page right into an event"_s,
     {u"|"_s + Notes(38) + u"[%1]"_s},
     -1,
     u"pgr"_s,
     {Notes(38) + u"|[%1]"_s},
     38,
     40},
    {u"select page"_s, {u"ab[%8]c|de[%9]f"_s}, -1, u"page"_s, {u"ab[%8]cde|[%9]f"_s}, 7},
    {u"select page at the end"_s, {u"[%8]ab|"_s}, -1, u"page"_s, {u"[%8]ab|"_s}, 7},
    {u"select all"_s, {u"ab|c"_s}, -1, u"all"_s, {u"abc|"_s}, 0},
    {u"select all in an empty track"_s, {u"|"_s}, -1, u"all"_s, {u"|"_s}, 0},
    {u"select all, then cut the track"_s,
     {u"a|b"_s, u"cd"_s},
     -1,
     u"all cut"_s,
     {u"|"_s, u"cd"_s},
     0,
     0,
     0,
     true,
     u"ab"_s},
};

TEST(Editing, Keys) {
    for (const Scenario& s : kKeys)
        RunScenario(s);
}

TEST(Editing, Scrolling) {
    for (const Scenario& s : kScrolling)
        RunScenario(s);
}

TEST(Editing, Clipboard) {
    for (const Scenario& s : kClipboard)
        RunScenario(s);
}

TEST(Editing, Navigation) {
    for (const Scenario& s : kNavigation)
        RunScenario(s);
}

TEST(Editing, SpaceRunsInsertEventThroughTheView) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"a|b"_s});
    CEditHost host(&doc, 400, 240);
    CZelEditing editing(host);
    editing.OnKeyDown(VK_SPACE);
    EXPECT_EQ(host.m_commands, std::vector<unsigned>{ID_INSERT_EVENT});
    EXPECT_FALSE(doc.IsModified());
}

TEST(Editing, CommandsAndTheirState) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"a|bc"_s});
    doc.m_nAnchorCol = 1;
    CEditHost host(&doc, 400, 240);
    CZelEditing editing(host);
    const auto state = [&editing](unsigned nID) -> std::optional<bool> {
        CCmdUI cmdUI(nID);
        if (!editing.OnUpdateCommand(cmdUI))
            return std::nullopt;
        return cmdUI.m_bEnabled;
    };
    EXPECT_EQ(state(ID_EDIT_COPY), false);
    EXPECT_EQ(state(ID_EDIT_CUT), false);
    for (unsigned nID : {ID_EDIT_PASTE, ID_MOVE_HOME, ID_MOVE_END, ID_MOVE_PAGE_LEFT,
                         ID_MOVE_PAGE_RIGHT, ID_SELECT_PAGE, ID_EDIT_SELECT_ALL})
        EXPECT_EQ(state(nID), true) << nID;
    // The dialogs' commands and the framework's belong to others.
    for (unsigned nID : {ID_INSERT_EVENT, ID_SONG_INFO, ID_FILE_SAVE}) {
        EXPECT_EQ(state(nID), std::nullopt) << nID;
        EXPECT_FALSE(editing.OnCommand(nID)) << nID;
    }
    doc.m_nAnchorCol = 3;
    EXPECT_EQ(state(ID_EDIT_COPY), true);
    EXPECT_EQ(state(ID_EDIT_CUT), true);
}

TEST(Editing, ClipboardInUseWithoutOne) {
    CMemoryClipboard clipboard;
    AfxSetClipboard(&clipboard);
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"|ab[%1]"_s});
    doc.m_nAnchorCol = 7;
    CEditHost host(&doc, 400, 240);
    CZelEditing editing(host);
    editing.OnCommand(ID_EDIT_COPY);
    AfxSetClipboard(nullptr);
    EXPECT_EQ(clipboard.GetText(), QString(u"ab[%1]"_s));
}

// The arrows erase and draw the highlight on the view outside painting and repaint the other
// views; edits and the commands repaint every view, or only this one.
TEST(Editing, RepaintsAndTwoViews) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"ab|cd"_s, u"efgh"_s});
    CEditHost a(&doc, 400, 240);
    CEditHost b(&doc, 200, 100);
    CZelEditing editA(a);
    CZelEditing editB(b);

    editA.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(a.m_nInverts, 2);
    EXPECT_EQ(a.m_nUpdates, 0);
    EXPECT_EQ(b.m_nUpdates, 1);

    b.m_bShift = true;
    editB.OnKeyDown(VK_DOWN); // from b: the same cursor, the anchor stays
    b.m_bShift = false;
    EXPECT_EQ(TrackWithCursor(doc.m_Code, 1), u"efg|h"_s);
    EXPECT_EQ(doc.m_nAnchorCol, 3);
    EXPECT_EQ(a.m_nUpdates, 1);
    EXPECT_EQ(b.m_nInverts, 2);

    editA.OnChar('x'); // an edit repaints every view
    EXPECT_EQ(a.m_nUpdates, 2);
    EXPECT_EQ(b.m_nUpdates, 2);
    EXPECT_EQ(SongWithCursor(doc.m_Code), QStringList({u"abcd"_s, u"efgx|h"_s}));

    editB.OnCommand(ID_MOVE_HOME); // invalidates only the view that ran it
    EXPECT_EQ(b.m_nInvalidated, 1);
    EXPECT_EQ(a.m_nInvalidated, 0);
    EXPECT_EQ(a.m_nUpdates, 2);

    editA.OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(a.m_nUpdates, 3);
    EXPECT_EQ(b.m_nUpdates, 3);

    // Without a surface outside painting nothing is inverted, and the move still happens.
    a.m_bWithDC = false;
    editA.OnKeyDown(VK_LEFT);
    EXPECT_EQ(a.m_nInverts, 2);
    EXPECT_EQ(TrackWithCursor(doc.m_Code, 1), u"efgx|h"_s);
}

} // namespace
