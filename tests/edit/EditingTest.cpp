// CSongEditor on a windowless view: the editing scenarios (tests/edit/EditScenarios.h) given
// to the editing core as a window gives them, the cases only the core can take (a key-down
// without its character, a start in the middle of a selection), the enabling of the commands,
// and two views of one song.
#include "edit/SongEditor.h"

#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "platform/qt/keys/KeyTranslation.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/EditScenarios.h"
#include "tools/script/KeyNames.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned VK_ESCAPE_KEY = 0x1B;

// One key press as the view's window hands it on: Shift's own key-down first when it is
// held (a press of its own), the key's key-down, then the characters it types, one step.
void Press(CSongEditor& editing, CEditHost& host, int nKey, Qt::KeyboardModifiers modifiers,
           const QString& strText) {
    host.m_bShift = modifiers.testFlag(Qt::ShiftModifier);
    if (host.m_bShift) {
        EXPECT_TRUE(editing.OnKeyDown(VirtualKeyOf(Qt::Key_Shift, modifiers)));
    }
    const CZelEditDoc::CStepScope step(*host.GetViewDocument());
    if (const unsigned nVirtualKey = VirtualKeyOf(nKey, modifiers)) {
        EXPECT_TRUE(editing.OnKeyDown(nVirtualKey));
    }
    for (const QChar ch : CharactersOf(nKey, modifiers, strText))
        EXPECT_TRUE(editing.OnChar(ch.unicode()));
    host.m_bShift = false;
}

// A key named as zeltool edit names it: "Shift+" and a named key or one character.
void PressNamed(CSongEditor& editing, CEditHost& host, const QString& strCombo) {
    QString name = strCombo;
    Qt::KeyboardModifiers modifiers;
    if (name.startsWith(u"Shift+"_s) && name.size() > 6) {
        modifiers = Qt::ShiftModifier;
        name = name.mid(6);
    }
    for (const CNamedKey& key : NAMED_KEYS) {
        if (name == QString::fromUtf16(key.m_pName)) {
            Press(editing, host, key.m_key, modifiers, QString::fromUtf16(key.m_pText));
            return;
        }
    }
    if (name.size() == 1 && !modifiers) {
        Press(editing, host, name[0].toUpper().unicode(), modifiers, name);
        return;
    }
    ADD_FAILURE() << "a key the editing core does not get alone: " << strCombo.toStdString();
}

// One input of a scenario, then a paint, as a window paints after each.
void Give(CSongEditor& editing, CEditHost& host, CZelEditDoc& doc, CMemoryClipboard& clipboard,
          const EditInput& input) {
    switch (input.m_kind) {
    case EditInput::Key:
        PressNamed(editing, host, input.m_strText);
        break;
    case EditInput::Type:
        for (const QChar ch : input.m_strText) {
            if (ch == u' ')
                Press(editing, host, Qt::Key_Space, {}, u" "_s);
            else
                Press(editing, host, ch.toUpper().unicode(), {}, QString(ch));
        }
        break;
    case EditInput::Command:
        // Save, without a file: the song as saved, its modified flag cleared.
        if (static_cast<unsigned>(input.m_nValue) == ID_FILE_SAVE) {
            doc.SetModifiedFlag(false);
        } else {
            EXPECT_TRUE(editing.OnCommand(static_cast<unsigned>(input.m_nValue)));
        }
        break;
    case EditInput::Clipboard:
        clipboard.PutText(input.m_strText);
        break;
    case EditInput::HScroll:
        host.OnHScroll(input.m_nValue, input.m_nPos);
        break;
    case EditInput::VScroll:
        host.OnVScroll(input.m_nValue, input.m_nPos);
        break;
    case EditInput::KeyDown:
        EXPECT_TRUE(editing.OnKeyDown(static_cast<unsigned>(input.m_nValue)));
        break;
    case EditInput::Char:
        EXPECT_TRUE(editing.OnChar(static_cast<unsigned>(input.m_nValue)));
        break;
    case EditInput::WindowAction:
        ADD_FAILURE() << "only the windows take " << input.m_strText.toStdString();
        break;
    }
    host.Paint();
}

class CoreScenario : public ::testing::TestWithParam<EditScenario> {};

TEST_P(CoreScenario, Replays) {
    const EditScenario& s = GetParam();
    CZelEditDoc doc;
    // As the document opens a song: aligned, the cursor on track 0's first token (unless the
    // scenario puts it elsewhere).
    SetSong(doc.m_Code, s.song);
    doc.m_nAnchorCol = s.startAnchor < 0 ? doc.m_Code.ColumnOf() : s.startAnchor;
    CEditHost host(&doc, s.size.width(), s.size.height());
    host.ScrollState().ScrollTo(SB_HORZ, s.startCol);
    host.ScrollState().ScrollTo(SB_VERT, s.startTrack);
    host.Paint();
    CMemoryClipboard clipboard;
    CSongEditor editing(host, &clipboard);
    for (const EditInput& input : s.inputs)
        Give(editing, host, doc, clipboard, input);

    EXPECT_EQ(SongWithCursor(doc.m_Code), s.after);
    EXPECT_EQ(doc.m_nAnchorCol, s.anchor);
    EXPECT_EQ(host.ScrollState().FirstCol(), s.firstCol);
    EXPECT_EQ(host.ScrollState().FirstTrack(), s.firstTrack);
    EXPECT_EQ(doc.IsModified(), s.modified);
    EXPECT_EQ(clipboard.GetText(), s.clipboard);
    if (s.hScroll) {
        const SCROLLINFO si = host.GetViewScrollInfo(SB_HORZ);
        EXPECT_EQ((EditScrollRecord{si.nMin, si.nMax, static_cast<int>(si.nPage), si.nPos}),
                  *s.hScroll);
    }
}

