// Finding one's way in a song, in the running editor: the status bar's readout and message
// following the cursor, the tooltip of an event box, Window > Split, and the grid as a screen
// reader finds it through QAccessible.
#include "tests/app/AppTestSupport.h"

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "document/ZelEditDoc.h"
#include "platform/qt/shell/SplitterWnd.h"
#include "resources/ResourceIds.h"
#include "view/ViewGeometry.h"
#include "widgets/ZelEditView.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QHelpEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <functional>

#include <memory>
#include <vector>

namespace {

QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A song whose SYS track is a note and a program event, and whose N01 holds two notes.
const QByteArray kSong = "TZEL;\r\n[FileData]\r\nTitle=Tune\r\nTimeBase=480\r\n[Code]\r\n"
                         "0=a[%3:0]\r\n1=xy\r\n";

class NavigationAidsTest : public AppTest {
protected:
    // Starts the editor on kSong, shown and active; the view that has the focus.
    CZelEditView* StartOnSong() {
        const QString path = WorkPath(QStringLiteral("tune.zel"));
        WriteBytes(path, kSong);
        if (!Start({path}))
            return nullptr;
        Frame()->show();
        Frame()->activateWindow();
        if (!QTest::qWaitForWindowActive(Frame()))
            return nullptr;
        auto* child = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
        CZelEditView* view = child ? child->GetActiveZelView() : nullptr;
        if (view) {
            view->setFocus();
            FlushEvents();
        }
        return view;
    }
    void Key(CZelEditView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(view, key, modifiers);
        FlushEvents();
    }
};

TEST_F(NavigationAidsTest, TheReadoutAndTheMessageFollowTheCursor) {
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    QLabel* readout = Frame()->m_wndReadout;
    QLabel* message = Frame()->GetMessagePane();
    ASSERT_NE(readout, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(readout->isVisible());
    // A permanent pane of the status bar, the first of them: left of CAP, NUM and SCRL.
    EXPECT_EQ(readout->parentWidget(), Frame()->m_wndStatusBar);
    if (QLabel* caps = Frame()->GetIndicator(ID_INDICATOR_CAPS); caps && caps->isVisible()) {
        EXPECT_LT(readout->geometry().right(), caps->geometry().left());
    }

    const QString strProgram = U(u"[%3:0]  Prog / Program  Kernel 3  イベントの値: 0 (Acoustic "
                                 u"Grand Piano)  説明: 楽器の選択");
    struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* readout;
        QString message;
    } steps[] = {
        {Qt::Key_unknown, {}, u"トラック SYS  列 0  位置 1  ページ -", U(u"レディ")},
        {Qt::Key_Right, {}, u"トラック SYS  列 1  位置 2  ページ -", strProgram},
        {Qt::Key_Right, Qt::ShiftModifier, u"トラック SYS  列 6  位置 3  ページ -  選択 5列",
         U(u"レディ")},
        {Qt::Key_Down, {}, u"トラック N01  列 6  位置 3  ページ -", U(u"レディ")},
        {Qt::Key_Up, {}, u"トラック SYS  列 6  位置 3  ページ -", U(u"レディ")},
    };
    for (const auto& step : steps) {
        if (step.key != Qt::Key_unknown)
            Key(view, step.key, step.modifiers);
        EXPECT_EQ(readout->text(), U(step.readout)) << readout->text().toStdString();
        EXPECT_EQ(message->text(), step.message) << message->text().toStdString();
    }

    // Without a song the pane goes and the message pane says its idle text again.
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Frame()->GetActiveChild(), nullptr);
    EXPECT_FALSE(readout->isVisible());
    EXPECT_EQ(message->text(), U(u"レディ"));
}

TEST_F(NavigationAidsTest, AnEventBoxsTooltipSaysWhatTheEventIs) {
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    const struct {
        QPoint point;
        QString tip; // "" for no tooltip
    } cases[] = {
        {{60, 10},
         U(u"[%3:0]\nProg / Program\nKernel 3\nイベントの値: 0 (Acoustic Grand Piano)\n説明: "
           u"楽器の選択")},
        {{35, 10}, {}}, // a note
        {{10, 10}, {}}, // the label column
    };
    for (const auto& c : cases) {
        QHelpEvent help(QEvent::ToolTip, c.point, view->mapToGlobal(c.point));
        QApplication::sendEvent(view, &help);
        if (c.tip.isEmpty()) {
            EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); })) << c.point.x();
        } else {
            EXPECT_TRUE(QToolTip::isVisible()) << c.point.x();
            EXPECT_EQ(QToolTip::text(), c.tip) << c.point.x();
        }
    }
}

