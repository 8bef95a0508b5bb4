// The event dialog: inserting and editing events through its real controls, driven by
// dialog answers, and what the controls show while the user chooses.
#include "dialogs/DialogCommands.h"
#include "dialogs/EventSettingDlg.h"
#include "document/EventEdits.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/answers/DialogAnswers.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

// An event without a number would be written "[%-1]": OK waits for a number.
const QString kNoNumberMessage = QStringLiteral(
    "ZelEdit: イベントの番号が選ばれていません。「インデックス」の一覧から番号を選んで"
    "ください。");
// Messages() joins caption and text with ": ", so the expected string starts with the caption
// "ZelEdit".
const QString kBracketMessage = QStringLiteral(
    "ZelEdit: "
    "イベントの値に「]」は使えません。「]」はイベントの終わりを表すため、保存すると値が壊れます。");

// One run of the dialog: the song and cursor before, the way in, the queued answer, and what must
// be true after. bChanged tells whether OK went through, not whether the text differs: "edit
// unchanged" has it true with equal tracks, so one repaint is expected but no modified flag and no
// undo step.
struct Scenario {
    // Also becomes the test's name with each character other than a letter or digit turned into
    // "_", so two names must still differ after that.
    const char* name;
    QStringList tracks; // the song before, aligned
    int nCol;           // the cursor's column in track 0
    bool bInsert;       // insert-event command, else the double-click's edit
    const char* answer; // nullptr: no answer queued
    QStringList after;  // the tracks after
    bool bChanged;      // OK: realigned and repainted; modified when the tracks changed
    // What the user was told, in order; empty when the run shows no message.
    QStringList messages;
};

// Track 1 holds an event where track 0 ends, so that a Null event inserted at the end of
// track 0 stays (a slot of Null events alone is removed by alignment).
const QStringList kEnd{QStringLiteral("ab"), QStringLiteral("xy[%1]")};
// With the cursor at column 1 the event is edited. Track 1 holds just an empty filler in that
// slot, so turning the event into Null leaves the slot with Null events alone and alignment
// removes it, giving "ab" and "xy".
const QStringList kEdit{QStringLiteral("a[$7:100]b"), QStringLiteral("x[]y")};

// Decodes the literals as UTF-8, so a table row can list its tracks as plain strings.
QStringList L(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines)
        out.append(QString::fromUtf8(line));
    return out;
}

