// The ways into the event dialog with undo and redo (DialogUndoScenarios,
// tests/edit/EditScenarios.h) replayed in this process through a song view's window: its keys,
// its double-click, and the song window's insert-event command (its menu item and tool-bar
// button), each dialog answered from the queue.
#include "dialogs/DialogCommands.h"
#include "resources/ResourceIds.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/EditScenarios.h"
#include "tests/support/TestSupport.h"
#include "widgets/ZelEditView.h"

#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A client point "X,Y" of a window action.
QPoint PointOf(const QString& strAction) {
    const QStringList xy = strAction.section(u':', 1).split(u',');
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
}

class DialogUndoScenario : public DialogTest, public ::testing::WithParamInterface<EditScenario> {
protected:
    void Give(CZelEditDoc& doc, CZelEditView& view, const EditInput& input) {
        switch (input.m_kind) {
        case EditInput::Key:
            if (input.m_strText == u"Space"_s)
                QTest::keyClick(&view, Qt::Key_Space);
            else if (input.m_strText == u"Right"_s)
                QTest::keyClick(&view, Qt::Key_Right);
            else
                ADD_FAILURE() << "a key this runner does not give: "
                              << input.m_strText.toStdString();
            break;
        case EditInput::Type:
            QTest::keyClicks(&view, input.m_strText);
            break;
        case EditInput::Command:
            if (static_cast<unsigned>(input.m_nValue) == ID_FILE_SAVE)
                doc.SetModifiedFlag(false);
            else if (static_cast<unsigned>(input.m_nValue) == ID_INSERT_EVENT)
                InsertEvent(doc, &view); // what the song window does with the command
            else
                EXPECT_TRUE(view.OnCommand(static_cast<unsigned>(input.m_nValue)));
            break;
        case EditInput::WindowAction:
            if (input.m_strText.startsWith(u"event-dialog:"_s)) {
                QString error;
                EXPECT_TRUE(QueueDialogAnswer(input.m_strText, &error)) << error.toStdString();
            } else if (input.m_strText.startsWith(u"dblclick:"_s)) {
                // The first click places the cursor, the second opens the dialog.
                const QPoint point = PointOf(input.m_strText);
                QTest::mouseClick(&view, Qt::LeftButton, {}, point);
                QTest::mouseDClick(&view, Qt::LeftButton, {}, point);
            } else {
                ADD_FAILURE() << "an action this runner does not give: "
                              << input.m_strText.toStdString();
            }
            break;
        default:
            ADD_FAILURE() << "an input this runner does not give";
            break;
        }
        QCoreApplication::processEvents();
    }

protected:
    void Run(bool bModalLoop);
};

void DialogUndoScenario::Run(bool bModalLoop) {
    const EditScenario& s = GetParam();
    // In a modal loop as a user meets it: the dialog runs exec(), and the answer works its
    // controls from inside the loop, where the song's timers and posted events run too.
    DialogRunHook previous;
    if (bModalLoop) {
        previous = SetDialogRunHook([](QDialog& dlg) {
            QTimer::singleShot(0, &dlg, [&dlg]() { AnswerDialog(dlg); });
            return dlg.exec();
        });
    }
    std::unique_ptr<CZelEditDoc> doc = MakeSong(s.song, 0, 0, nullptr);
    CZelEditView view(doc.get());
    // The song window's route of the command that Space runs.
    QObject::connect(&view, &CZelEditView::commandRequested, &view, [&](unsigned nID) {
        if (nID == ID_INSERT_EVENT)
            InsertEvent(*doc, &view);
    });
    view.resize(s.size.width() + view.VerticalBar()->sizeHint().width(),
                s.size.height() + view.HorizontalBar()->sizeHint().height());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const EditInput& input : s.inputs)
        Give(*doc, view, input);
    EXPECT_EQ(SongWithCursor(doc->m_Code), s.after);
    EXPECT_EQ(doc->m_nAnchorCol, s.anchor);
    EXPECT_EQ(doc->IsModified(), s.modified);
    EXPECT_EQ(PendingDialogAnswers(), 0u) << "every answer queued was taken";
    EXPECT_TRUE(Messages().isEmpty());
    ClearDialogAnswers();
    if (bModalLoop)
        SetDialogRunHook(std::move(previous));
}

TEST_P(DialogUndoScenario, Replays) {
    Run(false);
}

TEST_P(DialogUndoScenario, ReplaysInAModalLoop) {
    Run(true);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogUndoScenario, ::testing::ValuesIn(DialogUndoScenarios()),
                         [](const ::testing::TestParamInfo<EditScenario>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
