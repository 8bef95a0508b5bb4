// zeltool edit end to end: the editing scenarios (tests/edit/EditScenarios.h) replayed through
// the editor's own windows, with what only the windows add (key translation, accelerators,
// the dialogs' steps, the pointer, the wheel and the scroll bars), and the command's own
// rules: its JSON, scripts, errors and output.
#include "tests/edit/EditScenarios.h"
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
// The braces and commas keep empty tracks visible: nothing in track 0 and abc in track 1 prints as
// {, abc}.
void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{' << texts.join(u", ").toStdString() << '}';
}
// QJsonDocument takes an object or an array at its top, not a bare value, so the value is wrapped:
// null prints as [null] and the number 3 as [3].
void PrintTo(const QJsonValue& value, std::ostream* os) {
    *os << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

using namespace Qt::StringLiterals;

namespace {

// The exit code and both output streams come from the base. When standard output is no JSON
// object, json is empty and lookups in it give their defaults.
struct Result : ZeltoolResult {
    QJsonObject json;
};

Result Zeltool(const QStringList& args, const QByteArray& input = QByteArray()) {
    Result r{RunZeltool(args, input, 60000), {}};
    // A parse error is not reported here. The tests look at the exit code before they read json,
    // so a failed run shows its error text and not a row of missing values.
    r.json = QJsonDocument::fromJson(r.out).object();
    return r;
}

// A song file with the given [Code] lines ("0=abc\n2=[%8]x").
QByteArray Song(const char* code) {
    QByteArray bytes("TZEL;\r\nTimeBase=480\r\n[Code]\r\n");
    // A newline at the end of the text leaves an empty piece behind it; dropping empty pieces
    // keeps blank lines out of the file. The text "0=ab\n1=c" becomes two lines, each ended by
    // "\r\n" like the header lines.
    for (const QByteArray& line : QByteArray(code).split('\n'))
        if (!line.isEmpty())
            bytes += line + "\r\n";
    return bytes;
}

// The tracks of a result in the same form: "t=tokens" for each track that is not empty.
QString TracksOf(const QJsonObject& json) {
    QStringList lines;
    const QJsonArray tracks = json[u"tracks"].toArray();
    // The index in the array is the track number, so a gap stays visible: with track 1 empty the
    // text goes from "0=" straight to "2=".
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
    // Two QJsonObjects are equal only when their keys agree as well as their values, so a scroll
    // record with one key more or less than these four fails the comparison.
    return QJsonObject{{QStringLiteral("min"), nMin},
                       {QStringLiteral("max"), nMax},
                       {QStringLiteral("page"), nPage},
                       {QStringLiteral("pos"), nPos}};
}

class ZeltoolEditTest : public ::testing::Test {
protected:
    // The file closes when f goes out of scope, before the caller can start zeltool on the
    // returned path. A name written a second time loses its old contents, as WriteOnly truncates.
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A file that cannot be opened gives the same empty bytes as an empty one. A test that
    // compares two files must first make sure that one of them holds something.
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The song is written anew on each call, so the cases of a loop do not see each other's edits.
    // On the command line the options stand between the path and the actions.
    Result Edit(const QByteArray& song, const QStringList& actions,
                const QStringList& options = {}) {
        return Zeltool(QStringList{QStringLiteral("edit"), Write("song.zel", song)} + options +
                       actions);
    }
    // gtest builds a new fixture object for each test, so each has a folder of its own, removed
    // with its songs and outputs by the destructor.
    QTemporaryDir m_dir;
};

// A song file with the given tracks from track 0.
QByteArray SongOf(const QStringList& tracks) {
    QByteArray code;
    // An empty track still gets its line, such as "0=", and the tracks after it keep their
    // numbers: an empty text followed by abc gives "0=" and "1=abc".
    for (qsizetype t = 0; t < tracks.size(); ++t)
        code += QByteArray::number(t) + '=' + tracks[t].toUtf8() + '\n';
    return Song(code.constData());
}

// The tracks of a result as the scenarios write them: "|" where the cursor stands, trailing
// empty tracks left out. A note is one column wide, an event five.
QStringList TracksWithCursor(const QJsonObject& json) {
    const QJsonArray tracks = json[u"tracks"].toArray();
    const QJsonObject cursor = json[u"cursor"].toObject();
    // A missing number becomes -1, which matches no track and no column. The mark is then left
    // out, and the comparison with a scenario that shows a cursor fails.
    const qsizetype nCursorTrack = cursor[u"track"].toInt(-1);
    const int nCursorCol = cursor[u"column"].toInt(-1);
    QStringList texts;
    for (qsizetype t = 0; t < tracks.size(); ++t) {
        QString text;
        int col = 0;
        // col is the column where the next token starts, so the mark goes in front of the token
        // under the cursor. For [%8]abc and cursor column 6, col runs 0, 5, 6 and the text becomes
        // [%8]a|bc. A column in the middle of an event equals no start and leaves no mark.
        for (const QJsonValue& value : tracks[t].toArray()) {
            const QString token = value.toString();
            if (t == nCursorTrack && col == nCursorCol)
                text += u'|';
            text += token;
            col += token.startsWith(u'[') ? 5 : 1;
        }
        // The position behind the last token is not reached in the loop. In an empty track that is
        // column 0, and the text is the mark alone.
        if (t == nCursorTrack && col == nCursorCol)
            text += u'|';
        texts << text;
    }
    // A track with nothing but the cursor holds "|" and is kept, and so are the empty tracks above
    // it: a cursor in track 18 of a song with one filled track gives 19 texts.
    while (!texts.isEmpty() && texts.back().isEmpty())
        texts.pop_back();
    return texts;
}

// The editing scenarios (tests/edit/EditScenarios.h) through the editor's windows, and the
// inputs only the windows take.
class EditScenarioTest : public ZeltoolEditTest,
                         public ::testing::WithParamInterface<EditScenario> {};

TEST_P(EditScenarioTest, Replays) {
    const EditScenario& s = GetParam();
    // The song goes through a file, which has no place for a cursor. A scenario that begins
    // elsewhere cannot be replayed, so it stops here and does not go on to a misleading difference
    // in the result.
    ASSERT_FALSE(s.song.join(QString()).contains(u'|')) << "zeltool opens a song at its start";
    ASSERT_EQ(s.startAnchor, -1) << "zeltool opens a song at its start";
    QStringList actions;
    for (const EditInput& input : s.inputs) {
        actions << input.Action();
        // An input that has no action form yields an empty text. Passed on, it would be an empty
        // argument on the command line, so the test ends before the run.
        ASSERT_FALSE(actions.back().isEmpty()) << "an input zeltool edit cannot give";
    }
    // The client size decides how many columns and tracks are in view, and with that firstCol,
    // firstTrack and the scroll ranges compared below; each scenario therefore brings its own.
    const QStringList options = {QStringLiteral("--size"),
                                 QStringLiteral("%1x%2").arg(s.size.width()).arg(s.size.height())};
    const Result r = Edit(SongOf(s.song), actions, options);
    // An ASSERT, as a failed run has no state worth comparing and the checks below would bury its
    // error text.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TracksWithCursor(r.json), s.after);
    // The -1 keeps a key that is gone from the JSON from reading as 0, a common expected value
    // here.
    EXPECT_EQ(r.json[u"anchor"].toInt(-1), s.anchor);
    EXPECT_EQ(r.json[u"modified"].toBool(), s.modified);
    EXPECT_EQ(r.json[u"firstCol"].toInt(-1), s.firstCol);
    EXPECT_EQ(r.json[u"firstTrack"].toInt(-1), s.firstTrack);
    // A scenario without a clipboard text expects null. An empty string is a different QJsonValue
    // and would not pass for it.
    EXPECT_EQ(r.json[u"clipboard"], s.clipboard ? QJsonValue(*s.clipboard) : QJsonValue());
    // The bar is compared just for the scenarios that give a record of it; for the others its
    // range and position stay unchecked.
    if (s.hScroll) {
        EXPECT_EQ(r.json[u"hScroll"].toObject(),
                  Scroll(s.hScroll->min, s.hScroll->max, s.hScroll->page, s.hScroll->pos));
    }
    // A message box raised during the replay is listed here, so an unexpected one fails the
    // scenario even when the tracks come out right.
    EXPECT_EQ(r.json[u"messages"].toArray(), QJsonArray());
}

// gtest puts this text last in the test's name, as in
// Accelerators/EditScenarioTest.Replays/CtrlYRedoes. Such names may hold letters, digits and
// underscores, and must differ within one table.
std::string ScenarioName(const ::testing::TestParamInfo<EditScenario>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, EditScenarioTest, ::testing::ValuesIn(KeyScenarios()), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Scrolling, EditScenarioTest, ::testing::ValuesIn(ScrollScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Clipboard, EditScenarioTest, ::testing::ValuesIn(ClipboardScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Navigation, EditScenarioTest, ::testing::ValuesIn(NavigationScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Undo, EditScenarioTest, ::testing::ValuesIn(UndoScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Modified, EditScenarioTest, ::testing::ValuesIn(ModifiedScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(DialogUndo, EditScenarioTest, ::testing::ValuesIn(DialogUndoScenarios()),
                         ScenarioName);

// The session's view: 80 columns and all 19 rows.
const QSize kWindow(800, 480);

// The grid with both scroll positions at 0: column c of track t is at x = 32 + 10c, its row at
// y = 24t; these give a point inside the cell.
EditInput At(const char* action, int column, int track) {
    // The 37 is the 32 pixels before the first column plus half a column, and 10 lies well inside
    // a row of 24. At("press", 3, 1) gives "press:67,34", in column 3 of track 1.
    return Window(QStringLiteral("%1:%2,%3")
                      .arg(QString::fromUtf8(action))
                      .arg(37 + 10 * column)
                      .arg(24 * track + 10));
}

// What the window's key translation adds: modifiers that make another key, capitals, the
// characters of Enter, Tab, Escape and Space, a second window.
const EditScenario kKeyTranslation[] = {
    {.name = "ShiftWithALetterTypesTheCapital",
     .song = {u"x"_s},
     .inputs = {Key(u"Shift+a"_s), Key(u"B"_s)},
     .after = {u"AB|x"_s},
     .anchor = 2,
     .modified = true,
     .size = kWindow},
    {.name = "EnterTabEscapeAndSpaceTypeCharactersThatInsertNothing",
     // Space first asks for an event; nothing answers the dialog, so it is cancelled.
     .song = {u"abc"_s},
     .inputs = {Key(u"Shift+Right"_s), Key(u"Enter"_s), Key(u"Tab"_s), Key(u"Escape"_s),
                Key(u"Space"_s)},
     .after = {u"a|bc"_s},
     .anchor = 1,
     .size = kWindow},
    {.name = "ASecondWindowEditsTheSameSong",
     .song = {u"abc"_s},
     .inputs = {Key(u"Right"_s), Window(u"command:57648"_s), Type(u"x"_s), Key(u"Shift+Right"_s)},
     .after = {u"axb|c"_s},
     .anchor = 2,
     .modified = true,
     .size = kWindow},
    {.name = "ShiftDeleteIsCut",
     .song = {u"abc"_s},
     .inputs = {Key(u"Shift+Right"_s), Key(u"Shift+Delete"_s)},
     .after = {u"|bc"_s},
     .modified = true,
     .clipboard = u"a"_s,
     .size = kWindow},
    {.name = "CtrlDeleteIsDelete",
     .song = {u"abc"_s},
     .inputs = {Key(u"Ctrl+Delete"_s)},
     .after = {u"|bc"_s},
     .modified = true,
     .size = kWindow},
    {.name = "CtrlBackspaceIsBackspace",
     .song = {u"abc"_s},
     .inputs = {Key(u"Right"_s), Key(u"Ctrl+Backspace"_s)},
     .after = {u"|bc"_s},
     .modified = true,
     .size = kWindow},
    {.name = "CtrlDownIsDown",
     .song = {u"abc"_s, u"de"_s},
     .inputs = {Key(u"Ctrl+Down"_s)},
     .after = {u"abc"_s, u"|de"_s},
     .size = kWindow},
};

// The accelerators: each key runs its command.
const EditScenario kAccelerators[] = {
    {.name = "CtrlCCopiesAndCollapses",
     .song = {u"abcd"_s},
     .inputs = Keys(u"Shift+Right"_s, 3) + EditInputs{Key(u"Ctrl+C"_s)},
     .after = {u"abc|d"_s},
     .anchor = 3,
     .clipboard = u"abc"_s,
     .size = kWindow},
    {.name = "CtrlAAndCtrlInsertCopyTheTrack",
     .song = {u"[]x[%8]"_s, u"[%1]y[%2]"_s},
     .inputs = {Key(u"Ctrl+A"_s), Key(u"Ctrl+Insert"_s)},
     .after = {u"[]x[%8]|"_s, u"[%1]y[%2]"_s},
     .anchor = 11,
     .clipboard = u"[]x[%8]"_s,
     .size = kWindow},
    {.name = "CtrlCWithoutSelectionLeavesTheClipboard",
     .song = {u"abc"_s},
     .inputs = {Clip(u"keep"_s), Key(u"Right"_s), Key(u"Ctrl+C"_s)},
     .after = {u"a|bc"_s},
     .anchor = 1,
     .clipboard = u"keep"_s,
     .size = kWindow},
    {.name = "CtrlXThenCtrlVElsewhereInTheTrack",
     .song = {u"abcde"_s},
     .inputs = {Key(u"Shift+Right"_s), Key(u"Shift+Right"_s), Key(u"Ctrl+X"_s), Key(u"Right"_s),
                Key(u"Right"_s), Key(u"Right"_s), Key(u"Ctrl+V"_s)},
     .after = {u"cdeab|"_s},
     .anchor = 3,
     .modified = true,
     .clipboard = u"ab"_s,
     .size = kWindow},
    {.name = "ShiftInsertPastes",
     .song = {u"x"_s},
     .inputs = {Clip(u"3=ab[%1]"_s), Key(u"Shift+Insert"_s)},
     .after = {u"ab[%1]|x"_s},
     .modified = true,
     .clipboard = u"3=ab[%1]"_s,
     .size = kWindow},
    {.name = "AltLeftGoesToTheStart",
     .song = {u"abc"_s},
     .inputs = {Key(u"Down"_s), Key(u"Alt+Left"_s)},
     .after = {u"abc"_s, u"|"_s},
     .size = kWindow},
    {.name = "AltRightGoesToTheEnd",
     .song = {u"abc"_s},
     .inputs = {Key(u"Alt+Right"_s)},
     .after = {u"abc|"_s},
     .anchor = 3,
     .firstCol = 110,
     .size = kWindow,
     .hScroll = EditScrollRecord{0, 110, 80, 31}},
    {.name = "CtrlLeftPagesLeft",
     .song = {u"abcdefgh"_s},
     .inputs = Keys(u"Right"_s, 5) + EditInputs{Key(u"Ctrl+Left"_s)},
     .after = {u"|abcdefgh"_s},
     .size = QSize(200, 200)},
    {.name = "CtrlRightPagesRight",
     .song = {u"abc"_s},
     .inputs = {Key(u"Ctrl+Right"_s)},
     .after = {u"abc|"_s},
     .anchor = 3,
     .firstCol = 80,
     .size = kWindow},
    {.name = "CtrlPSelectsThePage",
     .song = {u"a[%8]bc[%9]d"_s},
     .inputs = {Key(u"Right"_s), Key(u"Ctrl+P"_s)},
     .after = {u"a[%8]bc|[%9]d"_s},
     .anchor = 6,
     .size = kWindow},
    {.name = "CtrlPAtTheEndSelectsNothing",
     .song = {u"a[%8]b[%9]"_s},
     .inputs = {Key(u"Alt+Right"_s), Key(u"Ctrl+P"_s)},
     .after = {u"a[%8]b[%9]|"_s},
     .anchor = 12,
     // Ctrl's own key-down scrolls the cursor back into sight.
     .size = kWindow},
    {.name = "CtrlZUndoesATypedNote",
     .song = {u"ab"_s, u"cd"_s},
     .inputs = {Type(u"x"_s), Key(u"Ctrl+Z"_s)},
     .after = {u"|ab"_s, u"cd"_s},
     .size = kWindow},
    {.name = "AltBackspaceUndoes",
     .song = {u"ab"_s},
     .inputs = {Type(u"xy"_s), Key(u"Alt+Backspace"_s)},
     .after = {u"x|ab"_s},
     .anchor = 1,
     .modified = true,
     .size = kWindow},
    {.name = "CtrlYRedoes",
     .song = {u"ab"_s},
     .inputs = {Type(u"x"_s), Key(u"Ctrl+Z"_s), Key(u"Ctrl+Y"_s)},
     .after = {u"x|ab"_s},
     .anchor = 1,
     .modified = true,
     .size = kWindow},
    {.name = "CtrlShiftZRedoes",
     .song = {u"ab"_s},
     .inputs = {Type(u"x"_s), Key(u"Ctrl+Z"_s), Key(u"Ctrl+Shift+Z"_s)},
     .after = {u"x|ab"_s},
     .anchor = 1,
     .modified = true,
     .size = kWindow},
    {.name = "CtrlYWithNothingUndoneDoesNothing",
     .song = {u"ab"_s},
     .inputs = {Type(u"x"_s), Key(u"Ctrl+Y"_s)},
     .after = {u"x|ab"_s},
     .anchor = 1,
     .modified = true,
     .size = kWindow},
    {.name = "UndoKeysWithNothingToUndoDoNothing",
     .song = {u"abc"_s},
     .inputs = {Key(u"Ctrl+Z"_s), Key(u"Alt+Backspace"_s)},
     .after = {u"|abc"_s},
     .size = kWindow},
    {.name = "CtrlSIsTheSavePoint",
     .song = {u"ab"_s},
     .inputs = {Type(u"xy"_s), Key(u"Ctrl+S"_s), Key(u"Ctrl+Z"_s), Key(u"Ctrl+Y"_s)},
     .after = {u"xy|ab"_s},
     .anchor = 2,
     .size = kWindow},
};

// Undo of the dialogs' steps.
const EditScenario kDialogSteps[] = {
    {.name = "EventInsertionUndone",
     .song = {u"ab"_s, u"cd"_s},
     .inputs = {Window(u"event-dialog:ok;kind=1;number=8"_s), Key(u"Space"_s), Key(u"Ctrl+Z"_s)},
     .after = {u"|ab"_s, u"cd"_s},
     .size = kWindow},
    {.name = "EventInsertionRedone",
     .song = {u"ab"_s, u"cd"_s},
     .inputs = {Window(u"event-dialog:ok;kind=1;number=8"_s), Key(u"Space"_s), Key(u"Ctrl+Z"_s),
                Key(u"Ctrl+Y"_s)},
     .after = {u"[%8]|ab"_s, u"[]cd"_s},
     .anchor = 5,
     .modified = true,
     .size = kWindow},
    {.name = "EventEditUndone",
     .song = {u"[%1]a"_s, u"[]b"_s},
     .inputs = {Window(u"event-dialog:ok;kind=2;number=7"_s), Window(u"dblclick:35,10"_s),
                Key(u"Ctrl+Z"_s)},
     .after = {u"|[%1]a"_s, u"[]b"_s},
     .size = kWindow},
};

// The pointer, the wheel and the scroll bars.
const EditScenario kMouse[] = {
    {.name = "PressRightOfTheLastTokenGoesToTheEnd",
     .song = {u"abc"_s},
     .inputs = {Window(u"click:300,10"_s)},
     .after = {u"abc|"_s},
     .anchor = 3,
     .size = kWindow},
    {.name = "PressBelowTheLastRowLandsInTheLastTrack",
     .song = {u"abc"_s},
     .inputs = {Window(u"click:35,470"_s)},
     .after = QStringList{u"abc"_s} + QStringList(17) + QStringList{u"|"_s},
     .size = kWindow},
    {.name = "PressOverTheLabelsLandsOnTheFirstToken",
     .song = {u""_s, u""_s, u"abc"_s},
     .inputs = {At("click", 2, 2), Window(u"click:5,58"_s)},
     .after = {u""_s, u""_s, u"|abc"_s},
     .size = kWindow},
    {.name = "PressAtX35IsTheFirstToken",
     .song = {u""_s, u""_s, u"abc"_s},
     .inputs = {At("click", 2, 2), Window(u"click:35,58"_s)},
     .after = {u""_s, u""_s, u"|abc"_s},
     .size = kWindow},
    {.name = "DragRightSelectsUpToTheTokenUnderThePointer",
     .song = {u""_s, u"abcdef"_s},
     .inputs = {At("press", 1, 1), At("move", 3, 1), At("release", 4, 1)},
     .after = {u""_s, u"abcd|ef"_s},
     .anchor = 1,
     .size = kWindow},
    {.name = "DragOutsideTheWindowKeepsTheTrack",
     .song = {u""_s, u"abcdef"_s},
     .inputs = {At("press", 3, 1), Window(u"move:-500,34"_s), Window(u"move:5000,-300"_s),
                Window(u"release:5000,900"_s)},
     .after = {u""_s, u"abcdef|"_s},
     .anchor = 3,
     .size = kWindow},
    {.name = "DragFarLeftGivesTheFirstToken",
     .song = {u""_s, u"abcdef"_s},
     .inputs = {At("press", 3, 1), Window(u"move:5000,34"_s), Window(u"release:-500,2000"_s)},
     .after = {u""_s, u"|abcdef"_s},
     .anchor = 3,
     .size = kWindow},
    {.name = "ReleaseWithoutPressMovesTheCursorInItsTrack",
     .song = {u"abcdef"_s},
     .inputs = {At("release", 3, 5)},
     .after = {u"abc|def"_s},
     .size = kWindow},
    {.name = "WheelTowardTheUserScrollsRight",
     .song = {u"abc"_s},
     .inputs = {Window(u"wheel:-120"_s), Window(u"wheel:-120"_s), Window(u"wheel:120"_s)},
     .after = {u"|abc"_s},
     .firstCol = 1,
     .size = kWindow},
    {.name = "WheelAwayAtTheLeftEndStays",
     .song = {u"abc"_s},
     .inputs = {Window(u"wheel:120"_s)},
     .after = {u"|abc"_s},
     .size = kWindow},
    {.name = "WheelBelowANotchScrollsNothing",
     .song = {u"abc"_s},
     .inputs = {Window(u"wheel:-60"_s), Window(u"wheel:-60"_s), Window(u"wheel:-119"_s)},
     .after = {u"|abc"_s},
     .size = kWindow},
    {.name = "WheelWithTheRightButtonScrollsAPage",
     .song = {u"abc"_s},
     .inputs = {Window(u"wheel:-120,right"_s)},
     .after = {u"|abc"_s},
     .firstCol = 80,
     .size = kWindow},
    // Every action starts with no key held but those it names: a modifier of the key before
    // does not turn the page into a column.
    {.name = "WheelAfterShiftRightScrollsAPage",
     .song = {u"abc"_s},
     .inputs = {Key(u"Shift+Right"_s), Window(u"wheel:-120,right"_s)},
     .after = {u"a|bc"_s},
     .firstCol = 80,
     .size = kWindow},
    {.name = "WheelAfterCtrlVScrollsAPage",
     .song = {u"abc"_s},
     .inputs = {Clip(u"x"_s), Key(u"Ctrl+V"_s), Window(u"wheel:-120,right"_s)},
     .after = {u"x|abc"_s},
     .modified = true,
     .firstCol = 80,
     .clipboard = u"x"_s,
     .size = kWindow},
    {.name = "VerticalPageCodesMoveOneTrack",
     .song = {u"abc"_s},
     .inputs = {Window(u"vscroll:3"_s), Window(u"vscroll:3"_s), Window(u"vscroll:2"_s)},
     .after = {u"|abc"_s},
     .firstTrack = 1,
     .size = QSize(800, 120)},
    {.name = "RightEndOfTheHorizontalBar",
     .song = {u"abc"_s},
     .inputs = {Window(u"hscroll:7"_s)},
     .after = {u"|abc"_s},
     .firstCol = 110,
     .size = kWindow},
    {.name = "HorizontalThumbTrack",
     .song = {u"abc"_s},
     .inputs = {Window(u"hscroll:5,17"_s), Window(u"hscroll:0"_s), Window(u"hscroll:8"_s)},
     .after = {u"|abc"_s},
     .firstCol = 16,
     .size = kWindow},
    {.name = "LeftDoubleClickPlacesTheCursorAndLeavesTheSong",
     // Its dialog has no answer queued: it is cancelled.
     .song = {u"a[%8]bc"_s},
     .inputs = {At("dblclick", 2, 0)},
     .after = {u"a|[%8]bc"_s},
     .anchor = 1,
     .size = kWindow},
    {.name = "RightDoubleClickSelectsThePage",
     .song = {u"a[%8]bc[%9]d"_s},
     .inputs = {At("rdblclick", 6, 0)},
     .after = {u"a[%8]bc|[%9]d"_s},
     .anchor = 6,
     .size = kWindow},
    {.name = "RightDoubleClickWithoutMarkersLeavesACaret",
     .song = {u"abc"_s},
     .inputs = {At("rdblclick", 1, 0)},
     .after = {u"a|bc"_s},
     .anchor = 1,
     .size = kWindow},
};

// In the second window's scenario the cursor carries on from column 1: x lands between a and b,
// and Shift+Right then takes in b, which gives axb|c with the anchor at 2.
INSTANTIATE_TEST_SUITE_P(KeyTranslation, EditScenarioTest, ::testing::ValuesIn(kKeyTranslation),
                         ScenarioName);
// To trace the cut and paste: ab taken from abcde leaves cde with the cursor at column 0, three
// steps right reach column 3, and the paste gives cdeab. The cursor ends at 5 while the anchor
// stays at 3, where the text went in.
INSTANTIATE_TEST_SUITE_P(Accelerators, EditScenarioTest, ::testing::ValuesIn(kAccelerators),
                         ScenarioName);
// The answer is queued before the key or double click that opens the dialog. Inserting [%8] in
// track 0 also puts a filler into track 1, so one undo has to take back both: the redone song
// shows []cd, the undone one cd.
INSTANTIATE_TEST_SUITE_P(DialogSteps, EditScenarioTest, ::testing::ValuesIn(kDialogSteps),
                         ScenarioName);
// Parts of a notch are not added up: the deltas -60, -60 and -119 scroll nothing, though the first
// two make 120 together. In the thumb scenario, code 5 sets the first column to 17, code 0 steps
// back to 16 and code 8 leaves it there.
INSTANTIATE_TEST_SUITE_P(Mouse, EditScenarioTest, ::testing::ValuesIn(kMouse), ScenarioName);

// ---------------------------------------------------------------------------------------
// The command itself.

TEST_F(ZeltoolEditTest, WithoutActionsGivesTheOpenedSongAndTheView) {
    // Both commands read this one file, so their outputs can be compared key by key.
    const QString path = Write("song.zel", Song("0=ab\n1=[%1]c"));
    const Result r = Zeltool({QStringLiteral("edit"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Everything dump gives, and the view and session beside it.
    QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), path}).out).object();
    // If dump had failed, dumped would be empty and this loop would check nothing; the count of
    // keys at the end of the test catches that.
    for (auto it = dumped.begin(); it != dumped.end(); ++it)
        EXPECT_EQ(r.json[it.key()], it.value()) << it.key().toStdString();
    EXPECT_EQ(r.json[u"anchor"].toInt(-1), 0);
    EXPECT_EQ(r.json[u"anchorTrack"].toInt(-1), 0);
    EXPECT_EQ(r.json[u"firstCol"].toInt(-1), 0);
    EXPECT_EQ(r.json[u"firstTrack"].toInt(-1), 0);
    // 800 pixels: 80 columns, the range 30 beyond; 480 pixels show all 19 rows.
    EXPECT_EQ(r.json[u"hScroll"].toObject(), Scroll(0, 110, 80, 0));
    // The 19 rows of 24 pixels take 456 of the 480, so there is nothing to scroll to and the range
    // is the smallest one, 0 to 1.
    EXPECT_EQ(r.json[u"vScroll"].toObject(), Scroll(0, 1, 1, 0));
    EXPECT_EQ(r.json[u"modified"], QJsonValue(false));
    // A session that has copied nothing reports null, not an empty text.
    EXPECT_EQ(r.json[u"clipboard"], QJsonValue());
    EXPECT_EQ(r.json[u"messages"], QJsonValue(QJsonArray()));
    EXPECT_EQ(r.json[u"messageDetails"], QJsonValue(QJsonArray()));
    // The column counts from 0 and the position from 1. The page is "-" because track SYS holds no
    // page marks in this song.
    EXPECT_EQ(r.json[u"status"].toString(), QStringLiteral("トラック SYS  列 0  位置 1  ページ -"));
    // The eleven are the keys checked one by one above. A key added to the output of edit alone
    // fails here until it gets its own check and the number is raised.
    EXPECT_EQ(r.json.keys().size(), dumped.keys().size() + 11);
}

TEST_F(ZeltoolEditTest, SizeAndResizeSetTheClientArea) {
    // The page is the width in columns of 10 pixels, and the range ends 30 beyond it: 400 pixels
    // give 40 and 70. At 20 pixels the song's three columns are more than the two in view, so the
    // end is 33. Vertically 200 pixels show 8 whole rows, which leaves 19 - 8 = 11, and 30 pixels
    // show one, which leaves 18.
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
        // The whole list goes in as actions. Since no options are passed, --size still comes right
        // after the song's path on the command line. In the third case the resize runs after the
        // window has its first size, so 1000 by 700 is what counts.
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
    // Comment lines and blank lines are passed over, and lines may end in "\r\n" or "\n". The last
    // line would change the clipboard once more if the # did not count.
    const QString script = Write("script.txt", "# a comment\n\nclipboard:two\r\n"
                                               "resize:400,200\n# clipboard:three\n");
    const Result r =
        Edit(Song("0=a"), {QStringLiteral("clipboard:one")}, {QStringLiteral("--script"), script});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The argument sets "one" first and the script sets "two" after it. In the other order "one"
    // would be left.
    EXPECT_EQ(r.json[u"clipboard"].toString(), QStringLiteral("two"));
    EXPECT_EQ(r.json[u"hScroll"].toObject(), Scroll(0, 70, 40, 0));

    // "-" reads the script from standard input.
    const Result in = Zeltool({QStringLiteral("edit"), Write("song.zel", Song("0=a")),
                               QStringLiteral("--script"), QStringLiteral("-")},
                              "clipboard:from stdin\n");
    ASSERT_EQ(in.code, 0) << in.err.toStdString();
    EXPECT_EQ(in.json[u"clipboard"].toString(), QStringLiteral("from stdin"));
}

// Each bad text stands behind a good action, so the number in the message has to be 2: actions
// count from 1. A run that stops this way exits with 2, prints no JSON and leaves the -o file
// unwritten.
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
        // The cases share this path. A file left by one of them would also fail the ones after it,
        // so the first failure is the one to look at.
        const QString out = m_dir.filePath(QStringLiteral("out.zel"));
        const Result r =
            Edit(Song("0=a"), {QStringLiteral("clipboard:x"), QString::fromUtf8(c.action)},
                 {QStringLiteral("-o"), out});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
        const QString err = QString::fromUtf8(r.err);
        // The message must begin with the command, the action's number and its text as given; the
        // reason may stand anywhere behind them.
        EXPECT_TRUE(err.startsWith(
            QStringLiteral("zeltool edit: action 2 \"%1\": ").arg(QString::fromUtf8(c.action))))
            << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.reason))) << err.toStdString();
    }

    // In a script the line is named too.
    const QString script = Write("script.txt", "# first\nkey:Left\n\nkey:Nope\n");
    // Actions are numbered through arguments and script together: key:Right is 1, key:Left 2 and
    // key:Nope 3. The script's line number counts its comment and blank lines too, which makes it
    // 4.
    const Result r =
        Edit(Song("0=a"), {QStringLiteral("key:Right")}, {QStringLiteral("--script"), script});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("zeltool edit: action 3 \"key:Nope\" (script line 4): unknown "
                                 "key Nope"))
        << r.err.toStdString();
}

// Exit code 1 is for a file that opens but holds no song. Bad arguments, files that are missing
// and bad actions give 2, so a script can tell the two apart.
TEST_F(ZeltoolEditTest, NotASongGivesOneAndWritesNothing) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    const Result r = Zeltool({QStringLiteral("edit"), Write("bad.zel", "hello"),
                              QStringLiteral("-o"), out, QStringLiteral("type:abc")});
    EXPECT_EQ(r.code, 1);
    // Nothing on standard output, so a caller that reads JSON from it does not take an error text
    // for a result.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ZeltoolEditTest, UsageErrors) {
    // A good song, so that in the cases that name it the option is the one thing wrong.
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
        // The unwritable -o path and the missing files count as usage errors too, and like the
        // rest they give an error text and no JSON.
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
    const Result help = Zeltool({QStringLiteral("--help")});
    // The usage line is compared word for word, so a new option of edit has to be added here as
    // well.
    EXPECT_TRUE(help.out.contains("edit FILE [--size WxH] [--script SCRIPT] [-o OUT] [ACTION...]"));
}