// In an answer, kind is the row of the kind list: 0 Null, 1 "%", 2 "$", 3 "#". A value is either
// chosen from the list with item or typed with text. An item is written as its bare number, so
// item=5 gives "[%5:5]" although the list pads its entries, while typed spaces are kept. An OK
// that the dialog refuses ends as a cancel here, so such rows expect the old tracks, no repaint
// and one message.
const Scenario kScenarios[] = {
    // Inserting at the end of track 0.
    {"null", kEnd, 2, true, "event-dialog:ok", L({"ab[]", "xy[%1]"}), true, {}},
    {"null with typed value",
     kEnd,
     2,
     true,
     "event-dialog:ok;text=z]z",
     L({"ab[]", "xy[%1]"}),
     true,
     {}},
    {"kernel comment typed",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=7;text=hello",
     L({"ab[%7:hello]", "xy[%1]"}),
     true,
     {}},
    {"control item",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=2;number=7;item=100",
     L({"ab[$7:100]", "xy[%1]"}),
     true,
     {}},
    {"control typed",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=2;number=7;text=100",
     L({"ab[$7:100]", "xy[%1]"}),
     true,
     {}},
    {"program item",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=3;item=0",
     L({"ab[%3:0]", "xy[%1]"}),
     true,
     {}},
    {"program item 3",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=3;item=3",
     L({"ab[%3:3]", "xy[%1]"}),
     true,
     {}},
    {"octave item",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=4;item=6",
     L({"ab[%4:6]", "xy[%1]"}),
     true,
     {}},
    {"velocity item",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=5;item=5",
     L({"ab[%5:5]", "xy[%1]"}),
     true,
     {}},
    {"tempo typed",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=3;number=30;text=120",
     L({"ab[#30:120]", "xy[%1]"}),
     true,
     {}},
    {"kernel without number",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1",
     kEnd,
     false,
     {kNoNumberMessage}},
    {"control without number, typed",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=2;text=5",
     kEnd,
     false,
     {kNoNumberMessage}},
    {"system without number",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=3",
     kEnd,
     false,
     {kNoNumberMessage}},
    {"number chosen then none",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=2;number=-1;text=9",
     kEnd,
     false,
     {kNoNumberMessage}},
    {"empty value",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=1;number=8",
     L({"ab[%8]", "xy[%1]"}),
     true,
     {}},
    {"typed value keeps its spaces",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=3;number=30;text= 1 ",
     L({"ab[#30: 1 ]", "xy[%1]"}),
     true,
     {}},
    {"cancel", kEnd, 2, true, "event-dialog:cancel", kEnd, false, {}},
    {"no answer cancels", kEnd, 2, true, nullptr, kEnd, false, {}},
    // Inserting before the cursor: the event stands just before it, fillers align track 1.
    {"before the cursor",
     L({"ab", "xy"}),
     1,
     true,
     "event-dialog:ok;kind=2;number=10;item=64",
     L({"a[$10:64]b", "x[]y"}),
     true,
     {}},
    // A value holding "]" could not be read back: refused, and the dialog is cancelled.
    {"bracket refused",
     kEnd,
     2,
     true,
     "event-dialog:ok;kind=2;number=7;text=1]2",
     kEnd,
     false,
     {kBracketMessage}},
    // Editing the event at the cursor.
    {"edit unchanged", kEdit, 1, false, "event-dialog:ok", kEdit, true, {}},
    {"edit cancelled", kEdit, 1, false, "event-dialog:cancel", kEdit, false, {}},
    {"edit kind and value",
     kEdit,
     1,
     false,
     "event-dialog:ok;kind=1;number=7;text=hello",
     L({"a[%7:hello]b", "x[]y"}),
     true,
     {}},
    {"edit other number empties the value",
     kEdit,
     1,
     false,
     "event-dialog:ok;number=10",
     L({"a[$10]b", "x[]y"}),
     true,
     {}},
    {"edit kind only", kEdit, 1, false, "event-dialog:ok;kind=1", kEdit, false, {kNoNumberMessage}},
    {"edit number taken away",
     kEdit,
     1,
     false,
     "event-dialog:ok;number=-1",
     kEdit,
     false,
     {kNoNumberMessage}},
    // An event read without a number keeps it while the number list is left alone.
    {"edit numberless kept",
     L({"a[%-1:v]b"}),
     1,
     false,
     "event-dialog:ok;text=w",
     L({"a[%-1:w]b"}),
     true,
     {}},
    {"edit same kind keeps all", kEdit, 1, false, "event-dialog:ok;kind=2", kEdit, true, {}},
    {"edit typed over the value",
     kEdit,
     1,
     false,
     "event-dialog:ok;text=64",
     L({"a[$7:64]b", "x[]y"}),
     true,
     {}},
    {"edit to null removes a null slot",
     kEdit,
     1,
     false,
     "event-dialog:ok;kind=0",
     L({"ab", "xy"}),
     true,
     {}},
    {"edit bracket refused",
     kEdit,
     1,
     false,
     "event-dialog:ok;text=]",
     kEdit,
     false,
     {kBracketMessage}},
    {"program empty value gives 0",
     L({"a[%3]b"}),
     1,
     false,
     "event-dialog:ok",
     L({"a[%3:0]b"}),
     true,
     {}},
    {"program abc gives 0",
     L({"a[%3:abc]b"}),
     1,
     false,
     "event-dialog:ok",
     L({"a[%3:0]b"}),
     true,
     {}},
    // A number or Program value without an item keeps what it was on an untouched OK.
    {"kernel 100 kept",
     L({"a[%100:v]b"}),
     1,
     false,
     "event-dialog:ok",
     L({"a[%100:v]b"}),
     true,
     {}},
    {"drum set kept", L({"a[%3:128]b"}), 1, false, "event-dialog:ok", L({"a[%3:128]b"}), true, {}},
    {"kernel 100 with a new value",
     L({"a[%100:v]b"}),
     1,
     false,
     "event-dialog:ok;text=w",
     L({"a[%100:w]b"}),
     true,
     {}},
    {"drum set with another number",
     L({"a[%3:128]b"}),
     1,
     false,
     "event-dialog:ok;number=5",
     L({"a[%5]b"}),
     true,
     {}},
    {"drum set with a program item",
     L({"a[%3:128]b"}),
     1,
     false,
     "event-dialog:ok;item=7",
     L({"a[%3:7]b"}),
     true,
     {}},
    {"drum set typed",
     L({"a[%3:128]b"}),
     1,
     false,
     "event-dialog:ok;text=127",
     L({"a[%3:127]b"}),
     true,
     {}},
    {"kernel 100, number chosen",
     L({"a[%100:v]b"}),
     1,
     false,
     "event-dialog:ok;number=2",
     L({"a[%2]b"}),
     true,
     {}},
};

