// zeltool edit end to end: editing scenarios replayed through the editor's own windows (keys,
// pointer, wheel, scroll bars, commands), and the command's own rules: its JSON, scripts,
// errors and output.
#include "tests/support/TestSupport.h"
#include "tests/tools/ZeltoolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Readable JSON in failure messages.
void PrintTo(const QJsonObject& json, std::ostream* os) {
    *os << QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
}
void PrintTo(const QJsonValue& value, std::ostream* os) {
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

struct Result : ZeltoolResult {
    QJsonObject json;
};

Result Zeltool(const QStringList& args, const QByteArray& input = QByteArray()) {
    Result r{RunZeltool(args, input, 60000), {}};
    r.json = QJsonDocument::fromJson(r.out).object();
    return r;
}

// A song file with the given [Code] lines ("0=abc\n2=[%8]x").
QByteArray Song(const char* code) {
    QByteArray bytes("TZEL;\r\nTimeBase=480\r\n[Code]\r\n");
    for (const QByteArray& line : QByteArray(code).split('\n'))
        if (!line.isEmpty())
            bytes += line + "\r\n";
    return bytes;
}

// The tracks of a result in the same form: "t=tokens" for each track that is not empty.
QString TracksOf(const QJsonObject& json) {
    QStringList lines;
    const QJsonArray tracks = json[u"tracks"].toArray();
    for (qsizetype t = 0; t < tracks.size(); ++t) {
        QString text;
        for (const QJsonValue& token : tracks[t].toArray())
            text += token.toString();
        if (!text.isEmpty())
            lines << QStringLiteral("%1=%2").arg(t).arg(text);
    }
    return lines.join(u'\n');
}

QJsonObject Scroll(int nMin, int nMax, int nPage, int nPos) {
    return QJsonObject{{QStringLiteral("min"), nMin},
                       {QStringLiteral("max"), nMax},
                       {QStringLiteral("page"), nPage},
                       {QStringLiteral("pos"), nPos}};
}

class ZeltoolEditTest : public ::testing::Test {
protected:
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Result Edit(const QByteArray& song, const QStringList& actions,
                const QStringList& options = {}) {
        return Zeltool(QStringList{QStringLiteral("edit"), Write("song.zel", song)} + options +
                       actions);
    }
    QTemporaryDir m_dir;
};

// Actions as written on the command line.
using Actions = std::vector<std::string>;

Actions operator+(Actions a, const Actions& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One editing scenario: the song before, the actions, then the song, cursor and selection
// after, with whatever else the scenario is about.
struct Scenario {
    const char* name;
    const char* before; // [Code] lines
    Actions actions;
    const char* after; // the tracks after, in the same form (empty tracks left out)
    int track = 0;     // the cursor after
    int column = 0;
    int anchor = 0;
    bool modified = false;
    std::optional<int> firstCol = {};
    std::optional<int> firstTrack = {};
    std::optional<QJsonValue> clipboard = {}; // a text, or null for none
    const char* size = nullptr;               // --size
    std::optional<QJsonObject> hScroll = {};  // the horizontal bar's record
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class EditScenario : public ZeltoolEditTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(EditScenario, Replays) {
    const Scenario& s = GetParam();
    QStringList options;
    if (s.size)
        options << QStringLiteral("--size") << QString::fromUtf8(s.size);
    QStringList actions;
    for (const std::string& action : s.actions)
        actions << QString::fromStdString(action);
    const Result r = Edit(Song(s.before), actions, options);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TracksOf(r.json), QString::fromUtf8(s.after));
    const QJsonObject cursor = r.json[u"cursor"].toObject();
    EXPECT_EQ(cursor[u"track"].toInt(), s.track);
    EXPECT_EQ(cursor[u"column"].toInt(), s.column);
    EXPECT_EQ(r.json[u"anchor"].toInt(), s.anchor);
    EXPECT_EQ(r.json[u"modified"].toBool(), s.modified);
    if (s.firstCol) {
        EXPECT_EQ(r.json[u"firstCol"].toInt(), *s.firstCol);
    }
    if (s.firstTrack) {
        EXPECT_EQ(r.json[u"firstTrack"].toInt(), *s.firstTrack);
    }
    if (s.clipboard) {
        EXPECT_EQ(r.json[u"clipboard"], *s.clipboard);
    }
    if (s.hScroll) {
        EXPECT_EQ(r.json[u"hScroll"].toObject(), *s.hScroll);
    }
    EXPECT_EQ(r.json[u"messages"].toArray(), QJsonArray());
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

Actions Repeat(const char* action, int n) {
    return Actions(static_cast<std::size_t>(n), action);
}

// The grid with both scroll positions at 0: column c of track t is at x = 32 + 10c, its row at
// y = 24t; these give a point inside the cell.
std::string At(const char* action, int column, int track) {
    return std::string(action) + ":" + std::to_string(37 + 10 * column) + "," +
           std::to_string(24 * track + 10);
}

// Keys: arrows with and without Shift, deleting, typing, and the caret kept in sight.
const Scenario kKeyboard[] = {
    {.name = "ArrowsInAnEmptyTrackChangeNothing",
     .before = "0=ab",
     .actions = {"key:Down", "key:Left", "key:Right"},
     .after = "0=ab",
     .track = 1},
    {.name = "DeleteInAnEmptyTrackStillMarksModified",
     .before = "0=ab",
     .actions = {"key:Down", "key:Delete"},
     .after = "0=ab",
     .track = 1,
     .modified = true},
    {.name = "BackspaceAtColumnZeroRemovesNothingButItsCharacterMarksModified",
     .before = "0=ab",
     .actions = {"key:Backspace"},
     .after = "0=ab",
     .modified = true},
    {.name = "DownIntoAShorterTrackGoesToItsEndAndUpKeepsThatColumn",
     .before = "0=abcdefgh\n1=abcd",
     .actions = Repeat("key:Right", 7) + Actions{"key:Down", "key:Up"},
     .after = "0=abcdefgh\n1=abcd",
     .column = 4,
     .anchor = 4},
    {.name = "DownIntoAShorterTrack",
     .before = "0=abcdefgh\n1=abcd",
     .actions = Repeat("key:Right", 7) + Actions{"key:Down"},
     .after = "0=abcdefgh\n1=abcd",
     .track = 1,
     .column = 4,
     .anchor = 4},
    {.name = "ShiftRightSelects",
     .before = "0=abcx",
     .actions = Repeat("key:Shift+Right", 3),
     .after = "0=abcx",
     .column = 3},
    {.name = "DeleteRemovesTheSelection",
     .before = "0=abcx",
     .actions = Repeat("key:Shift+Right", 3) + Actions{"key:Delete"},
     .after = "0=x",
     .modified = true},
    {.name = "DeleteRemovesASelectionMadeLeftwards",
     .before = "0=abcx",
     .actions = Repeat("key:Right", 3) + Repeat("key:Shift+Left", 3) + Actions{"key:Delete"},
     .after = "0=x",
     .modified = true},
    {.name = "ShiftUpKeepsTheSelectedColumns",
     .before = "0=abcd\n1=efgh",
     .actions = {"key:Down", "key:Right", "key:Shift+Right", "key:Shift+Right", "key:Shift+Up"},
     .after = "0=abcd\n1=efgh",
     .column = 3,
     .anchor = 1},
    {.name = "DeleteWithoutSelectionRemovesTheTokenAtTheCursor",
     .before = "0=abc",
     .actions = {"key:Right", "key:Delete"},
     .after = "0=ac",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "BackspaceRemovesTheTokenBeforeTheCursor",
     .before = "0=abc",
     .actions = {"key:Right", "key:Right", "key:Backspace"},
     .after = "0=ac",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "ShiftLeftFromTheEndSelectsAnEvent",
     .before = "0=a[%1]",
     .actions = {"key:Right", "key:Right", "key:Shift+Left"},
     .after = "0=a[%1]",
     .column = 1,
     .anchor = 6},
    {.name = "BackspaceRemovesTheSelectedEventAndTheCursorStaysAtTheEnd",
     .before = "0=a[%1]",
     .actions = {"key:Right", "key:Right", "key:Shift+Left", "key:Backspace"},
     .after = "0=a",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "TypingNotesInsertsThemBeforeTheCursor",
     .before = "0=x",
     .actions = {"type:ab-/"},
     .after = "0=ab-/x",
     .column = 4,
     .anchor = 4,
     .modified = true},
    {.name = "ShiftWithALetterTypesTheCapital",
     .before = "0=x",
     .actions = {"key:Shift+a", "key:B"},
     .after = "0=ABx",
     .column = 2,
     .anchor = 2,
     .modified = true},
    {.name = "TypingANonNoteCollapsesTheSelectionAndMarksModified",
     .before = "0=abc",
     .actions = {"key:Shift+Right", "key:Shift+Right", "type:m1"},
     .after = "0=abc",
     .column = 2,
     .anchor = 2,
     .modified = true},
    {.name = "TypingOverASelectionInsertsAtTheCursor",
     .before = "0=abc",
     .actions = {"key:Shift+Right", "key:Shift+Right", "type:x"},
     .after = "0=abxc",
     .column = 3,
     .anchor = 3,
     .modified = true},
    {.name = "ANoteWhereOtherTracksHoldEventsGetsAFillerBeforeIt",
     .before = "0=[%1]\n1=[%2]",
     .actions = {"type:a"},
     .after = "0=[]a[%1]\n1=[%2]",
     .column = 6,
     .anchor = 6,
     .modified = true},
    {.name = "ATypedNoteTakesTheFillerThatStoodAloneInItsSlot",
     .before = "0=[]y\n1=[%1]x",
     .actions = {"type:a"},
     .after = "0=[]ay\n1=[%1]x",
     .column = 6,
     .anchor = 6,
     .modified = true},
    {.name = "EnterTabEscapeAndSpaceTypeCharactersThatInsertNothing",
     // Space first asks for an event; nothing answers the dialog, so it is cancelled.
     .before = "0=abc",
     .actions = {"key:Shift+Right", "key:Enter", "key:Tab", "key:Escape", "key:Space"},
     .after = "0=abc",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "ASecondWindowEditsTheSameSong",
     .before = "0=abc",
     .actions = {"key:Right", "command:57648", "type:x", "key:Shift+Right"},
     .after = "0=axbc",
     .column = 3,
     .anchor = 2,
     .modified = true,
     .firstCol = 0},
    {.name = "ShiftDeleteIsCut",
     .before = "0=abc",
     .actions = {"key:Shift+Right", "key:Shift+Delete"},
     .after = "0=bc",
     .modified = true,
     .clipboard = QJsonValue(QStringLiteral("a"))},
    {.name = "CtrlDeleteIsDelete",
     .before = "0=abc",
     .actions = {"key:Ctrl+Delete"},
     .after = "0=bc",
     .modified = true,
     .clipboard = QJsonValue()},
    {.name = "CtrlBackspaceIsBackspace",
     .before = "0=abc",
     .actions = {"key:Right", "key:Ctrl+Backspace"},
     .after = "0=bc",
     .modified = true},
    {.name = "CtrlDownIsDown",
     .before = "0=abc\n1=de",
     .actions = {"key:Ctrl+Down"},
     .after = "0=abc\n1=de",
     .track = 1},
    {.name = "AnyKeyScrollsLeftUntilTheCursorColumnShows",
     // To end: m_nFirstCol 130; Insert then steps back by 20 until column 100 shows.
     .before = "0=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
               "aaaaaaaaaaaaaaaaaaaaaa",
     .actions = {"command:32783", "key:Insert"},
     .after = "0=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
              "aaaaaaaaaaaaaaaaaaaaaa",
     .column = 100,
     .anchor = 100,
     .firstCol = 90,
     .size = "400x480"},
    {.name = "DownScrollsByHalfTheRows",
     .before = "0=a",
     .actions = Repeat("key:Down", 6),
     .after = "0=a",
     .track = 6,
     .firstTrack = 2,
     .size = "800x120"},
    {.name = "TypingPastTheRightEdgeScrollsRight",
     .before = "0=",
     .actions = {"type:aaaaaaaaaaaaaaaaaaaaaaa"},
     .after = "0=aaaaaaaaaaaaaaaaaaaaaaa",
     .column = 23,
     .anchor = 23,
     .modified = true,
     .firstCol = 10,
     .size = "200x200"},
    {.name = "ATinyWindowDoesNotHang",
     .before = "0=abcdef",
     .actions = Repeat("key:Right", 5) + Actions{"type:a", "key:Down", "key:Down"},
     .after = "0=abcdeaf",
     .track = 2,
     .column = 0,
     .anchor = 0,
     .modified = true,
     .size = "15x15"},
};

// Copy, cut and paste through the clipboard's text.
const Scenario kClipboard[] = {
    {.name = "CopyPutsTheTokensOnTheClipboardAndCollapses",
     .before = "0=abcd",
     .actions = {"key:Shift+Right", "key:Shift+Right", "key:Shift+Right", "key:Ctrl+C"},
     .after = "0=abcd",
     .column = 3,
     .anchor = 3,
     .clipboard = QJsonValue(QStringLiteral("abc"))},
    {.name = "CopyWritesEventsInTheirFileForm",
     .before = "0=[]x[%8]\n1=[%1]y[%2]",
     .actions = {"key:Ctrl+A", "key:Ctrl+Insert"},
     .after = "0=[]x[%8]\n1=[%1]y[%2]",
     .column = 11,
     .anchor = 11,
     .clipboard = QJsonValue(QStringLiteral("[]x[%8]"))},
    {.name = "CtrlCWithoutSelectionLeavesTheClipboard",
     .before = "0=abc",
     .actions = {"clipboard:keep", "key:Right", "key:Ctrl+C"},
     .after = "0=abc",
     .column = 1,
     .anchor = 1,
     .clipboard = QJsonValue(QStringLiteral("keep"))},
    {.name = "CopyCommandIsDisabledWithoutSelection",
     .before = "0=abc",
     .actions = {"command:57634", "command:57635"},
     .after = "0=abc",
     .clipboard = QJsonValue()},
    {.name = "CutThenPasteElsewhereInTheTrack",
     .before = "0=abcde",
     .actions = {"key:Shift+Right", "key:Shift+Right", "key:Ctrl+X", "key:Right", "key:Right",
                 "key:Right", "key:Ctrl+V"},
     .after = "0=cdeab",
     .column = 5,
     .anchor = 3,
     .modified = true,
     .clipboard = QJsonValue(QStringLiteral("ab"))},
    {.name = "PasteSkipsWhatIsNoToken",
     .before = "0=x",
     .actions = {"clipboard:3=ab[%1]", "key:Shift+Insert"},
     .after = "0=ab[%1]x",
     .column = 7,
     .modified = true},
    {.name = "PasteStopsAtAnUnclosedBracket",
     .before = "0=x",
     .actions = {"clipboard:a[%3:x", "key:Ctrl+V"},
     .after = "0=ax",
     .column = 1,
     .modified = true},
    {.name = "PasteIgnoresLineBreaks",
     .before = "0=x\n1=y",
     .actions = {"clipboard:a\\r\\nb\\nc", "key:Ctrl+V"},
     .after = "0=abcx\n1=y",
     .column = 3,
     .modified = true},
    {.name = "PasteOfNothingStillMarksModified",
     .before = "0=x",
     .actions = {"command:57637"},
     .after = "0=x",
     .modified = true,
     .clipboard = QJsonValue()},
    {.name = "CopyAfterAPasteCopiesThePastedTokens",
     .before = "0=x",
     .actions = {"clipboard:ab", "key:Ctrl+V", "clipboard:other", "key:Ctrl+C"},
     .after = "0=abx",
     .column = 2,
     .anchor = 2,
     .modified = true,
     .clipboard = QJsonValue(QStringLiteral("ab"))},
};

// The navigation and selection commands, by key and from the menu.
const Scenario kNavigation[] = {
    {.name = "ToStartInAnEmptyTrack",
     .before = "0=abc",
     .actions = {"key:Down", "key:Alt+Left"},
     .after = "0=abc",
     .track = 1,
     .firstCol = 0},
    {.name = "ToEndScrollsToTheMaximum",
     .before = "0=abc",
     .actions = {"key:Alt+Right"},
     .after = "0=abc",
     .column = 3,
     .anchor = 3,
     .firstCol = 110,
     // The bar keeps its thumb within the range less a page.
     .hScroll = Scroll(0, 110, 80, 31)},
    {.name = "ToStartFromTheEnd",
     .before = "0=abc",
     .actions = {"command:32783", "command:32784"},
     .after = "0=abc",
     .firstCol = 0},
    {.name = "PageLeftAtTheLeftEndStillMovesTheCursor",
     .before = "0=abcdefgh",
     .actions = {"key:Right", "key:Right", "key:Right", "key:Right", "key:Right", "key:Ctrl+Left"},
     .after = "0=abcdefgh",
     .firstCol = 0,
     .size = "200x200"},
    {.name = "PageLeftReadsThePositionTheBarHolds",
     // To end: m_nFirstCol 130, the bar 111 (130 - 20 + 1); page left then goes to 91.
     .before = "0=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
               "aaaaaaaaaaaaaaaaaaaaaa",
     .actions = {"command:32783", "command:32782"},
     .after = "0=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
              "aaaaaaaaaaaaaaaaaaaaaa",
     .column = 80,
     .anchor = 80,
     .firstCol = 91,
     .size = "200x200",
     .hScroll = Scroll(0, 130, 20, 91)},
    {.name = "PageRightNearTheEndGoesToTheEnd",
     .before = "0=abc",
     .actions = {"key:Ctrl+Right"},
     .after = "0=abc",
     .column = 3,
     .anchor = 3,
     .firstCol = 80},
    {.name = "SelectPageOnPageBegin",
     .before = "0=a[%8]bc[%9]d",
     .actions = {"key:Right", "key:Ctrl+P"},
     .after = "0=a[%8]bc[%9]d",
     .column = 8,
     .anchor = 6},
    {.name = "SelectPageOnPageEnd",
     .before = "0=a[%8]bc[%9]d",
     .actions = {"key:Right", "key:Right", "key:Right", "key:Right", "command:32796"},
     .after = "0=a[%8]bc[%9]d",
     .column = 8,
     .anchor = 6},
    {.name = "SelectPageWithoutMarkers",
     .before = "0=abc",
     .actions = {"key:Right", "key:Ctrl+P"},
     .after = "0=abc",
     .column = 1,
     .anchor = 1},
    {.name = "SelectPageOnPageBeginWithoutPageEndSelectsTheMarker",
     .before = "0=a[%8]b",
     .actions = {"key:Right", "key:Ctrl+P"},
     .after = "0=a[%8]b",
     .column = 1,
     .anchor = 6},
    {.name = "SelectPageAtTheEndSelectsNothing",
     .before = "0=a[%8]b[%9]",
     .actions = {"key:Alt+Right", "key:Ctrl+P"},
     .after = "0=a[%8]b[%9]",
     .column = 12,
     .anchor = 12},
    {.name = "SelectAllSelectsTheCursorTrack",
     .before = "0=abc\n1=de",
     .actions = {"key:Right", "key:Ctrl+A"},
     .after = "0=abc\n1=de",
     .column = 3},
    {.name = "SelectAllOnAnEmptyTrack",
     .before = "0=abc",
     .actions = {"key:Down", "command:57642"},
     .after = "0=abc",
     .track = 1},
    {.name = "UndoKeysWithNothingToUndoDoNothing",
     .before = "0=abc",
     .actions = {"key:Ctrl+Z", "key:Alt+Backspace"},
     .after = "0=abc"},
};

// Undo and redo, by their keys and commands: each kind of step, the fillers of other tracks,
// the cursor, anchor and scroll restored, the save point, the clipboard left alone.
const Scenario kUndo[] = {
    {.name = "CtrlZUndoesATypedNote",
     .before = "0=ab\n1=cd",
     .actions = {"type:x", "key:Ctrl+Z"},
     .after = "0=ab\n1=cd"},
    {.name = "AltBackspaceUndoes",
     .before = "0=ab",
     .actions = {"type:xy", "key:Alt+Backspace"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "CtrlYRedoes",
     .before = "0=ab",
     .actions = {"type:x", "key:Ctrl+Z", "key:Ctrl+Y"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "CtrlShiftZRedoes",
     .before = "0=ab",
     .actions = {"type:x", "key:Ctrl+Z", "key:Ctrl+Shift+Z"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "CommandsUndoAndRedo",
     .before = "0=ab",
     .actions = {"type:xy", "command:57643", "command:57643", "command:57644"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "RedoWithNothingUndoneDoesNothing",
     .before = "0=ab",
     .actions = {"type:x", "key:Ctrl+Y", "command:57644"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "PasteUndoneTakesTheFillersOfOtherTracks",
     .before = "0=ab\n1=cd",
     .actions = {"clipboard:[%2]", "key:Ctrl+V", "key:Ctrl+Z"},
     .after = "0=ab\n1=cd",
     .clipboard = QJsonValue(QStringLiteral("[%2]"))},
    {.name = "PasteRedoneBringsThemBack",
     .before = "0=ab\n1=cd",
     .actions = {"clipboard:[%2]", "key:Ctrl+V", "key:Ctrl+Z", "key:Ctrl+Y"},
     .after = "0=[%2]ab\n1=[]cd",
     .column = 5,
     .modified = true},
    {.name = "DeleteOfASelectionUndone",
     .before = "0=abcd",
     .actions = {"key:Shift+Right", "key:Shift+Right", "key:Delete", "key:Ctrl+Z"},
     .after = "0=abcd",
     .column = 2},
    {.name = "CutUndoneLeavesTheClipboard",
     .before = "0=abcd",
     .actions = {"key:Right", "key:Shift+Right", "key:Shift+Right", "key:Ctrl+X", "key:Ctrl+Z"},
     .after = "0=abcd",
     .column = 3,
     .anchor = 1,
     .clipboard = QJsonValue(QStringLiteral("bc"))},
    {.name = "EventInsertionUndone",
     .before = "0=ab\n1=cd",
     .actions = {"event-dialog:ok;kind=1;number=8", "key:Space", "key:Ctrl+Z"},
     .after = "0=ab\n1=cd"},
    {.name = "EventInsertionRedone",
     .before = "0=ab\n1=cd",
     .actions = {"event-dialog:ok;kind=1;number=8", "key:Space", "key:Ctrl+Z", "key:Ctrl+Y"},
     .after = "0=[%8]ab\n1=[]cd",
     .column = 5,
     .modified = true},
    {.name = "EventEditUndone",
     .before = "0=[%1]a\n1=[]b",
     .actions = {"event-dialog:ok;kind=2;number=7", "dblclick:35,10", "key:Ctrl+Z"},
     .after = "0=[%1]a\n1=[]b"},
    {.name = "UndoPastTheSavePointMarksModified",
     .before = "0=ab",
     .actions = {"type:xy", "key:Ctrl+S", "key:Ctrl+Z"},
     .after = "0=xab",
     .column = 1,
     .anchor = 1,
     .modified = true},
    {.name = "RedoBackToTheSavePointClearsIt",
     .before = "0=ab",
     .actions = {"type:xy", "key:Ctrl+S", "key:Ctrl+Z", "key:Ctrl+Y"},
     .after = "0=xyab",
     .column = 2,
     .anchor = 2},
    {.name = "ASavePointAmongDroppedStepsIsGone",
     .before = "0=ab",
     .actions = {"type:xy", "key:Ctrl+S", "key:Ctrl+Z", "type:z", "key:Ctrl+Z", "key:Ctrl+Z"},
     .after = "0=ab",
     .modified = true},
    {.name = "UndoScrollsBackToTheRestoredCursor",
     .before = "0="
               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
               "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     .actions = {"type:b", "key:Ctrl+Right", "key:Ctrl+Z"},
     .after = "0="
              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     .firstCol = 0,
     .firstTrack = 0},
    {.name = "UndoScrollsDownToTheRestoredTrack",
     .before = "0=ab\n18=cd",
     .actions =
         Repeat("key:Down", 18) + Actions{"type:x"} + Repeat("key:Up", 18) + Actions{"key:Ctrl+Z"},
     .after = "0=ab\n18=cd",
     .track = 18,
     .firstTrack = 14,
     .size = "800x120"},
};

// The pointer, the wheel and the scroll bars.
const Scenario kMouse[] = {
    {.name = "PressRightOfTheLastTokenGoesToTheEnd",
     .before = "0=abc",
     .actions = {"click:300,10"},
     .after = "0=abc",
     .column = 3,
     .anchor = 3},
    {.name = "PressBelowTheLastRowLandsInTheLastTrack",
     .before = "0=abc",
     .actions = {"click:35,470"},
     .after = "0=abc",
     .track = 18},
    {.name = "PressOverTheLabelsLandsOnTheFirstToken",
     .before = "2=abc",
     .actions = {At("click", 2, 2), "click:5,58"},
     .after = "2=abc",
     .track = 2},
    {.name = "PressAtX35IsTheFirstToken",
     .before = "2=abc",
     .actions = {At("click", 2, 2), "click:35,58"},
     .after = "2=abc",
     .track = 2},
    {.name = "DragRightSelectsUpToTheTokenUnderThePointer",
     .before = "1=abcdef",
     .actions = {At("press", 1, 1), At("move", 3, 1), At("release", 4, 1)},
     .after = "1=abcdef",
     .track = 1,
     .column = 4,
     .anchor = 1},
    {.name = "DragOutsideTheWindowKeepsTheTrack",
     .before = "1=abcdef",
     .actions = {At("press", 3, 1), "move:-500,34", "move:5000,-300", "release:5000,900"},
     .after = "1=abcdef",
     .track = 1,
     .column = 6,
     .anchor = 3},
    {.name = "DragFarLeftGivesTheFirstToken",
     .before = "1=abcdef",
     .actions = {At("press", 3, 1), "move:5000,34", "release:-500,2000"},
     .after = "1=abcdef",
     .track = 1,
     .column = 0,
     .anchor = 3},
    {.name = "ReleaseWithoutPressMovesTheCursorInItsTrack",
     .before = "0=abcdef",
     .actions = {At("release", 3, 5)},
     .after = "0=abcdef",
     .column = 3},
    {.name = "WheelTowardTheUserScrollsRight",
     .before = "0=abc",
     .actions = {"wheel:-120", "wheel:-120", "wheel:120"},
     .after = "0=abc",
     .firstCol = 1},
    {.name = "WheelAwayAtTheLeftEndStays",
     .before = "0=abc",
     .actions = {"wheel:120"},
     .after = "0=abc",
     .firstCol = 0},
    {.name = "WheelBelowANotchScrollsNothing",
     .before = "0=abc",
     .actions = {"wheel:-60", "wheel:-60", "wheel:-119"},
     .after = "0=abc",
     .firstCol = 0},
    {.name = "WheelWithTheRightButtonScrollsAPage",
     .before = "0=abc",
     .actions = {"wheel:-120,right"},
     .after = "0=abc",
     .firstCol = 80},
    // Every action starts with no key held but those it names: a modifier of the key before
    // does not turn the page into a column.
    {.name = "WheelAfterShiftRightScrollsAPage",
     .before = "0=abc",
     .actions = {"key:Shift+Right", "wheel:-120,right"},
     .after = "0=abc",
     .column = 1,
     .firstCol = 80},
    {.name = "WheelAfterCtrlVScrollsAPage",
     .before = "0=abc",
     .actions = {"clipboard:x", "key:Ctrl+V", "wheel:-120,right"},
     .after = "0=xabc",
     .column = 1,
     .modified = true,
     .firstCol = 80,
     .clipboard = QJsonValue(QStringLiteral("x"))},
    {.name = "VerticalPageCodesMoveOneTrack",
     .before = "0=abc",
     .actions = {"vscroll:3", "vscroll:3", "vscroll:2"},
     .after = "0=abc",
     .firstTrack = 1,
     .size = "800x120"},
    {.name = "RightEndOfTheHorizontalBar",
     .before = "0=abc",
     .actions = {"hscroll:7"},
     .after = "0=abc",
     .firstCol = 110},
    {.name = "HorizontalThumbTrack",
     .before = "0=abc",
     .actions = {"hscroll:5,17", "hscroll:0", "hscroll:8"},
     .after = "0=abc",
     .firstCol = 16},
    {.name = "LeftDoubleClickPlacesTheCursorAndLeavesTheSong",
     // Its dialog has no answer queued: it is cancelled.
     .before = "0=a[%8]bc",
     .actions = {At("dblclick", 2, 0)},
     .after = "0=a[%8]bc",
     .column = 1,
     .anchor = 1},
    {.name = "RightDoubleClickSelectsThePage",
     .before = "0=a[%8]bc[%9]d",
     .actions = {At("rdblclick", 6, 0)},
     .after = "0=a[%8]bc[%9]d",
     .column = 8,
     .anchor = 6},
    {.name = "RightDoubleClickWithoutMarkersLeavesACaret",
     .before = "0=abc",
     .actions = {At("rdblclick", 1, 0)},
     .after = "0=abc",
     .column = 1,
     .anchor = 1},
};

INSTANTIATE_TEST_SUITE_P(Keyboard, EditScenario, ::testing::ValuesIn(kKeyboard), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Clipboard, EditScenario, ::testing::ValuesIn(kClipboard), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Navigation, EditScenario, ::testing::ValuesIn(kNavigation), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Mouse, EditScenario, ::testing::ValuesIn(kMouse), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Undo, EditScenario, ::testing::ValuesIn(kUndo), ScenarioName);

// ---------------------------------------------------------------------------------------
// The command itself.

TEST_F(ZeltoolEditTest, WithoutActionsGivesTheOpenedSongAndTheView) {
    const QString path = Write("song.zel", Song("0=ab\n1=[%1]c"));
    const Result r = Zeltool({QStringLiteral("edit"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Everything dump gives, and the view and session beside it.
    QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), path}).out).object();
    for (auto it = dumped.begin(); it != dumped.end(); ++it)
        EXPECT_EQ(r.json[it.key()], it.value()) << it.key().toStdString();
    EXPECT_EQ(r.json[u"anchor"].toInt(-1), 0);
    EXPECT_EQ(r.json[u"firstCol"].toInt(-1), 0);
    EXPECT_EQ(r.json[u"firstTrack"].toInt(-1), 0);
    // 800 pixels: 80 columns, the range 30 beyond; 480 pixels show all 19 rows.
    EXPECT_EQ(r.json[u"hScroll"].toObject(), Scroll(0, 110, 80, 0));
    EXPECT_EQ(r.json[u"vScroll"].toObject(), Scroll(0, 1, 1, 0));
    EXPECT_EQ(r.json[u"modified"], QJsonValue(false));
    EXPECT_EQ(r.json[u"clipboard"], QJsonValue());
    EXPECT_EQ(r.json[u"messages"], QJsonValue(QJsonArray()));
    EXPECT_EQ(r.json.keys().size(), dumped.keys().size() + 8);
}

TEST_F(ZeltoolEditTest, SizeAndResizeSetTheClientArea) {
    const struct {
        QStringList args;
        QJsonObject h, v;
    } cases[] = {
        {{QStringLiteral("--size"), QStringLiteral("400x200")},
         Scroll(0, 70, 40, 0),
         Scroll(0, 11, 1, 0)},
        {{QStringLiteral("resize:400,200")}, Scroll(0, 70, 40, 0), Scroll(0, 11, 1, 0)},
        {{QStringLiteral("--size"), QStringLiteral("400x200"), QStringLiteral("resize:1000,700")},
         Scroll(0, 130, 100, 0),
         Scroll(0, 1, 1, 0)},
        {{QStringLiteral("--size"), QStringLiteral("20x30")},
         Scroll(0, 33, 2, 0),
         Scroll(0, 18, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = Edit(Song("0=abc"), c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.json[u"hScroll"].toObject(), c.h);
        EXPECT_EQ(r.json[u"vScroll"].toObject(), c.v);
    }
}

TEST_F(ZeltoolEditTest, ClipboardActionTakesEscapes) {
    const Result r = Edit(Song("0=a"), {QStringLiteral("clipboard:a\\nb\\tc\\\\d\\re")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json[u"clipboard"].toString(), QStringLiteral("a\nb\tc\\d\re"));
}

TEST_F(ZeltoolEditTest, ScriptLinesFollowTheArguments) {
    const QString script = Write("script.txt", "# a comment\n\nclipboard:two\r\n"
                                               "resize:400,200\n# clipboard:three\n");
    const Result r =
        Edit(Song("0=a"), {QStringLiteral("clipboard:one")}, {QStringLiteral("--script"), script});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json[u"clipboard"].toString(), QStringLiteral("two"));
    EXPECT_EQ(r.json[u"hScroll"].toObject(), Scroll(0, 70, 40, 0));

    // "-" reads the script from standard input.
    const Result in = Zeltool({QStringLiteral("edit"), Write("song.zel", Song("0=a")),
                               QStringLiteral("--script"), QStringLiteral("-")},
                              "clipboard:from stdin\n");
    ASSERT_EQ(in.code, 0) << in.err.toStdString();
    EXPECT_EQ(in.json[u"clipboard"].toString(), QStringLiteral("from stdin"));
}

TEST_F(ZeltoolEditTest, BadActionStopsTheRunNamingIt) {
    const struct {
        const char* action;
        const char* reason;
    } cases[] = {
        {"key:Foo", "unknown key Foo"},
        {"key:Ctrl+", "unknown key Ctrl+"},
        {"key:", "no key"},
        {"bogus:1", "unknown action bogus"},
        {"nocolon", "not an action"},
        {"click:1", "expected X,Y"},
        {"move:a,b", "expected X,Y"},
        {"wheel:x", "expected DELTA"},
        {"wheel:120,left", "expected DELTA"},
        {"hscroll:9", "expected CODE"},
        {"vscroll:1,2,3", "expected CODE"},
        {"command:1", "unknown command ID 1"},
        {"command:abc", "unknown command ID abc"},
        {"clipboard:a\\q", "unknown escape \\q"},
        {"clipboard:a\\", "a lone \\"},
        {"resize:1,2,3", "expected W,H"},
        {"resize:99999,10", "expected W,H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const QString out = m_dir.filePath(QStringLiteral("out.zel"));
        const Result r =
            Edit(Song("0=a"), {QStringLiteral("clipboard:x"), QString::fromUtf8(c.action)},
                 {QStringLiteral("-o"), out});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.startsWith(
            QStringLiteral("zeltool edit: action 2 \"%1\": ").arg(QString::fromUtf8(c.action))))
            << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.reason))) << err.toStdString();
    }

    // In a script the line is named too.
    const QString script = Write("script.txt", "# first\nkey:Left\n\nkey:Nope\n");
    const Result r =
        Edit(Song("0=a"), {QStringLiteral("key:Right")}, {QStringLiteral("--script"), script});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("zeltool edit: action 3 \"key:Nope\" (script line 4): unknown "
                                 "key Nope"))
        << r.err.toStdString();
}

TEST_F(ZeltoolEditTest, NotASongGivesOneAndWritesNothing) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    const Result r = Zeltool({QStringLiteral("edit"), Write("bad.zel", "hello"),
                              QStringLiteral("-o"), out, QStringLiteral("type:abc")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ZeltoolEditTest, UsageErrors) {
    const QString song = Write("song.zel", Song("0=a"));
    const QStringList cases[] = {
        {QStringLiteral("edit")},
        {QStringLiteral("edit"), m_dir.filePath(QStringLiteral("missing.zel"))},
        {QStringLiteral("edit"), song, QStringLiteral("--size")},
        {QStringLiteral("edit"), song, QStringLiteral("--size"), QStringLiteral("800")},
        {QStringLiteral("edit"), song, QStringLiteral("--size"), QStringLiteral("-1x5")},
        {QStringLiteral("edit"), song, QStringLiteral("--bogus")},
        {QStringLiteral("edit"), song, QStringLiteral("--script"),
         m_dir.filePath(QStringLiteral("missing.txt"))},
        {QStringLiteral("edit"), song, QStringLiteral("-o"),
         m_dir.filePath(QStringLiteral("no/such/dir/out.zel"))},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Zeltool(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
    const Result help = Zeltool({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("edit FILE [--size WxH] [--script SCRIPT] [-o OUT] [ACTION...]"));
}

TEST_F(ZeltoolEditTest, OutputIsWhatFormatWritesOfTheResult) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    const Result r =
        Edit(QByteArray("TZEL;\r\nTitle=t\r\n[Code]\r\n0=ab\r\n1=[%1]c\r\n"),
             {QStringLiteral("type:xy"), QStringLiteral("key:Down"), QStringLiteral("key:Delete")},
             {QStringLiteral("-o"), out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray saved = Read(out);
    ASSERT_FALSE(saved.isEmpty());
    const QString again = m_dir.filePath(QStringLiteral("again.zel"));
    ASSERT_EQ(Zeltool({QStringLiteral("format"), out, QStringLiteral("-o"), again}).code, 0);
    EXPECT_EQ(saved, Read(again));
    const QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), out}).out).object();
    EXPECT_EQ(dumped[u"tracks"], r.json[u"tracks"]);
    EXPECT_EQ(dumped[u"header"], r.json[u"header"]);
}

TEST_F(ZeltoolEditTest, OutputCanReplaceTheSong) {
    const QString path = Write("song.zel", Song("0=ab"));
    const Result r = Zeltool(
        {QStringLiteral("edit"), path, QStringLiteral("-o"), path, QStringLiteral("type:x")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), path}).out).object();
    EXPECT_EQ(TracksOf(dumped), QStringLiteral("0=xab"));
}

// Dialogs answered from the actions, through their real controls.
TEST_F(ZeltoolEditTest, DialogsTakeTheQueuedAnswers) {
    const struct {
        QStringList actions;
        const char* after;
        const char* title;
        QJsonArray messages;
        bool modified;
    } cases[] = {
        // Space inserts an event: Control 7 with the value 100.
        {{QStringLiteral("event-dialog:ok;kind=2;number=7;text=100"), QStringLiteral("key:Space")},
         "0=[$7:100]abc",
         "",
         {},
         true},
        // Cancelled: only the space character's marking stays.
        {{QStringLiteral("event-dialog:cancel"), QStringLiteral("key:Space")},
         "0=abc",
         "",
         {},
         true},
        // Without an answer the dialog is cancelled too.
        {{QStringLiteral("command:32779")}, "0=abc", "", {}, false},
        {{QStringLiteral("info-dialog:ok;title=New"), QStringLiteral("key:Ctrl+I")},
         "0=abc",
         "New",
         {},
         true},
        // Undone and redone: the header as it was, then as the dialog left it.
        {{QStringLiteral("info-dialog:ok;title=New"), QStringLiteral("key:Ctrl+I"),
          QStringLiteral("key:Ctrl+Z")},
         "0=abc",
         "",
         {},
         false},
        {{QStringLiteral("info-dialog:ok;title=New"), QStringLiteral("key:Ctrl+I"),
          QStringLiteral("key:Ctrl+Z"), QStringLiteral("key:Ctrl+Y")},
         "0=abc",
         "New",
         {},
         true},
        // An OK that changes no field is no step: nothing to undo, the song still modified.
        {{QStringLiteral("info-dialog:ok"), QStringLiteral("key:Ctrl+I"),
          QStringLiteral("key:Ctrl+Z")},
         "0=abc",
         "",
         {},
         true},
        // A time base that is no number is refused with the framework's message, and the
        // refused dialog is cancelled.
        {{QStringLiteral("info-dialog:ok;title=New;timebase=abc"), QStringLiteral("command:32774")},
         "0=abc",
         "",
         {QStringLiteral("Please enter an integer.")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.join(u' ').toStdString());
        const Result r = Edit(Song("0=abc"), c.actions);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(TracksOf(r.json), QString::fromUtf8(c.after));
        EXPECT_EQ(r.json[u"header"].toObject()[u"title"].toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(r.json[u"messages"].toArray(), c.messages);
        EXPECT_EQ(r.json[u"modified"].toBool(), c.modified);
    }

    // A malformed answer is a bad action, found before the song opens.
    const Result bad = Edit(
        Song("0=abc"), {QStringLiteral("key:Right"), QStringLiteral("event-dialog:ok;kind=9")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.startsWith("zeltool edit: action 2 \"event-dialog:ok;kind=9\": "))
        << bad.err.toStdString();
}

TEST_F(ZeltoolEditTest, SaveInTheSessionLeavesTheFile) {
    const QByteArray before = Song("0=ab");
    const QString path = Write("song.zel", before);
    const Result r = Zeltool(
        {QStringLiteral("edit"), path, QStringLiteral("type:x"), QStringLiteral("key:Ctrl+S")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(r.json[u"modified"], QJsonValue(false));
    EXPECT_EQ(r.json[u"messages"], QJsonValue(QJsonArray()));
}

TEST_F(ZeltoolEditTest, CommandsThatNeedAUserDoNotHang) {
    // File new, open and the About box need the application or a user; Save As is cancelled.
    const Result r =
        Edit(Song("0=ab"), {QStringLiteral("key:Ctrl+N"), QStringLiteral("key:Ctrl+O"),
                            QStringLiteral("command:57664"), QStringLiteral("command:57604"),
                            QStringLiteral("command:57648"), QStringLiteral("key:F6")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TracksOf(r.json), QStringLiteral("0=ab"));

    const Result closed = Edit(Song("0=ab"), {QStringLiteral("command:57602")});
    EXPECT_EQ(closed.code, 2);
    EXPECT_TRUE(closed.err.contains("closed the song window")) << closed.err.toStdString();
}

} // namespace