TEST_F(NavigationAidsTest, WindowSplitMakesFourPanesAtTheMiddleAndJoinsThemAgain) {
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    auto* child = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    child->resize(600, 400);
    FlushEvents();
    CSplitterWnd* splitter = child->GetSplitter();
    EXPECT_EQ(Frame()->GetCommand(ID_WINDOW_SPLIT)->text(), U(u"分割(&P)"));

    Command(ID_WINDOW_SPLIT);
    ASSERT_EQ(splitter->GetRowCount(), 2);
    ASSERT_EQ(splitter->GetColumnCount(), 2);
    EXPECT_EQ(ActiveDoc()->GetViews().size(), 4u);
    // At the middle: the two rows (and columns) differ by a pixel at most.
    const QList<int> rows = splitter->GetRowSplitter()->sizes();
    const QList<int> cols = splitter->GetColumnSplitter(0)->sizes();
    EXPECT_LE(std::abs(rows[0] - rows[1]), 1);
    EXPECT_LE(std::abs(cols[0] - cols[1]), 1);
    EXPECT_EQ(splitter->GetPane(0, 0), view);
    EXPECT_EQ(child->GetActiveView(), view);

    // Again: one pane, the one that had the focus.
    Command(ID_NEXT_PANE);
    Command(ID_NEXT_PANE);
    Command(ID_NEXT_PANE);
    QWidget* kept = child->GetActiveView();
    ASSERT_EQ(kept, splitter->GetPane(1, 1));
    Command(ID_WINDOW_SPLIT);
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    EXPECT_EQ(splitter->GetPane(0, 0), kept);
    EXPECT_EQ(ActiveDoc()->GetViews().size(), 1u);
}

TEST_F(NavigationAidsTest, ZoomIsPerWindowForEveryPaneAndTheDefaultOfNewWindows) {
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    auto* child = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    child->resize(600, 400);
    FlushEvents();
    Command(ID_WINDOW_SPLIT);
    const auto zooms = [child] {
        std::vector<int> list;
        CSplitterWnd* splitter = child->GetSplitter();
        for (int r = 0; r < splitter->GetRowCount(); ++r)
            for (int c = 0; c < splitter->GetColumnCount(); ++c)
                list.push_back(qobject_cast<CZelEditView*>(splitter->GetPane(r, c))->Core().Zoom());
        return list;
    };
    EXPECT_EQ(zooms(), (std::vector<int>{100, 100, 100, 100}));

    const struct {
        const char* what;
        std::function<void()> input;
        int zoom;
    } steps[] = {
        {"Zoom In", [this] { Command(ID_VIEW_ZOOM_IN); }, 110},
        {"Ctrl++", [this, view] { Key(view, Qt::Key_Plus, Qt::ControlModifier); }, 125},
        {"Ctrl+-", [this, view] { Key(view, Qt::Key_Minus, Qt::ControlModifier); }, 110},
        {"Ctrl+0", [this, view] { Key(view, Qt::Key_0, Qt::ControlModifier); }, 100},
        {"Ctrl and the wheel away",
         [view] {
             QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(),
                               QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(view, &wheel);
             FlushEvents();
         },
         110},
    };
    for (const auto& step : steps) {
        step.input();
        EXPECT_EQ(child->Zoom(), step.zoom) << step.what;
        EXPECT_EQ(zooms(), (std::vector<int>(4, step.zoom))) << step.what;
    }
    // The scroll bars follow: fewer columns fit at 110 %.
    EXPECT_EQ(view->GetViewScrollInfo(SB_HORZ).nPage,
              view->GetClientRect().Width() / view->Core().Geometry().nColWidth);

    // Out to the limit, where Zoom Out is disabled.
    for (int i = 0; i < 10; ++i)
        Command(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(child->Zoom(), ZOOM_MIN);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->GetCommand(ID_VIEW_ZOOM_OUT)->isEnabled());
    EXPECT_TRUE(Frame()->GetCommand(ID_VIEW_ZOOM_IN)->isEnabled());

    // A new window starts at the zoom last chosen; the first keeps its own.
    Command(ID_WINDOW_NEW);
    auto* second = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(second, child);
    EXPECT_EQ(second->Zoom(), ZOOM_MIN);
    EXPECT_EQ(second->GetActiveZelView()->Core().Zoom(), ZOOM_MIN);
    Command(ID_VIEW_ZOOM_RESET);
    EXPECT_EQ(second->Zoom(), 100);
    EXPECT_EQ(child->Zoom(), ZOOM_MIN);

    // The settings keep the last one for the next start.
    Command(ID_VIEW_ZOOM_IN);
    Stop();
    CChildFrame::SetDefaultZoom(100); // as a new process starts
    ASSERT_TRUE(Start({WorkPath(QStringLiteral("tune.zel"))}));
    auto* next = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Zoom(), 110);
    Command(ID_VIEW_ZOOM_RESET);
}