// DialogTest supplies the queue and the message log, WithParamInterface the table row; TEST_P
// needs both bases.
class EventDialogScenario : public DialogTest, public ::testing::WithParamInterface<Scenario> {};

// Plays one row: build the song, note the cursor's token and the anchor, queue the answer, open
// the dialog by the row's route, then compare. The order matters, since the dialog takes its
// answer at the moment it opens.
TEST_P(EventDialogScenario, Runs) {
    const Scenario& s = GetParam();
    CCountingView view;
    auto doc = MakeSong(s.tracks, 0, s.nCol, &view);
    // The cursor's token by its value, or none at the track's end.
    const auto tokenAtCursor = [&doc]() -> std::optional<CZelObj> {
        // There is no token to read past the last one, so the end is tested before TokenAt.
        if (doc->m_Code.CursorAtEnd())
            return std::nullopt;
        return doc->m_Code.TokenAt(doc->m_Code.m_Cursor);
    };
    const std::optional<CZelObj> cursorToken = tokenAtCursor();
    const int nAnchor = doc->m_nAnchorCol;
    // With nothing queued the dialog is cancelled, which the row "no answer cancels" relies on.
    if (s.answer) {
        QString error;
        // An answer that cannot be queued stops the run here with the reason, before a dialog
        // opens and its result misleads.
        ASSERT_TRUE(QueueDialogAnswer(QString::fromUtf8(s.answer), &error)) << error.toStdString();
    }
    if (s.bInsert) {
        InsertEvent(*doc, nullptr);
    } else {
        // True means that an event stood at the cursor and the dialog was opened; it is true for a
        // cancelled edit as well.
        EXPECT_TRUE(EditEventAtCursor(*doc, nullptr));
    }

    EXPECT_EQ(TrackTexts(doc->m_Code, static_cast<int>(s.after.size())), s.after);
    // An OK that leaves the event as it was records no step: the song stays unmodified.
    EXPECT_EQ(doc->IsModified(), s.bChanged && s.after != s.tracks.mid(0, s.after.size()));
    // The song starts unmodified with nothing to undo, so an undo step and the modified flag must
    // appear together or not at all.
    EXPECT_EQ(doc->CanUndo(), doc->IsModified());
    // An accepted dialog repaints once even when the event stays as it was; a cancelled or refused
    // one does not repaint.
    EXPECT_EQ(view.m_nUpdates, s.bChanged ? 1 : 0);
    EXPECT_EQ(Messages(), s.messages);
    EXPECT_EQ(doc->m_nAnchorCol, nAnchor);
    // Checked for inserting alone, because an edit replaces the very token at the cursor. In
    // "before the cursor" the cursor is on "b" before and after; at the end of the track both
    // sides are nullopt.
    if (s.bInsert) {
        EXPECT_EQ(tokenAtCursor(), cursorToken) << "the cursor keeps its token";
    }
}

// Makes one test of each table row, named after the row.
INSTANTIATE_TEST_SUITE_P(Table, EventDialogScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param) {
                             std::string name;
                             // Test names may hold letters, digits and underscores: "control
                             // typed" becomes "control_typed". The cast is needed because isalnum
                             // is undefined for a negative char.
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

using EventDialogTest = DialogTest;

// EditEventAtCursor must return false and leave the queue alone when the cursor is not on an
// event. The queued answer is the probe: had a dialog opened, it would have been taken and the
// count would be 0.
TEST_F(EventDialogTest, DoubleClickOnNoteOrEndOpensNoDialog) {
    for (int nCol : {0, 6, 7}) {
        auto doc = MakeSong({QStringLiteral("a[$7:100]b")}, 0, nCol, nullptr);
        // Column 6 is the note "b" after the event, 7 the end of the track.
        ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("event-dialog:ok;kind=1"), nullptr));
        EXPECT_FALSE(EditEventAtCursor(*doc, nullptr)) << nCol;
        EXPECT_EQ(PendingDialogAnswers(), 1u) << "no dialog opened";
        EXPECT_FALSE(doc->IsModified());
        // Emptied in each round, so the next column starts from no answers and TearDown finds none
        // left.
        ClearDialogAnswers();
    }
}

