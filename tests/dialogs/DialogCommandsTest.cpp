// What opens the dialogs on a song: the insert-event and song-information commands (the song
// window routes them here; their enabling is the window's, tested with the application) and
// the view's left double-click, through a real view, with the dialogs answered.
#include "dialogs/DialogCommands.h"
#include "resources/ResourceIds.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/answers/DialogAnswers.h"
#include "widgets/ZelEditView.h"

#include <QTest>

namespace {

// Runs the insert-event, song-information and double-click routes on a two-track song whose cursor
// stands on the event in track 0. A test queues the dialog's answer first, then triggers the
// command, and checks the track texts, the modified flag and the repaints counted in a second
// view. Queued answers are shared state: one left over fails the base TearDown, so a test that
// expects no dialog clears the queue itself.
class DialogCommandsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_doc = MakeSong({QStringLiteral("a[$7:100]b"), QStringLiteral("x[]y")}, 0, 1, &m_other);
        m_view = std::make_unique<CZelEditView>(m_doc.get());
    }
    void TearDown() override {
        // The view was built on the document's raw pointer, so it is destroyed first.
        m_view.reset();
        m_doc.reset();
        DialogTest::TearDown();
    }

    CCountingView m_other; // another view of the song
    std::unique_ptr<CZelEditDoc> m_doc;
    std::unique_ptr<CZelEditView> m_view;
};

TEST_F(DialogCommandsTest, TheViewTakesNoneOfTheSongWindowsCommands) {
    for (unsigned nID : {ID_INSERT_EVENT, ID_SONG_INFO}) {
        CCmdUI cmdUI(nID);
        EXPECT_FALSE(m_view->OnUpdateCommand(cmdUI)) << nID;
        EXPECT_FALSE(m_view->OnCommand(nID)) << nID;
    }
}

TEST_F(DialogCommandsTest, InsertEventCommand) {
    ASSERT_TRUE(
        QueueDialogAnswer(QStringLiteral("event-dialog:ok;kind=3;number=30;text=120"), nullptr));
    InsertEvent(*m_doc, m_view.get());
    // The new event goes in before the one at the cursor, making two slots in track 0, so track 1
    // gets a second empty event to stay aligned.
    EXPECT_EQ(TrackTexts(m_doc->m_Code, 2),
              (QStringList{QStringLiteral("a[#30:120][$7:100]b"), QStringLiteral("x[][]y")}));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_other.m_nUpdates, 1) << "every view repaints";
}

TEST_F(DialogCommandsTest, DoubleClickEditsTheEventAtTheCursor) {
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("event-dialog:ok;item=64"), nullptr));
    // No click comes first here, so the cursor is still at column 1 and the event there is edited;
    // item=64 replaces its value 100.
    m_view->OnLButtonDblClk(CPoint(0, 0));
    EXPECT_EQ(TrackText(m_doc->m_Code, 0), QStringLiteral("a[$7:64]b"));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_other.m_nUpdates, 1);
}

TEST_F(DialogCommandsTest, DoubleClickOnANoteOpensNothing) {
    m_doc->m_Code.PositionAt(0);
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("event-dialog:ok;kind=1"), nullptr));
    EXPECT_FALSE(EditEventAtCursor(*m_doc, m_view.get()));
    m_view->OnLButtonDblClk(CPoint(0, 0));
    // The answer still waiting shows that neither call opened a dialog.
    EXPECT_EQ(PendingDialogAnswers(), 1u);
    EXPECT_FALSE(m_doc->IsModified());
    ClearDialogAnswers();
}

TEST_F(DialogCommandsTest, SongInfoCommand) {
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("info-dialog:ok;title=New"), nullptr));
    EditSongInfo(*m_doc, m_view.get());
    EXPECT_EQ(m_doc->m_Header.m_strTitle, QStringLiteral("New"));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_other.m_nUpdates, 0) << "no view shows the header";
}

} // namespace

namespace {

// The real pointer path: the first click places the cursor, the double-click edits the event
// there.
TEST_F(DialogCommandsTest, DoubleClickInTheWindowEditsTheClickedEvent) {
    // The cursor starts on the note "a", so the double-click reaches the event because the click
    // before it moved the cursor.
    m_doc->m_Code.PositionAt(0);
    m_view->resize(600, 400);
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    const CRect box = m_view->Core().Geometry().EventBox(0, 1);
    const QPoint point((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ASSERT_TRUE(QueueDialogAnswer(QStringLiteral("event-dialog:ok;number=10;item=64"), nullptr));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(m_view.get(), Qt::LeftButton, {}, point);
    EXPECT_EQ(TrackText(m_doc->m_Code, 0), QStringLiteral("a[$10:64]b"));
    EXPECT_TRUE(m_doc->IsModified());
}

} // namespace
