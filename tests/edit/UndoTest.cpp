// Undo and redo through CSongEditor on a windowless view: each kind of step undone and redone
// (the tracks with the fillers of other tracks, cursor, anchor, modified flag, the clipboard
// left alone), inputs that record no step, two views, and steps whose realignment took Null
// events away. The scenarios of the scroll after a
// restore and of the save point's rules are in the editing scenarios (EditScenarios.cpp).
#include "edit/SongEditor.h"

#include "document/EventEdits.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The state a step is checked against.
struct SongState {
    QStringList tracks;
    int anchor;
};

SongState StateOf(const CZelEditDoc& doc) {
    return {SongWithCursor(doc.m_Code), doc.m_nAnchorCol};
}

// One action: keys L R U D Del BS (S+ holds Shift), 'x a character, #n a character code, a
// command name, clip:TEXT, save (the song saved: its modified flag cleared).
void Act(CSongEditor& editing, CEditHost& host, CZelEditDoc& doc, CMemoryClipboard& clipboard,
         const QString& action) {
    static const std::map<QString, unsigned> keys = {{u"L"_s, VK_LEFT},     {u"R"_s, VK_RIGHT},
                                                     {u"U"_s, VK_UP},       {u"D"_s, VK_DOWN},
                                                     {u"Del"_s, VK_DELETE}, {u"BS"_s, VK_BACK}};
    static const std::map<QString, unsigned> commands = {
        {u"copy"_s, ID_EDIT_COPY},      {u"cut"_s, ID_EDIT_CUT},   {u"paste"_s, ID_EDIT_PASTE},
        {u"home"_s, ID_MOVE_HOME},      {u"end"_s, ID_MOVE_END},   {u"pgr"_s, ID_MOVE_PAGE_RIGHT},
        {u"all"_s, ID_EDIT_SELECT_ALL}, {u"undo"_s, ID_EDIT_UNDO}, {u"redo"_s, ID_EDIT_REDO}};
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
        clipboard.PutText(key.mid(5));
    else if (key == u"save"_s)
        doc.SetModifiedFlag(false);
    else
        ADD_FAILURE() << "unknown action " << action.toStdString();
    host.m_bShift = false;
    host.Paint();
}

std::optional<bool> Enabled(CSongEditor& editing, unsigned nID) {
    CCmdUI cmdUI(nID);
    if (!editing.OnUpdateCommand(cmdUI))
        return std::nullopt;
    return cmdUI.m_bEnabled;
}

// One kind of step: the song before, the actions that set up the selection and the
// clipboard, the input, and the song after it.
struct StepCase {
    QString name;
    QStringList before; // tracks from 0, u"|"_s the cursor
    int anchor;         // -1: at the cursor column
    QString setup;      // actions before the step
    QString input;      // the step
    QStringList after;
    int anchorAfter;
};

const StepCase kSteps[] = {
    {u"typed note, its filler and the old one removed"_s,
     {u"|[]y"_s, u"[%1]x"_s},
     -1,
     u""_s,
     u"'a"_s,
     {u"[]a|y"_s, u"[%1]x"_s},
     6},
    {u"typed note at the end"_s, {u"ab|"_s, u"cd"_s}, -1, u""_s, u"'c"_s, {u"abc|"_s, u"cd"_s}, 3},
    {u"Delete of one event realigns"_s,
     {u"a|[%1]b"_s, u"c[%2]d"_s},
     -1,
     u""_s,
     u"Del"_s,
     {u"a[]|b"_s, u"c[%2]d"_s},
     6},
    {u"Delete of a selection across events, a filler in the other track"_s,
     {u"|ab[%1]cd[%2]e"_s, u"xy[%3]zw[%4]v"_s},
     -1,
     u"S+R S+R S+R S+R"_s,
     u"Del"_s,
     {u"|d[%2]e"_s, u"x[]y[%3]zw[%4]v"_s},
     0},
    {u"Backspace"_s, {u"ab|c"_s}, -1, u""_s, u"BS"_s, {u"a|c"_s}, 1},
    {u"Backspace of a selection"_s, {u"abcd|"_s}, 1, u""_s, u"BS"_s, {u"a|"_s}, 1},
    {u"cut of a selection"_s,
     {u"a|bc[%1]d"_s, u"efg[%2]h"_s},
     -1,
     u"S+R S+R"_s,
     u"cut"_s,
     {u"a|[%1]d"_s, u"e[]fg[%2]h"_s},
     1},
    {u"paste of an event gives the other tracks fillers"_s,
     {u"a|b"_s, u"cd"_s, u"ef"_s},
     -1,
     u"clip:[%2]x"_s,
     u"paste"_s,
     {u"a[%2]x|b"_s, u"c[]d"_s, u"e[]f"_s},
     1},
    {u"paste into a selection keeps it"_s,
     {u"ab|cd"_s},
     0,
     u"clip:xyz"_s,
     u"paste"_s,
     {u"abxyz|cd"_s},
     0},
    {u"paste in an empty track"_s,
     {u""_s, u"|"_s},
     -1,
     u"clip:abc"_s,
     u"paste"_s,
     {u""_s, u"abc|"_s},
     0},
};