// Calls the edit below the dialog directly. The cursor starts on "b" at column 1; the new event
// fills columns 1 to 5, so "b" and the cursor move to 6. The anchor is a plain column number that
// inserting does not shift: it stays 1, where the new event now begins.
TEST_F(EventDialogTest, TheInsertedEventStandsBeforeTheCursorAndTheAnchorStays) {
    CCountingView view;
    auto doc = MakeSong({QStringLiteral("abc")}, 0, 1, &view);
    doc->m_nAnchorCol = 1;
    InsertEventAtCursor(*doc, TYPE_CONTROL, 7, QStringLiteral("100"));
    EXPECT_EQ(TrackText(doc->m_Code, 0), QStringLiteral("a[$7:100]bc"));
    EXPECT_EQ(doc->m_Code.ColumnOf(), 6) << "the cursor stays on b, past the new event";
    EXPECT_EQ(doc->m_nAnchorCol, 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view.m_nUpdates, 1);
}

// Replaces the event twice, first by another kind and then by Null. The slot survives the second
// step because track 1 has "[%1]" in it; with an empty filler there, alignment would remove it
// from both tracks.
TEST_F(EventDialogTest, SetEventAtCursorRealignsTheCursorsTrack) {
    auto doc = MakeSong({QStringLiteral("a[$7:100]b"), QStringLiteral("x[%1]y")}, 0, 1, nullptr);
    SetEventAtCursor(*doc, TYPE_SYSTEM, 30, QStringLiteral("120"));
    EXPECT_EQ(TrackTexts(doc->m_Code, 2),
              (QStringList{QStringLiteral("a[#30:120]b"), QStringLiteral("x[%1]y")}));
    SetEventAtCursor(*doc, TYPE_NULL, -1, QString());
    // Track 1 still holds an event in that slot: the Null event stays.
    EXPECT_EQ(TrackText(doc->m_Code, 0), QStringLiteral("a[]b"));
    EXPECT_TRUE(doc->IsModified());
}

// The dialog itself, set up as the double-click sets it up.
class EventDialogControls : public DialogTest {
protected:
    // The members are set before OnInitDialog, which fills the controls from them. The dialog is
    // not shown here: tests that need focus, visibility or scrolling show it themselves. A second
    // Open in one test destroys the dialog before it.
    void Open(int nType, int nIndex, const QString& strValue) {
        m_dlg = std::make_unique<CEventSettingDlg>();
        m_dlg->m_nEventType = nType;
        m_dlg->m_nEventIndex = nIndex;
        m_dlg->m_strEventValue = strValue;
        m_dlg->OnInitDialog();
    }
    // Asks for the selection and not for the current row, which Qt tracks separately; -1 means
    // that no number is chosen.
    int SelectedRow() const {
        const auto items = m_dlg->m_lbIndex->selectedItems();
        return items.isEmpty() ? -1 : m_dlg->m_lbIndex->row(items.front());
    }
    // The value box is editable, so this is the text in its field, typed or taken from an item.
    QString Value() const { return m_dlg->m_cbValue->currentText(); }
    QString Description() const { return m_dlg->DescriptionField()->text(); }

    std::unique_ptr<CEventSettingDlg> m_dlg;
};

// Opening on a known event fills all the controls from it. The list has a row for each number from
// 0 to 127, so number 7 is row 7, and numbers are padded to three places as in "  7:Volume MSB".
TEST_F(EventDialogControls, OpenOnVolume) {
    Open(TYPE_CONTROL, 7, QStringLiteral("100"));
    EXPECT_EQ(m_dlg->TypeList()->currentText(), QStringLiteral("Control"));
    EXPECT_EQ(m_dlg->m_lbIndex->count(), 128);
    EXPECT_EQ(SelectedRow(), 7);
    EXPECT_EQ(m_dlg->m_lbIndex->item(7)->text(), QStringLiteral("  7:Volume MSB"));
    EXPECT_EQ(Description(), QStringLiteral("ボリューム（上位ビット）"));
    EXPECT_EQ(Value(), QStringLiteral("100"));
    EXPECT_EQ(m_dlg->m_cbValue->count(), 128);
    EXPECT_EQ(m_dlg->m_cbValue->itemText(5), QStringLiteral("  5"));
}