std::string ScenarioName(const ::testing::TestParamInfo<EditScenario>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, CoreScenario, ::testing::ValuesIn(KeyScenarios()), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Scrolling, CoreScenario, ::testing::ValuesIn(ScrollScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Clipboard, CoreScenario, ::testing::ValuesIn(ClipboardScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Navigation, CoreScenario, ::testing::ValuesIn(NavigationScenarios()),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Undo, CoreScenario, ::testing::ValuesIn(UndoScenarios()), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Modified, CoreScenario, ::testing::ValuesIn(ModifiedScenarios()),
                         ScenarioName);

// What only the core takes: a key-down without the character a window sends after it, and a
// start with the anchor where no key puts it.
const EditScenario kCoreOnly[] = {
    {.name = "BackspacesKeyDownAtColumnZeroLeavesTheSongUnmodified",
     .song = {u"ab"_s},
     .inputs = {KeyDown(VK_BACK)},
     .after = {u"|ab"_s}},
    {.name = "NorDoesItsCharacter",
     .song = {u"ab"_s},
     .inputs = {KeyDown(VK_BACK), Char(8)},
     .after = {u"|ab"_s}},
    {.name = "OtherKeysDoNothing",
     .song = {u"a|b"_s},
     .inputs = {KeyDown(VK_ESCAPE_KEY)},
     .after = {u"a|b"_s},
     .startAnchor = 0},
    {.name = "SpaceRunsTheInsertEventCommandOnly",
     .song = {u"a|b"_s},
     .inputs = {KeyDown(VK_SPACE)},
     .after = {u"a|b"_s},
     .startAnchor = 0},
    {.name = "CopyOfAPartOfAnEventTakesItWhole",
     .song = {u"ab[%3:40]|c"_s},
     .inputs = {Cmd(ID_EDIT_COPY)},
     .after = {u"ab[%3:40]|c"_s},
     .anchor = 7,
     .clipboard = u"[%3:40]"_s,
     .startAnchor = 3},
};

INSTANTIATE_TEST_SUITE_P(CoreOnly, CoreScenario, ::testing::ValuesIn(kCoreOnly), ScenarioName);

TEST(Editing, SpaceRunsInsertEventThroughTheView) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"a|b"_s});
    CEditHost host(&doc, 400, 240);
    CSongEditor editing(host);
    editing.OnKeyDown(VK_SPACE);
    EXPECT_EQ(host.m_commands, std::vector<unsigned>{ID_INSERT_EVENT});
    EXPECT_FALSE(doc.IsModified());
}

TEST(Editing, CommandsAndTheirState) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"a|bc"_s});
    doc.m_nAnchorCol = 1;
    CEditHost host(&doc, 400, 240);
    CSongEditor editing(host);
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
    CSongEditor editing(host);
    editing.OnCommand(ID_EDIT_COPY);
    AfxSetClipboard(nullptr);
    EXPECT_EQ(clipboard.GetText(), QString(u"ab[%1]"_s));
}

// The arrows repaint the other views (how the moving view redraws its highlight is the pixel
// tests' matter); edits and the commands repaint every view, or only this one.
TEST(Editing, RepaintsAndTwoViews) {
    CZelEditDoc doc;
    SetSong(doc.m_Code, {u"ab|cd"_s, u"efgh"_s});
    CEditHost a(&doc, 400, 240);
    CEditHost b(&doc, 200, 100);
    CSongEditor editA(a);
    CSongEditor editB(b);

    editA.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(TrackWithCursor(doc.m_Code, 0), u"abc|d"_s);
    EXPECT_EQ(a.m_nUpdates, 0);
    EXPECT_EQ(b.m_nUpdates, 1);

    b.m_bShift = true;
    editB.OnKeyDown(VK_DOWN); // from b: the same cursor, the anchor stays
    b.m_bShift = false;
    EXPECT_EQ(TrackWithCursor(doc.m_Code, 1), u"efg|h"_s);
    EXPECT_EQ(doc.m_nAnchorCol, 3);
    EXPECT_EQ(a.m_nUpdates, 1);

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

    // Without a surface to draw on outside painting the move still happens.
    a.m_bWithDC = false;
    editA.OnKeyDown(VK_LEFT);
    EXPECT_EQ(TrackWithCursor(doc.m_Code, 1), u"efgx|h"_s);
}

} // namespace