TEST(Undo, EachKindOfStepUndoneAndRedone) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name.toStdString());
        CZelEditDoc doc;
        SetSong(doc.m_Code, c.before);
        doc.m_nAnchorCol = c.anchor < 0 ? doc.m_Code.ColumnOf() : c.anchor;
        CEditHost host(&doc, 400, 240);
        CEditHost other(&doc, 400, 240);
        host.Paint();
        CMemoryClipboard clipboard;
        CSongEditor editing(host, &clipboard);
        for (const QString& action : c.setup.split(u' ', Qt::SkipEmptyParts))
            Act(editing, host, doc, clipboard, action);
        const SongState before = StateOf(doc);
        EXPECT_EQ(Enabled(editing, ID_EDIT_UNDO), false);
        EXPECT_EQ(Enabled(editing, ID_EDIT_REDO), false);

        Act(editing, host, doc, clipboard, c.input);
        EXPECT_EQ(SongWithCursor(doc.m_Code), c.after);
        EXPECT_EQ(doc.m_nAnchorCol, c.anchorAfter);
        EXPECT_TRUE(doc.IsModified());
        const std::optional<QString> clip = clipboard.GetText();
        EXPECT_EQ(Enabled(editing, ID_EDIT_UNDO), true);
        EXPECT_EQ(Enabled(editing, ID_EDIT_REDO), false);

        const int nUpdates = other.m_nUpdates;
        Act(editing, host, doc, clipboard, u"undo"_s);
        EXPECT_EQ(SongWithCursor(doc.m_Code), before.tracks);
        EXPECT_EQ(doc.m_nAnchorCol, before.anchor);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_GT(other.m_nUpdates, nUpdates); // every view repaints
        EXPECT_EQ(clipboard.GetText(), clip);
        EXPECT_EQ(Enabled(editing, ID_EDIT_UNDO), false);
        EXPECT_EQ(Enabled(editing, ID_EDIT_REDO), true);

        Act(editing, host, doc, clipboard, u"redo"_s);
        EXPECT_EQ(SongWithCursor(doc.m_Code), c.after);
        EXPECT_EQ(doc.m_nAnchorCol, c.anchorAfter);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(clipboard.GetText(), clip);
        EXPECT_EQ(Enabled(editing, ID_EDIT_UNDO), true);
        EXPECT_EQ(Enabled(editing, ID_EDIT_REDO), false);

        // And back once more: the same tokens go and come as often as asked.
        Act(editing, host, doc, clipboard, u"undo"_s);
        EXPECT_EQ(SongWithCursor(doc.m_Code), before.tracks);
        Act(editing, host, doc, clipboard, u"redo"_s);
        EXPECT_EQ(SongWithCursor(doc.m_Code), c.after);
    }
}

// Inputs that change neither tracks nor header record no step and keep their rule for the
// modified flag.
TEST(Undo, InputsThatChangeNothingRecordNoStep) {
    const struct {
        QString name;
        QStringList before;
        QString input;
    } cases[] = {
        {u"Delete at the end of a track"_s, {u"ab|"_s}, u"Del"_s},
        {u"a character outside the alphabet"_s, {u"a|b"_s}, u"'?"_s},
        {u"paste of no token"_s, {u"a|b"_s}, u"paste"_s},
        {u"Delete in an empty track"_s, {u"|"_s}, u"Del"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CZelEditDoc doc;
        SetSong(doc.m_Code, c.before);
        doc.m_nAnchorCol = doc.m_Code.ColumnOf();
        CEditHost host(&doc, 400, 240);
        CMemoryClipboard clipboard;
        clipboard.PutText(u"?!"_s);
        CSongEditor editing(host, &clipboard);
        Act(editing, host, doc, clipboard, c.input);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.m_History.GetCount(), 0U);
        EXPECT_EQ(Enabled(editing, ID_EDIT_UNDO), false);
        // The disabled command does nothing, whichever way it comes.
        const QStringList song = SongWithCursor(doc.m_Code);
        EXPECT_TRUE(editing.OnCommand(ID_EDIT_UNDO));
        EXPECT_TRUE(editing.OnCommand(ID_EDIT_REDO));
        EXPECT_EQ(SongWithCursor(doc.m_Code), song);
        EXPECT_FALSE(doc.IsModified());
    }
}