TEST_F(NavigationAidsTest, PinTrackNamesIsACheckItemForEveryWindowAndIsKept) {
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    QAction* pin = Frame()->GetCommand(ID_VIEW_PIN_LABELS);
    EXPECT_EQ(pin->text(), QString::fromUtf16(u"トラック名を固定(&L)"));
    EXPECT_TRUE(pin->isCheckable());
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(pin->isChecked()); // off by default
    EXPECT_FALSE(view->Core().PinLabels());

    Command(ID_WINDOW_NEW);
    auto* second = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(second, nullptr);
    Command(ID_VIEW_PIN_LABELS);
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(pin->isChecked());
    // Every window's panes, the one in the back too, and the panes made later.
    EXPECT_TRUE(view->Core().PinLabels());
    EXPECT_TRUE(second->GetActiveZelView()->Core().PinLabels());
    Command(ID_WINDOW_SPLIT);
    EXPECT_TRUE(
        qobject_cast<CZelEditView*>(second->GetSplitter()->GetPane(1, 1))->Core().PinLabels());

    // Kept for the next start.
    Stop();
    CChildFrame::SetPinnedLabelsDefault(false); // as a new process starts
    ASSERT_TRUE(Start({WorkPath(QStringLiteral("tune.zel"))}));
    auto* next = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->GetActiveZelView()->Core().PinLabels());
    Command(ID_VIEW_PIN_LABELS);
    EXPECT_FALSE(next->GetActiveZelView()->Core().PinLabels());
}

TEST_F(NavigationAidsTest, TheGridIsATextAScreenReaderCanFollow) {
    QAccessible::setActive(true);
    CZelEditView* view = StartOnSong();
    ASSERT_NE(view, nullptr);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::EditableText);
    EXPECT_TRUE(grid->state().focused);
    QAccessibleTextInterface* text = grid->textInterface();
    ASSERT_NE(text, nullptr);

    const struct {
        Qt::Key key;
        const char16_t* name;
        const char16_t* token;
        const char16_t* description;
    } steps[] = {
        {Qt::Key_unknown, u"Tune SYS", u"a", u"トラック SYS  列 0  位置 1  ページ -"},
        {Qt::Key_Right, u"Tune SYS", u"[%3:0] Program Acoustic Grand Piano",
         u"トラック SYS  列 1  位置 2  ページ -"},
        // N01 aligned: x at 0, a filler at 1-5, y at 6.
        {Qt::Key_Down, u"Tune N01", u"[]", u"トラック N01  列 1  位置 2  ページ -"},
        {Qt::Key_Right, u"Tune N01", u"y", u"トラック N01  列 6  位置 3  ページ -"},
    };
    for (const auto& step : steps) {
        // The events that tell of each move reach a screen reader only through a platform's
        // bridge (none offscreen): the AT-SPI end-to-end test sees them.
        if (step.key != Qt::Key_unknown)
            Key(view, step.key);
        EXPECT_EQ(grid->text(QAccessible::Name), U(step.name));
        EXPECT_EQ(grid->text(QAccessible::Description), U(step.description));
        EXPECT_EQ(text->text(0, text->characterCount()), U(step.token));
        EXPECT_EQ(text->cursorPosition(), 0);
    }
}

} // namespace