// A Null event has neither number nor value, so both lists are empty and the index 0 passed in
// selects nothing.
TEST_F(EventDialogControls, OpenOnNull) {
    Open(TYPE_NULL, 0, QString());
    EXPECT_EQ(m_dlg->TypeList()->currentText(), QStringLiteral("Null"));
    EXPECT_EQ(m_dlg->m_lbIndex->count(), 0);
    EXPECT_EQ(m_dlg->m_cbValue->count(), 0);
    EXPECT_EQ(Description(), QString());
    EXPECT_EQ(Value(), QString());
}

// The Kernel list ends at 63, so number 100 has no row: nothing is selected and nothing described,
// but the value still shows. The table's "kernel 100 kept" covers what OK then writes.
TEST_F(EventDialogControls, OpenOnANumberWithoutItem) {
    Open(TYPE_KERNEL, 100, QStringLiteral("v"));
    EXPECT_EQ(m_dlg->m_lbIndex->count(), 64);
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(Description(), QString());
    EXPECT_EQ(Value(), QStringLiteral("v"));
}

// A Program value is read as a leading number: " +5x" skips the space, takes +5 and stops at "x",
// which selects row 5. The value 128 lies past the last item, 127, so nothing is selected and the
// field is empty, though an untouched OK still writes 128 back ("drum set kept").
TEST_F(EventDialogControls, ProgramValues) {
    Open(TYPE_KERNEL, 3, QStringLiteral(" +5x"));
    ASSERT_EQ(m_dlg->m_cbValue->count(), 128);
    EXPECT_EQ(m_dlg->m_cbValue->itemText(0), QStringLiteral("  0:Acoustic Grand Piano"));
    EXPECT_EQ(m_dlg->m_cbValue->itemText(127), QStringLiteral("127:Gunshot"));
    EXPECT_EQ(m_dlg->m_cbValue->findText(QStringLiteral("128:Drum Set")), -1);
    EXPECT_EQ(m_dlg->m_cbValue->currentIndex(), 5);
    EXPECT_EQ(Value(), QStringLiteral("  5:Electric Piano2"));
    EXPECT_EQ(Description(), QStringLiteral("楽器の選択"));
    Open(TYPE_KERNEL, 3, QStringLiteral("128"));
    EXPECT_EQ(m_dlg->m_cbValue->currentIndex(), -1);
    EXPECT_EQ(Value(), QString());
}

// The number decides which values are offered: none, 128, or 7 for Kernel 4. Each row opens a new
// dialog with an empty value, so a selected item could come only from the dialog itself.
TEST_F(EventDialogControls, ValueItemsByNumber) {
    struct Row {
        int nType;
        int nIndex;
        int nItems;
        const char* first;
    };
    // Kernel -1 stands for an event without a number, which still gets the full list of 128.
    const Row rows[] = {
        {TYPE_KERNEL, 4, 7, "0"},      {TYPE_KERNEL, 2, 0, ""},       {TYPE_KERNEL, 7, 0, ""},
        {TYPE_KERNEL, 8, 0, ""},       {TYPE_KERNEL, 9, 0, ""},       {TYPE_KERNEL, 10, 0, ""},
        {TYPE_KERNEL, 11, 0, ""},      {TYPE_KERNEL, 18, 0, ""},      {TYPE_KERNEL, 5, 128, "  0"},
        {TYPE_KERNEL, 63, 128, "  0"}, {TYPE_KERNEL, -1, 128, "  0"}, {TYPE_CONTROL, 0, 128, "  0"},
        {TYPE_SYSTEM, 30, 0, ""},      {TYPE_SYSTEM, 0, 0, ""},
    };
    for (const Row& r : rows) {
        Open(r.nType, r.nIndex, QString());
        EXPECT_EQ(m_dlg->m_cbValue->count(), r.nItems) << r.nType << ":" << r.nIndex;
        // An empty list has no first item to compare; its count was checked above.
        if (r.nItems) {
            EXPECT_EQ(m_dlg->m_cbValue->itemText(0), QString::fromUtf8(r.first));
        }
        EXPECT_EQ(m_dlg->m_cbValue->currentIndex(), -1) << "no value is chosen";
    }
}