// zeltool speaks English for scripts and logs, while the editor's own message boxes in the
// JSON keep their Japanese texts.
TEST_F(ZeltoolEditTest, ItsOwnErrorsAreEnglish) {
    const QString song = Write("song.zel", Song("0=a"));
    const QString missing = m_dir.filePath(QStringLiteral("missing.zel"));
    const QString out = m_dir.filePath(QStringLiteral("no/such/dir/out.zel"));
    const struct {
        QStringList args;
        QString text;
    } cases[] = {
        {{QStringLiteral("edit"), missing}, missing + QStringLiteral(" was not found.")},
        {{QStringLiteral("edit"), m_dir.path()},
         m_dir.path() + QStringLiteral(" is a folder, not a file.")},
        {{QStringLiteral("edit"), song, QStringLiteral("-o"), out},
         out + QStringLiteral(" was not found.")},
    };
    // The path is part of the expected text, so the message must name the file that caused it: in
    // the last case the output, not the song.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = Zeltool(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.text)) << r.err.toStdString();
    }
}

TEST_F(ZeltoolEditTest, OutputIsWhatFormatWritesOfTheResult) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    // The title gives the saved header something to carry over, and the three actions change both
    // tracks, so the file differs from the one that was opened.
    const Result r =
        Edit(QByteArray("TZEL;\r\nTitle=t\r\n[Code]\r\n0=ab\r\n1=[%1]c\r\n"),
             {QStringLiteral("type:xy"), QStringLiteral("key:Down"), QStringLiteral("key:Delete")},
             {QStringLiteral("-o"), out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray saved = Read(out);
    // Read gives empty bytes for a missing file, and two empty results would compare as equal
    // below; this keeps that from passing.
    ASSERT_FALSE(saved.isEmpty());
    const QString again = m_dir.filePath(QStringLiteral("again.zel"));
    ASSERT_EQ(Zeltool({QStringLiteral("format"), out, QStringLiteral("-o"), again}).code, 0);
    // Formatting the saved file changes no byte, so edit writes the same form as the format
    // command.
    EXPECT_EQ(saved, Read(again));
    const QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), out}).out).object();
    // The JSON of the session and a fresh dump of the file must agree, which shows that the file
    // holds the state after the last action and not the opened song.
    EXPECT_EQ(dumped[u"tracks"], r.json[u"tracks"]);
    EXPECT_EQ(dumped[u"header"], r.json[u"header"]);
}