// Two views of one song: undo in one, the other shows the same song and cursor (they share
// the document's), keeps its own scroll position and is repainted.
// Every token's type, number and text, track by track: Null events with a number or a text
// look like any other Null in the track texts.
QStringList ValuesOf(const CZelCode& code) {
    QStringList tracks;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        QString text;
        code.ForEach(t, [&text](const CZelObj& obj) {
            text += u'(' + QString::number(obj.m_nType) + u' ' + QString::number(obj.m_nIndex) +
                    u' ' + obj.m_strText + u')';
        });
        tracks << text;
    }
    return tracks;
}

// Undo and redo give the songs exactly, Null events' numbers and texts included, where the
// realignment of the edit took Null events away (a filler, one the file put at a track's end,
// one with a number and a text) or took the edited slot itself away.
TEST(Undo, StepsGiveTheSongsBackExactly) {
    const struct {
        QString name;
        QStringList before;
        int nNullTrack; // -1, or the track whose first Null event gets number 3 and text "n"
        QString input;  // an action, or "null" (the event at the cursor made a plain Null)
        QStringList after;
    } cases[] = {
        {u"typed note: its filler goes again"_s,
         {u"ab|c[%1]d"_s, u"efg[%2]h"_s},
         -1,
         u"'x"_s,
         {u"abx[]|c[%1]d"_s, u"efg[%2]h"_s}},
        {u"Delete of a note: the other track's filler goes again"_s,
         {u"a|b[%1]c"_s, u"de[%2]f"_s},
         -1,
         u"Del"_s,
         {u"a|[%1]c"_s, u"d[]e[%2]f"_s}},
        {u"paste of an event"_s,
         {u"a|b"_s, u"cd"_s, u"ef"_s},
         -1,
         u"paste"_s,
         {u"a[%2]x|b"_s, u"c[]d"_s, u"e[]f"_s}},
        {u"the file's Null at the end of the edited track"_s,
         {u"[]|a[]"_s, u"[%1]b[%2]c"_s},
         -1,
         u"'z"_s,
         {u"[]z[]|a"_s, u"[%1]b[%2]c"_s}},
        {u"the file's Null at the end of another track"_s,
         {u"a[]"_s, u"|b[%1]"_s},
         -1,
         u"'z"_s,
         {u"a"_s, u"z|b[%1]"_s}},
        {u"a Null with a number and a text that the realignment took away"_s,
         {u"[]b"_s, u"|[%1]c"_s},
         0,
         u"Del"_s,
         {u"b"_s, u"|c"_s}},
        {u"an event made Null, and its slot taken away"_s,
         {u"a|[%1]b"_s, u"c[]d"_s},
         -1,
         u"null"_s,
         {u"a|b"_s, u"cd"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CZelEditDoc doc;
        SetSong(doc.m_Code, c.before);
        if (c.nNullTrack >= 0) {
            // As the event dialog gives a Null its number and text, before the history starts.
            const TrackPos cursor = doc.m_Code.m_Cursor;
            std::size_t i = 0;
            while (doc.m_Code.TokenAt(c.nNullTrack, i).m_nType != TYPE_NULL)
                ++i;
            doc.m_Code.m_Cursor = TrackPos{i, c.nNullTrack};
            CZelObj obj;
            obj.Set(TYPE_NULL, 3, u"n"_s);
            doc.m_Code.SetTokenAtCursor(obj);
            doc.m_Code.m_Cursor = cursor;
        }
        doc.m_nAnchorCol = doc.m_Code.ColumnOf();
        CEditHost host(&doc, 400, 240);
        CMemoryClipboard clipboard;
        clipboard.PutText(u"[%2]x"_s);
        CSongEditor editing(host, &clipboard);
        const QStringList before = SongWithCursor(doc.m_Code);
        const QStringList values = ValuesOf(doc.m_Code);
        const int nAnchor = doc.m_nAnchorCol;
        if (c.input == u"null"_s) {
            // The event dialog's OK.
            SetEventAtCursor(doc, TYPE_NULL, 0, QString());
        } else {
            Act(editing, host, doc, clipboard, c.input);
        }
        const QStringList after = SongWithCursor(doc.m_Code);
        const QStringList afterValues = ValuesOf(doc.m_Code);
        const int nAnchorAfter = doc.m_nAnchorCol;
        EXPECT_EQ(after, c.after);
        ASSERT_EQ(doc.m_History.GetCount(), 1U);
        for (int n = 0; n < 2; ++n) {
            Act(editing, host, doc, clipboard, u"undo"_s);
            EXPECT_EQ(SongWithCursor(doc.m_Code), before);
            EXPECT_EQ(ValuesOf(doc.m_Code), values);
            EXPECT_EQ(doc.m_nAnchorCol, nAnchor);
            Act(editing, host, doc, clipboard, u"redo"_s);
            EXPECT_EQ(SongWithCursor(doc.m_Code), after);
            EXPECT_EQ(ValuesOf(doc.m_Code), afterValues);
            EXPECT_EQ(doc.m_nAnchorCol, nAnchorAfter);
        }
    }
}

// An input that records no step (the event dialog's OK on a filler, as a plain Null) may still
// run an edit; the steps before it give their songs back exactly all the same.
TEST(Undo, AnInputThatChangesNothingLeavesTheEarlierStepsExact) {
    CZelEditDoc doc;
    SetSong(doc.m_Code,
            {u"[][%9][][][]-[$7:100]"_s, u"[%1][$7:100][%1][%1][%9][%9]a[%9][][]-a[%1]|"_s,
             u"[%1][%8][][][][]a[$7:100]"_s, u"[][][][][][]b[%8][%1][$7:100]"_s});
    // Two of track 0's Nulls with a number or a text, as the event dialog makes them.
    const TrackPos cursor = doc.m_Code.m_Cursor;
    for (const auto& [nIndex, nNumber, strText] :
         {std::tuple{std::size_t{2}, 0, u"n"_s}, std::tuple{std::size_t{4}, 3, QString()}}) {
        doc.m_Code.m_Cursor = TrackPos{nIndex, 0};
        CZelObj obj;
        obj.Set(TYPE_NULL, nNumber, strText);
        doc.m_Code.SetTokenAtCursor(obj);
    }
    doc.m_Code.m_Cursor = cursor;
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
    CEditHost host(&doc, 400, 240);
    CMemoryClipboard clipboard;
    CSongEditor editing(host, &clipboard);
    const QStringList before = SongWithCursor(doc.m_Code);
    const QStringList values = ValuesOf(doc.m_Code);
    // Track 1 cut whole: the realignment takes rows of the other tracks away.
    Act(editing, host, doc, clipboard, u"all"_s);
    Act(editing, host, doc, clipboard, u"cut"_s);
    ASSERT_EQ(doc.m_History.GetCount(), 1U);
    const QStringList cut = SongWithCursor(doc.m_Code);
    doc.m_Code.CursorToStart();
    SetEventAtCursor(doc, TYPE_NULL, 0, QString());
    EXPECT_EQ(doc.m_History.GetCount(), 1U);
    Act(editing, host, doc, clipboard, u"undo"_s);
    EXPECT_EQ(SongWithCursor(doc.m_Code), before);
    EXPECT_EQ(ValuesOf(doc.m_Code), values);
    Act(editing, host, doc, clipboard, u"redo"_s);
    EXPECT_EQ(SongWithCursor(doc.m_Code), cut);
}

TEST(Undo, OtherViewsShowTheRestoredSong) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"ab|"_s});
    doc.m_nAnchorCol = 2;
    CEditHost host(&doc, 400, 240);
    CEditHost other(&doc, 400, 240);
    other.ScrollState().ScrollTo(SB_HORZ, 1);
    CMemoryClipboard clipboard;
    CSongEditor editing(host, &clipboard);
    CSongEditor otherEditing(other, &clipboard);
    Act(editing, host, doc, clipboard, u"'c"_s);
    const int nUpdates = other.m_nUpdates;
    Act(otherEditing, other, doc, clipboard, u"undo"_s);
    EXPECT_EQ(SongWithCursor(doc.m_Code), QStringList{u"ab|"_s});
    EXPECT_GT(host.m_nUpdates, 0);
    EXPECT_GT(other.m_nUpdates, nUpdates);
    EXPECT_EQ(other.ScrollState().FirstCol(), 1);
    Act(editing, host, doc, clipboard, u"redo"_s);
    EXPECT_EQ(SongWithCursor(doc.m_Code), QStringList{u"abc|"_s});
}

} // namespace