// The description follows the number, not the kind: after the switch to System it still tells of
// Volume, until row 30 is chosen and replaces it. The numbers, their selection and the value are
// emptied at once.
TEST_F(EventDialogControls, ChangingTheKindEmptiesNumbersAndValueButKeepsTheDescription) {
    Open(TYPE_CONTROL, 7, QStringLiteral("100"));
    // The type constants double as rows of the kind list, so their order and the list's must
    // agree.
    m_dlg->TypeList()->setCurrentIndex(TYPE_SYSTEM);
    EXPECT_EQ(m_dlg->m_lbIndex->count(), 128);
    EXPECT_EQ(m_dlg->m_lbIndex->item(0)->text(), QStringLiteral("  0:GM System On"));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(m_dlg->m_cbValue->count(), 0);
    EXPECT_EQ(Value(), QString());
    EXPECT_EQ(Description(), QStringLiteral("ボリューム（上位ビット）"));
    m_dlg->m_lbIndex->setCurrentRow(30);
    EXPECT_EQ(Description(), QStringLiteral("テンポ"));
    m_dlg->TypeList()->setCurrentIndex(TYPE_NULL);
    EXPECT_EQ(m_dlg->m_lbIndex->count(), 0);
}

// A value belongs to its number, so going from 7 to 8 empties the field. The 128 items are offered
// again, and the description changes with the selection.
TEST_F(EventDialogControls, ChoosingAnotherNumberEmptiesTheValue) {
    Open(TYPE_CONTROL, 7, QStringLiteral("100"));
    m_dlg->m_lbIndex->setCurrentRow(8);
    EXPECT_EQ(Value(), QString());
    EXPECT_EQ(m_dlg->m_cbValue->count(), 128);
    EXPECT_EQ(Description(), QStringLiteral("バランスコントロール（上位ビット）"));
    EXPECT_EQ(m_dlg->m_lbIndex->item(8)->text(), QStringLiteral("  8:BalanceControl　MSB"));
}