TEST_F(ZeltoolEditTest, OutputCanReplaceTheSong) {
    const QString path = Write("song.zel", Song("0=ab"));
    // The song is read in full before the output is written, so one path can serve as both. The x
    // typed at the start gives xab.
    const Result r = Zeltool(
        {QStringLiteral("edit"), path, QStringLiteral("-o"), path, QStringLiteral("type:x")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject dumped =
        QJsonDocument::fromJson(Zeltool({QStringLiteral("dump"), path}).out).object();
    EXPECT_EQ(TracksOf(dumped), QStringLiteral("0=xab"));
}

// Dialogs answered from the actions, through their real controls.
TEST_F(ZeltoolEditTest, DialogsTakeTheQueuedAnswers) {
    // An answer waits in the queue until a dialog opens, so it stands before the key or command
    // that opens one. In the comment case C++ turns four backslashes into two and the answer's own
    // escapes turn two into one, so the field gets the four characters \r\n and not a line break.
    const struct {
        QStringList actions;
        const char* after;
        const char* title;
        // The boxes the editor would have shown, in order. The run answers them itself, so a
        // refused dialog still ends with exit code 0.
        QJsonArray messages;
        bool modified;
    } cases[] = {
        // Space inserts an event: Control 7 with the value 100.
        {{QStringLiteral("event-dialog:ok;kind=2;number=7;text=100"), QStringLiteral("key:Space")},
         "0=[$7:100]abc",
         "",
         {},
         true},
        // Cancelled: nothing changes, the song stays unmodified.
        {{QStringLiteral("event-dialog:cancel"), QStringLiteral("key:Space")},
         "0=abc",
         "",
         {},
         false},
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
        // An OK that changes no field is no step: nothing to undo, the song unmodified.
        {{QStringLiteral("info-dialog:ok"), QStringLiteral("key:Ctrl+I"),
          QStringLiteral("key:Ctrl+Z")},
         "0=abc",
         "",
         {},
         false},
        // A time base that is no number is refused with the framework's message, and the
        // refused dialog is cancelled.
        {{QStringLiteral("info-dialog:ok;title=New;timebase=abc"), QStringLiteral("command:32774")},
         "0=abc",
         "",
         {QStringLiteral("整数を入力してください。")},
         false},
        // An event without a number and a comment holding "\r\n" as typed are refused
        // likewise: nothing changes.
        {{QStringLiteral("event-dialog:ok;kind=1;text=5"), QStringLiteral("command:32779")},
         "0=abc",
         "",
         {QStringLiteral("イベントの番号が選ばれていません。「インデックス」の一覧から番号を選"
                         "んでください。")},
         false},
        {{QStringLiteral("info-dialog:ok;title=New;comment=a\\\\r\\\\nb"),
          QStringLiteral("key:Ctrl+I")},
         "0=abc",
         "",
         {QStringLiteral("コメントに「\\r\\n」の 4 文字は書けません。ファイルではこの 4 文字が"
                         "改行を表すため、保存して開き直すと改行に変わります。改行は Enter "
                         "キーで入力してください。")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.join(u' ').toStdString());
        const Result r = Edit(Song("0=abc"), c.actions);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(TracksOf(r.json), QString::fromUtf8(c.after));
        // The title tells whether the info dialog took effect: a refused one must leave it empty,
        // although title=New was valid in itself.
        EXPECT_EQ(r.json[u"header"].toObject()[u"title"].toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(r.json[u"messages"].toArray(), c.messages);
        // Undoing the dialog's step brings the song back to the state it was opened in, so it
        // counts as unmodified again; the redo makes it modified.
        EXPECT_EQ(r.json[u"modified"].toBool(), c.modified);
    }

    // A malformed answer is a bad action, found before the song opens.
    const Result bad = Edit(
        Song("0=abc"), {QStringLiteral("key:Right"), QStringLiteral("event-dialog:ok;kind=9")});
    // The key before the bad answer is valid, yet the result is that of a bad action, with the
    // answer's place in the list as its number.
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.startsWith("zeltool edit: action 2 \"event-dialog:ok;kind=9\": "))
        << bad.err.toStdString();
}

TEST_F(ZeltoolEditTest, StatusIsTheReadoutAfterTheLastAction) {
    // SYS: Page=> at 0-4, a b at 5-6, <=Page at 7-11; N01 aligned: a filler at 0-4, x y at 5-6.
    const QByteArray song = Song("0=[%8]ab[%9]\n1=xy");
    // The position counts tokens from 1: at column 6 of SYS the event and a lie before the cursor,
    // so it is 3, and behind all four tokens it is 5. The page reads 1/1 within the marks and -/1
    // at the end. Two steps with Shift in N01 cross the filler and x, which makes 5 + 1 = 6
    // selected columns.
    const struct {
        QStringList actions;
        const char16_t* status;
    } cases[] = {
        {{}, u"トラック SYS  列 0  位置 1  ページ 1/1"},
        {{QStringLiteral("key:Right"), QStringLiteral("key:Right")},
         u"トラック SYS  列 6  位置 3  ページ 1/1"},
        {{QStringLiteral("key:Alt+Right")}, u"トラック SYS  列 12  位置 5  ページ -/1"},
        {{QStringLiteral("key:Down")}, u"トラック N01  列 0  位置 1  ページ -"},
        {{QStringLiteral("key:Down"), QStringLiteral("key:Shift+Right"),
          QStringLiteral("key:Shift+Right")},
         u"トラック N01  列 6  位置 3  ページ -  選択 6列"},
        // Ctrl+P selects the page: the cursor on its end, the anchor after its begin.
        {{QStringLiteral("key:Right"), QStringLiteral("key:Ctrl+P")},
         u"トラック SYS  列 7  位置 4  ページ 1/1  選択 2列"},
        // After a typed note the readout follows the realigned track.
        {{QStringLiteral("key:Down"), QStringLiteral("type:o")},
         u"トラック N01  列 6  位置 3  ページ -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.join(u' ').toStdString());
        const Result r = Edit(song, c.actions);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Compared as UTF-8 std::string so that a failure prints the Japanese text in readable
        // form.
        EXPECT_EQ(r.json[u"status"].toString().toStdString(),
                  QString::fromUtf16(c.status).toStdString());
        // The column is the cursor's, as dump gives it.
        EXPECT_TRUE(r.json[u"status"].toString().contains(
            QStringLiteral("列 %1 ").arg(r.json[u"cursor"].toObject()[u"column"].toInt())));
    }
}

TEST_F(ZeltoolEditTest, EnterEditsTheEventAtTheCursorAsADoubleClickDoes) {
    // The answer gives a new text alone, so the kind and number of the event stay: $7:100 becomes
    // $7:64. The cursor starts at column 0, on the event; Right takes it to the note at 5 and
    // Alt+Right to the end at 6.
    const struct {
        QStringList actions;
        const char* after;
        bool modified;
    } cases[] = {
        {{QStringLiteral("event-dialog:ok;text=64"), QStringLiteral("key:Enter")},
         "0=[$7:64]a",
         true},
        // Undone as one step.
        {{QStringLiteral("event-dialog:ok;text=64"), QStringLiteral("key:Enter"),
          QStringLiteral("key:Ctrl+Z")},
         "0=[$7:100]a",
         false},
        {{QStringLiteral("event-dialog:cancel"), QStringLiteral("key:Enter")},
         "0=[$7:100]a",
         false},
        // On a note and at the end no dialog opens.
        {{QStringLiteral("key:Right"), QStringLiteral("key:Enter")}, "0=[$7:100]a", false},
        {{QStringLiteral("key:Alt+Right"), QStringLiteral("key:Enter")}, "0=[$7:100]a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.join(u' ').toStdString());
        const Result r = Edit(Song("0=[$7:100]a"), c.actions);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(TracksOf(r.json), QString::fromUtf8(c.after));
        EXPECT_EQ(r.json[u"modified"].toBool(), c.modified);
        // Enter where there is no event is no error either: it shows no message box.
        EXPECT_EQ(r.json[u"messages"].toArray(), QJsonArray());
    }
}

TEST_F(ZeltoolEditTest, SaveInTheSessionLeavesTheFile) {
    const QByteArray before = Song("0=ab");
    const QString path = Write("song.zel", before);
    const Result r = Zeltool(
        {QStringLiteral("edit"), path, QStringLiteral("type:x"), QStringLiteral("key:Ctrl+S")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The bytes are compared with those written before the run, because the session's save does
    // not reach the file; edit writes a song through -o.
    EXPECT_EQ(Read(path), before);
    // The save still counts inside the session: the typed x is part of the saved state, so the
    // song is no longer modified.
    EXPECT_EQ(r.json[u"modified"], QJsonValue(false));
    EXPECT_EQ(r.json[u"messages"], QJsonValue(QJsonArray()));
}

TEST_F(ZeltoolEditTest, CommandsThatNeedAUserDoNotHang) {
    // File new, open and the About box need the application or a user; Save As is cancelled.
    const Result r =
        Edit(Song("0=ab"), {QStringLiteral("key:Ctrl+N"), QStringLiteral("key:Ctrl+O"),
                            QStringLiteral("command:57664"), QStringLiteral("command:57604"),
                            QStringLiteral("command:57648"), QStringLiteral("key:F6")});
    // That the run comes back with 0 is the point here: a dialog waiting for a user would have
    // kept it from ending. The unchanged track shows that none of the commands replaced or edited
    // the song.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(TracksOf(r.json), QStringLiteral("0=ab"));

    // Without its window the song has no cursor, view or status to report, so closing it is an
    // error with exit code 2 and not an empty result.
    const Result closed = Edit(Song("0=ab"), {QStringLiteral("command:57602")});
    EXPECT_EQ(closed.code, 2);
    EXPECT_TRUE(closed.err.contains("closed the song window")) << closed.err.toStdString();
}

} // namespace