TEST_F(EventDialogControls, LooksAsDesigned) {
    Open(TYPE_NULL, -1, QString());
    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("イベント"));
    EXPECT_EQ(m_dlg->OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(m_dlg->CancelButton()->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(m_dlg->OkButton()->isDefault());
    QStringList labels;
    // findChildren gives the labels in the order they were added to the dialog, so the expected
    // list depends on that order too.
    for (const QLabel* label : m_dlg->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("イベントタイプ(&T)"), QStringLiteral("インデックス(&I)"),
                           QStringLiteral("説明"), QStringLiteral("イベントの値(&V)")}));
    for (const QLabel* label : m_dlg->findChildren<QLabel*>()) {
        // A "&" marks a shortcut letter, and a label can pass the focus on only when it has a
        // buddy. The description's label has no such letter and is skipped.
        if (label->text().contains(u'&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
    // Tab order: kind, numbers, value, OK, Cancel; the description takes no tab stop.
    m_dlg->show();
    // Tab moves the focus in an active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    m_dlg->TypeList()->setFocus();
    QList<QWidget*> chain;
    // Five controls take a tab stop; the sixth entry shows that the chain returns to the kind
    // list.
    for (int i = 0; i < 6; ++i) {
        chain.append(m_dlg->focusWidget());
        QTest::keyClick(m_dlg->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(chain,
              (QList<QWidget*>{m_dlg->TypeList(), m_dlg->m_lbIndex, m_dlg->m_cbValue,
                               m_dlg->OkButton(), m_dlg->CancelButton(), m_dlg->TypeList()}));
    m_dlg->reject();
    EXPECT_FALSE(m_dlg->DescriptionField()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(m_dlg->DescriptionField()->isReadOnly());
}

// A screen reader names each control by its label, not by the text it shows.
TEST_F(EventDialogControls, EveryControlIsNamedByItsLabel) {
    Open(TYPE_CONTROL, 7, QStringLiteral("100"));
    QAccessible::setActive(true);
    // The names are the label texts without the shortcut part, such as "(&T)".
    const struct {
        QWidget* control;
        const char16_t* name;
    } rows[] = {
        {m_dlg->TypeList(), u"イベントタイプ"},
        {m_dlg->m_lbIndex, u"インデックス"},
        {m_dlg->DescriptionField(), u"説明"},
        {m_dlg->m_cbValue, u"イベントの値"},
    };
    for (const auto& row : rows) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(row.control);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(row.control->accessibleName(), QString::fromUtf16(row.name));
        // On Linux a drop-down box tells its text as its name and is named by the label it
        // is labelled by; the other controls tell their own names.
        if (qobject_cast<QComboBox*>(row.control))
            EXPECT_FALSE(access->relations(QAccessible::Label).isEmpty())
                << row.control->objectName().toStdString();
        else
            EXPECT_EQ(access->text(QAccessible::Name), QString::fromUtf16(row.name))
                << row.control->objectName().toStdString();
    }
}

// OK without a number for an event that needs one keeps the dialog open on the number list.
TEST_F(EventDialogControls, OkWithoutANumberWaitsForOne) {
    // Starts as inserting does, with no number, so choosing a kind that needs one leads to the
    // refusal.
    Open(TYPE_NULL, -1, QString());
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->TypeList()->setCurrentIndex(TYPE_SYSTEM);
    m_dlg->OkButton()->click();
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(Messages(), QStringList{kNoNumberMessage});
    // The focus goes to the control that lacks an answer, so the user can choose at once.
    EXPECT_EQ(m_dlg->focusWidget(), m_dlg->m_lbIndex);
    // The refusal leaves the dialog usable: with a number chosen, the same button accepts it, and
    // the members then hold the choice.
    m_dlg->m_lbIndex->setCurrentRow(30);
    m_dlg->OkButton()->click();
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg->m_nEventIndex, 30);
}

// Types a value and presses Enter in the value field. Enter must reach the default button, which
// accepts the dialog and copies the controls into the members.
TEST_F(EventDialogControls, TheKindListHasTheFocusAndEnterPressesOk) {
    Open(TYPE_CONTROL, 7, QStringLiteral("100"));
    m_dlg->TypeList()->setFocus();
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    EXPECT_EQ(m_dlg->focusWidget(), m_dlg->TypeList());
    m_dlg->m_cbValue->setFocus();
    // Selected first, so the typed 64 replaces the old 100 instead of being added to it.
    m_dlg->m_cbValue->lineEdit()->selectAll();
    QTest::keyClicks(m_dlg->m_cbValue->lineEdit(), QStringLiteral("64"));
    QTest::keyClick(m_dlg->m_cbValue->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->m_strEventValue, QStringLiteral("64"));
    EXPECT_EQ(m_dlg->m_nEventIndex, 7);
    EXPECT_EQ(m_dlg->m_nEventType, TYPE_CONTROL);
}

// A value with "]" is refused even when the dialog was opened with it. The focus goes to the value
// box with its whole text selected, so the next key typed replaces it.
TEST_F(EventDialogControls, ARefusedValueKeepsTheDialogOpenWithTheValueSelected) {
    Open(TYPE_SYSTEM, 30, QStringLiteral("1]"));
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->OkButton()->click();
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(Messages(), QStringList{kBracketMessage});
    EXPECT_EQ(m_dlg->focusWidget(), m_dlg->m_cbValue);
    EXPECT_EQ(m_dlg->m_cbValue->lineEdit()->selectedText(), QStringLiteral("1]"));
    EXPECT_EQ(m_dlg->m_strEventValue, QStringLiteral("1]")) << "the members are not changed";
    m_dlg->reject();
}

// An event is one run of text inside brackets, so line breaks and null characters are dropped on
// OK. Of the seven characters set here, both "\n", the "\r" and the final null go, leaving "abc".
TEST_F(EventDialogControls, APastedValueLosesItsLineBreaks) {
    Open(TYPE_KERNEL, 7, QString());
    m_dlg->m_cbValue->lineEdit()->setText(QStringLiteral("a\r\nb\nc") + QChar(u'\0'));
    m_dlg->OnOK();
    EXPECT_EQ(m_dlg->m_strEventValue, QStringLiteral("abc"));
}

TEST_F(EventDialogControls, ACharacterTheFileCannotHoldIsRefusedNamingIt) {
    Open(TYPE_KERNEL, 7, QStringLiteral("old"));
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    // The first character exists in code page 932 and the second does not, so the message must
    // name just the second. It takes two UTF-16 units but is reported as one code point, U+1F600.
    m_dlg->m_cbValue->lineEdit()->setText(QStringLiteral("歌\U0001F600"));
    m_dlg->OkButton()->click();
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("ZelEdit: イベントの値に、ファイルに保存できない文字「"
                                         "\U0001F600」（U+1F600）があります。この文字はコード ペ"
                                         "ージ 932 にないため、保存すると「?」になります。別の文"
                                         "字に置き換えてください。")});
    EXPECT_EQ(m_dlg->focusWidget(), m_dlg->m_cbValue);
    EXPECT_EQ(m_dlg->m_strEventValue, QStringLiteral("old")) << "the members are not changed";
    m_dlg->reject();

    // A value that came so from the file (bytes read as U+FFFD) is kept by an OK.
    Open(TYPE_KERNEL, 7, QStringLiteral("a\uFFFD"));
    // The value was not touched, so OK accepts it although U+FFFD is not in the code page. An
    // untouched "]" gets no such leave.
    m_dlg->OnOK();
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
    EXPECT_EQ(m_dlg->m_strEventValue, QStringLiteral("a\uFFFD"));
}

// Qt cuts a line field at 32,767 characters unless told otherwise.
TEST_F(EventDialogControls, ALongValueSurvivesAnOkWithoutChanges) {
    // Longer than Qt's default limit: a cut at 32,767 would lose 7,233 characters without the user
    // changing anything.
    const QString value(40000, u'v');
    Open(TYPE_KERNEL, 7, value);
    m_dlg->OnOK();
    EXPECT_EQ(m_dlg->m_strEventValue, value);
}

// The number list of another kind starts at its top: GM System On, XG System On, GS Reset.
TEST_F(EventDialogControls, TheNumberListOfANewKindShowsItsFirstEntries) {
    // Opens far down the list, so that a scroll position carried over to the new kind would show.
    Open(TYPE_CONTROL, 100, QString());
    m_dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    QListWidget* list = m_dlg->m_lbIndex;
    // Both rectangles are in viewport coordinates, and a row counts as shown when it lies wholly
    // inside.
    const auto shown = [list](int row) {
        return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
    };
    // These two checks prove that the list really was scrolled down before the kind changes.
    EXPECT_TRUE(shown(100));
    EXPECT_FALSE(shown(0));
    m_dlg->TypeList()->setCurrentIndex(TYPE_SYSTEM);
    for (const int row : {0, 1, 2})
        EXPECT_TRUE(shown(row)) << row;
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    m_dlg->reject();
}

} // namespace

namespace {

using DialogAnswerProblems = DialogTest;

// The answer is well formed, so queuing it succeeds; the trouble appears when the dialog's number
// list, which ends at 63, is asked for 100. The dialog is then cancelled and the song left alone.
TEST_F(DialogAnswerProblems, ANumberWithoutItemCancels) {
    auto doc = MakeSong({QStringLiteral("ab")}, 0, 2, nullptr);
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("event-dialog:ok;kind=1;number=100"), nullptr));
    InsertEvent(*doc, nullptr);
    EXPECT_EQ(TrackText(doc->m_Code, 0), QStringLiteral("ab"));
    EXPECT_FALSE(doc->IsModified());
    // Taking the problems also empties their list, which TearDown expects to be empty.
    EXPECT_EQ(TakeDialogAnswerProblems(),
              QStringList{QStringLiteral("event-dialog:ok;kind=1;number=100: the number list has "
                                         "no item 100; the dialog was cancelled")});
}

// An answer is matched to its dialog by the name before the colon. The event dialog finds none of
// its own, is cancelled and reports one problem, while the answer stays queued until the
// song-information dialog takes it.
TEST_F(DialogAnswerProblems, AnAnswerForTheOtherDialogWaits) {
    auto doc = MakeSong({QStringLiteral("ab")}, 0, 2, nullptr);
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=t"), nullptr));
    InsertEvent(*doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(TakeDialogAnswerProblems().size(), 1);
    EditSongInfo(*doc, nullptr);
    EXPECT_EQ(doc->m_Header.m_strTitle, QStringLiteral("t"));
}

} // namespace
