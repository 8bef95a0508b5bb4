// The song view through real Qt events: which key-down and character events a key press
// delivers, the mouse (drag, double-clicks), the wheel and the scroll bars; and, in the
// running editor, editing with keys, mouse and accelerators, the tool bar following the
// selection, every view of a song showing the same cursor and selection, and undo and redo
// by their keys right after the event dialog.
#include "tests/app/AppTestSupport.h"

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "document/ZelEditDoc.h"
#include "platform/Clipboard.h"
#include "platform/qt/shell/QtClipboard.h"
#include "platform/qt/shell/SplitterWnd.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The left edge of grid column c and the middle of track t's row, unscrolled.
int X(int c) {
    return 32 + 10 * c;
}
int Y(int t) {
    return 24 * t + 12;
}

// A song view that writes down the key-downs, characters and left double-clicks it takes,
// in place of the editing core and the dialog.
class CRecordingView : public CZelEditView {
public:
    using CZelEditView::CZelEditView;
    void OnKeyDown(unsigned nChar) override {
        m_log << QStringLiteral("down %1%2")
                     .arg(nChar)
                     .arg(IsShiftDown() ? QStringLiteral("+shift") : QString());
    }
    void OnChar(unsigned nChar) override { m_log << QStringLiteral("char %1").arg(nChar); }
    void OnLButtonDblClk(CPoint point) override {
        m_log << QStringLiteral("dblclk %1,%2").arg(point.x).arg(point.y);
    }
    QStringList m_log;
};

// A song view in a window of its own, its client area 400 x 300, recording what it takes in
// place of the editing core. The song as alignment leaves it: track 1 is a b, a filler at 2-6,
// c d e at 7-9, a filler at 10-14, f g h at 15-17.
class ViewEvents : public ::testing::Test {
protected:
    void SetUp() override {
        FillTracks(m_doc.m_Code, {"ab[]c", "ab[]cde[]fgh", "ab[%8]cde[%9]fg"});
        m_doc.m_Code.m_Cursor = TrackPos{0, 0};
        m_view = std::make_unique<CRecordingView>(&m_doc);
        m_handler = m_view.get();
        m_view->resize(400 + m_view->VerticalBar()->sizeHint().width(),
                       300 + m_view->HorizontalBar()->sizeHint().height());
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->setFocus();
        FlushEvents(); // the first paint sets the bars' ranges
        ASSERT_EQ(m_view->GetClientRect(), CRect(0, 0, 400, 300));
    }
    void TearDown() override {
        m_view.reset();
        FlushEvents();
    }

    int Track() const { return m_doc.m_Code.m_Cursor.m_nTrackNo; }
    int Col() const { return m_doc.m_Code.ColumnOf(); }
    int Anchor() const { return m_doc.m_nAnchorCol; }

    void SendWheel(QWidget* pTarget, int nDelta, Qt::MouseButtons buttons = Qt::NoButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, int nSideways = 0) {
        const QPointF pos(50, 50);
        QWheelEvent event(pos, pTarget->mapToGlobal(pos), QPoint(), QPoint(nSideways, nDelta),
                          buttons, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pTarget, &event);
    }

    CZelEditDoc m_doc;
    std::unique_ptr<CRecordingView> m_view;
    CRecordingView* m_handler = nullptr;
};

TEST_F(ViewEvents, KeysDeliverTheirKeyDownAndThenTheCharacterTheyType) {
    struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList log;
    } cases[] = {
        {"a note letter", Qt::Key_A, Qt::NoModifier, {u"down 65"_s, u"char 97"_s}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {u"down 8"_s, u"char 8"_s}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, {u"down 13"_s, u"char 13"_s}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {u"down 9"_s, u"char 9"_s}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, {u"down 27"_s, u"char 27"_s}},
        {"Space", Qt::Key_Space, Qt::NoModifier, {u"down 32"_s, u"char 32"_s}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {u"down 46"_s}},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, {u"down 45"_s}},
        {"Left", Qt::Key_Left, Qt::NoModifier, {u"down 37"_s}},
        {"Home", Qt::Key_Home, Qt::NoModifier, {u"down 36"_s}},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, {u"down 34"_s}},
        // Modifier keys come down first, as keyboards deliver them.
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, {u"down 16+shift"_s, u"down 39+shift"_s}},
        {"Shift+Tab",
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         {u"down 16+shift"_s, u"down 9+shift"_s, u"char 9"_s}},
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, {u"down 17"_s, u"down 66"_s, u"char 2"_s}},
        {"Alt+Q belongs to the menus", Qt::Key_Q, Qt::AltModifier, {}},
    };
    for (const auto& c : cases) {
        m_handler->m_log.clear();
        QTest::keyClick(m_view.get(), c.key, c.modifiers);
        EXPECT_EQ(m_handler->m_log, c.log)
            << c.what << ": " << m_handler->m_log.join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), m_view.get()) << c.what;
    }
}

TEST_F(ViewEvents, ShiftIsTheStateThatCameWithTheKey) {
    // A key sent with Shift while the application believes no key is held, and the reverse.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    QApplication::sendEvent(m_view.get(), &shifted);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &plain);
    EXPECT_EQ(m_handler->m_log, (QStringList{u"down 37+shift"_s, u"down 37"_s}));
}

TEST_F(ViewEvents, ADragSelectsWithinThePressedTrackAndMayLeaveTheWindow) {
    struct {
        const char* what;
        QPoint press;
        std::vector<QPoint> moves;
        int col, anchor;
    } cases[] = {
        {"to the right", {X(1), Y(1)}, {{X(2), Y(1)}, {X(8), Y(1)}}, 8, 1},
        {"to the left", {X(8), Y(1)}, {{X(1), Y(1)}}, 1, 8},
        {"far left out of the window", {X(7), Y(1)}, {{-300, Y(1)}}, 0, 7},
        {"far right out of the window", {X(1), Y(1)}, {{3000, Y(1)}}, 18, 1},
        {"up and down out of the window", {X(1), Y(1)}, {{X(2), -200}, {X(9), 900}}, 9, 1},
    };
    for (const auto& c : cases) {
        m_view->clearFocus();
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, c.press);
        EXPECT_TRUE(m_view->hasFocus()) << c.what;
        EXPECT_TRUE(m_view->IsDragging()) << c.what;
        for (const QPoint& pt : c.moves)
            QTest::mouseMove(m_view.get(), pt);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, c.moves.back());
        EXPECT_EQ(Track(), 1) << c.what;
        EXPECT_EQ(Col(), c.col) << c.what;
        EXPECT_EQ(Anchor(), c.anchor) << c.what;
        EXPECT_FALSE(m_view->IsDragging()) << c.what;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what;
    }
}

TEST_F(ViewEvents, ALeftDoubleClickGoesToTheHandlersNotToThePress) {
    const QPoint pt(X(2), Y(1));
    // As the platform delivers it: press, release, double-click, release.
    QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, pt);
    ASSERT_EQ(Col(), 2);
    m_doc.m_nAnchorCol = 5; // were the second press a press, it would set the anchor again
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(pt), m_view->mapToGlobal(QPointF(pt)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &dbl);
    EXPECT_EQ(m_handler->m_log,
              QStringList{QStringLiteral("dblclk %1,%2").arg(pt.x()).arg(pt.y())});
    EXPECT_EQ(Anchor(), 5);
    EXPECT_FALSE(m_view->IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, pt);
    EXPECT_EQ(Col(), 2);
}

TEST_F(ViewEvents, ARightDoubleClickSelectsThePage) {
    // Track 2: a b, Page=> at 2-6, c d e at 7-9, <=Page at 10-14.
    // Press, release, double-click, release.
    QTest::mouseDClick(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(X(8), Y(2)));
    QTest::mouseRelease(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(X(8), Y(2)));
    EXPECT_EQ(Track(), 2);
    EXPECT_EQ(Anchor(), 7);
    EXPECT_EQ(Col(), 10);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_handler->m_log.isEmpty());
}

TEST_F(ViewEvents, TheWheelScrollsByWholeNotchesAndAPageWithTheRightButton) {
    struct {
        const char* what;
        std::vector<int> deltas;
        Qt::MouseButtons buttons;
        int first;
    } cases[] = {
        {"a notch toward the user", {-120}, Qt::NoButton, 11},
        {"a notch away", {120}, Qt::NoButton, 9},
        {"a fine wheel's small steps add up to nothing", {-40, -40, -40, -40}, Qt::NoButton, 10},
        {"the right button: a page of 40 columns", {-120}, Qt::RightButton, 50},
        {"the right and the left button: a notch", {-120}, Qt::RightButton | Qt::LeftButton, 11},
    };
    for (const auto& c : cases) {
        m_view->Core().ScrollState().ScrollTo(SB_HORZ, 10);
        m_view->Core().UpdateScrollBars();
        for (const int nDelta : c.deltas)
            SendWheel(m_view.get(), nDelta, c.buttons);
        EXPECT_EQ(m_view->Core().ScrollState().FirstCol(), c.first) << c.what;
        EXPECT_EQ(m_view->Core().ScrollState().FirstTrack(), 0) << c.what;
    }
    // A sideways turn scrolls nothing; one reported sideways because Alt is held is the
    // wheel's.
    m_view->Core().ScrollState().ScrollTo(SB_HORZ, 10);
    m_view->Core().UpdateScrollBars();
    SendWheel(m_view.get(), 0, Qt::NoButton, Qt::NoModifier, -120);
    EXPECT_EQ(m_view->Core().ScrollState().FirstCol(), 10);
    SendWheel(m_view.get(), 0, Qt::NoButton, Qt::AltModifier, -120);
    EXPECT_EQ(m_view->Core().ScrollState().FirstCol(), 11);
    // Over the vertical bar the wheel still scrolls sideways.
    m_view->Core().ScrollState().ScrollTo(SB_HORZ, 10);
    m_view->Core().UpdateScrollBars();
    SendWheel(m_view->VerticalBar(), -120);
    EXPECT_EQ(m_view->Core().ScrollState().FirstCol(), 11);
    EXPECT_EQ(m_view->Core().ScrollState().FirstTrack(), 0);
    EXPECT_EQ(m_view->VerticalBar()->value(), 0);
}

TEST_F(ViewEvents, ScrollBarActionsAreScrollMessagesWhoseRecordWins) {
    QScrollBar* horz = m_view->HorizontalBar();
    QScrollBar* vert = m_view->VerticalBar();
    // Horizontally 0 to 70 with a page of 40 (the thumb travels 0 to 31); vertically, 12 rows
    // fit: 0 to 7, page 1.
    ASSERT_EQ(horz->maximum(), 31);
    ASSERT_EQ(horz->pageStep(), 40);
    ASSERT_EQ(vert->maximum(), 7);
    struct {
        const char* what;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
        int first, value;
    } steps[] = {
        {"line right", horz, QAbstractSlider::SliderSingleStepAdd, 1, 1},
        {"page right", horz, QAbstractSlider::SliderPageStepAdd, 41, 31},
        {"line right at the thumb's end: the view goes on", horz,
         QAbstractSlider::SliderSingleStepAdd, 32, 31},
        {"line left", horz, QAbstractSlider::SliderSingleStepSub, 30, 30},
        {"page left", horz, QAbstractSlider::SliderPageStepSub, 0, 0},
        {"right end: the range's maximum", horz, QAbstractSlider::SliderToMaximum, 70, 31},
        {"left end", horz, QAbstractSlider::SliderToMinimum, 0, 0},
        {"page down: one track", vert, QAbstractSlider::SliderPageStepAdd, 1, 1},
        {"line down", vert, QAbstractSlider::SliderSingleStepAdd, 2, 2},
        {"page up: one track", vert, QAbstractSlider::SliderPageStepSub, 1, 1},
        {"bottom", vert, QAbstractSlider::SliderToMaximum, 7, 7},
    };
    for (const auto& s : steps) {
        s.bar->triggerAction(s.action);
        const int first = s.bar == horz ? m_view->Core().ScrollState().FirstCol()
                                        : m_view->Core().ScrollState().FirstTrack();
        EXPECT_EQ(first, s.first) << s.what;
        EXPECT_EQ(s.bar->value(), s.value) << s.what;
        EXPECT_EQ(s.bar->sliderPosition(), s.value) << s.what;
        // The repaint that follows keeps the view's position.
        FlushEvents();
        EXPECT_EQ(s.bar == horz ? m_view->Core().ScrollState().FirstCol()
                                : m_view->Core().ScrollState().FirstTrack(),
                  s.first)
            << s.what;
    }

    // Dragging the thumb: its position while it moves, and where it is let go.
    vert->setSliderDown(true);
    vert->setSliderPosition(5);
    EXPECT_EQ(m_view->Core().ScrollState().FirstTrack(), 5);
    vert->setSliderPosition(3);
    EXPECT_EQ(m_view->Core().ScrollState().FirstTrack(), 3);
    vert->setSliderDown(false);
    EXPECT_EQ(m_view->Core().ScrollState().FirstTrack(), 3);
    EXPECT_EQ(vert->value(), 3);

    // A click in the groove right of the thumb: a page.
    m_view->clearFocus();
    m_view->Core().ScrollState().ScrollTo(SB_HORZ, 0);
    m_view->Core().UpdateScrollBars();
    QStyleOptionSlider opt;
    opt.initFrom(horz);
    opt.orientation = Qt::Horizontal;
    opt.minimum = horz->minimum();
    opt.maximum = horz->maximum();
    opt.sliderPosition = horz->sliderPosition();
    opt.sliderValue = horz->value();
    opt.singleStep = horz->singleStep();
    opt.pageStep = horz->pageStep();
    opt.subControls = QStyle::SC_All;
    const QRect groove = horz->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                       QStyle::SC_ScrollBarAddPage, horz);
    ASSERT_FALSE(groove.isEmpty());
    QTest::mouseClick(horz, Qt::LeftButton, Qt::NoModifier, groove.center());
    EXPECT_EQ(m_view->Core().ScrollState().FirstCol(), 40);
    EXPECT_EQ(horz->value(), 31);
    EXPECT_TRUE(m_view->hasFocus());
}

// ---------------------------------------------------------------------------------------
// In the editor

// A song whose tracks hold only notes, so that loading aligns nothing.
QByteArray SongBytes(const std::map<int, const char*>& tracks) {
    QByteArray bytes = "TZEL;\r\n\r\n[Program]\r\nVersion=ZELEdit ver1.0.1.4\r\n\r\n[FileData]\r\n"
                       "Builder=\r\nTitle=\r\nComment=\r\nDevice=\r\nTimeBase=480\r\n\r\n"
                       "[SoundTest]\r\nTrack=0\r\nOctave=3\r\nRhythm=0\r\nProgram=0\r\n\r\n"
                       "[Code]\r\n";
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const auto it = tracks.find(t);
        bytes += QByteArray::number(t) + '=' + (it == tracks.end() ? "" : it->second) + "\r\n";
    }
    return bytes;
}

// The editor on a song of its own, its window active so that its keys work.
class EditorTest : public AppTest {
protected:
    void StartOn(const std::map<int, const char*>& tracks) {
        CopyTemplate();
        m_strSong = WorkPath(QStringLiteral("song.zel"));
        WriteBytes(m_strSong, SongBytes(tracks));
        ASSERT_TRUE(Start({m_strSong}));
        Frame()->resize(1200, 900);
        Frame()->show();
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        FlushEvents();
        ASSERT_NE(ActiveView(), nullptr);
        ActiveView()->setFocus();
    }
    CZelEditView* ActiveView() const {
        auto* child = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
        return child ? child->GetActiveZelView() : nullptr;
    }
    // The tool bar button of a command.
    QWidget* Button(unsigned nID) const {
        return Frame()->m_wndToolBar->widgetForAction(Frame()->GetCommand(nID));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(ActiveView(), key, modifiers);
    }

    QString m_strSong;
};

TEST_F(EditorTest, CopyAndCutButtonsFollowTheSelectionAtOnce) {
    StartOn({{1, "abcdefgh"}});
    CZelEditView* view = ActiveView();
    FlushEvents();
    EXPECT_FALSE(Button(ID_EDIT_COPY)->isEnabled());
    EXPECT_FALSE(Button(ID_EDIT_CUT)->isEnabled());
    EXPECT_TRUE(Button(ID_EDIT_PASTE)->isEnabled());
    for (const unsigned nID : {ID_MOVE_HOME, ID_MOVE_PAGE_LEFT, ID_MOVE_PAGE_RIGHT, ID_MOVE_END})
        EXPECT_TRUE(Button(nID)->isEnabled()) << nID;

    // A drag selects: the buttons follow without waiting for the application to go idle.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(1), Y(1)));
    QTest::mouseMove(view, QPoint(X(3), Y(1)));
    EXPECT_TRUE(Button(ID_EDIT_COPY)->isEnabled());
    EXPECT_TRUE(Button(ID_EDIT_CUT)->isEnabled());
    QTest::mouseMove(view, QPoint(X(1), Y(1)));
    EXPECT_FALSE(Button(ID_EDIT_COPY)->isEnabled());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(4), Y(1)));
    EXPECT_TRUE(Button(ID_EDIT_COPY)->isEnabled());
    EXPECT_TRUE(Frame()->GetCommand(ID_EDIT_CUT)->isEnabled()); // the menu item's action

    // A click collapses it.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(2), Y(1)));
    EXPECT_FALSE(Button(ID_EDIT_COPY)->isEnabled());
    EXPECT_FALSE(Button(ID_EDIT_CUT)->isEnabled());

    // Shift+Right selects with the keyboard; a change made in another way (a command from
    // the menu) is followed too.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(Button(ID_EDIT_COPY)->isEnabled());
    Key(Qt::Key_Right);
    EXPECT_FALSE(Button(ID_EDIT_COPY)->isEnabled());
    Frame()->OnCmdMsg(ID_EDIT_SELECT_ALL);
    EXPECT_TRUE(Button(ID_EDIT_COPY)->isEnabled());
}

TEST_F(EditorTest, TheActionsFollowChangesMadeWithoutAKey) {
    StartOn({{1, "abcdefgh"}});
    CZelEditDoc* doc = ActiveDoc();
    const auto enabled = [this](unsigned nID) { return Frame()->GetCommand(nID)->isEnabled(); };
    const auto states = [&enabled]() {
        return std::vector<bool>{enabled(ID_EDIT_COPY), enabled(ID_EDIT_CUT), enabled(ID_EDIT_UNDO),
                                 enabled(ID_EDIT_REDO)};
    };
    using States = std::vector<bool>; // copy, cut, undo, redo
    QTest::mouseClick(ActiveView(), Qt::LeftButton, Qt::NoModifier, QPoint(X(2), Y(1)));
    EXPECT_EQ(states(), (States{false, false, false, false}));

    // Commands from the menu.
    Frame()->OnCmdMsg(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(states(), (States{true, true, false, false}));
    Frame()->OnCmdMsg(ID_EDIT_CUT);
    EXPECT_EQ(TrackText(doc->m_Code, 1), QString());
    EXPECT_EQ(states(), (States{false, false, true, false}));
    // The song's own history, with no input at all: undo brings the cut notes back selected.
    doc->Undo();
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("abcdefgh"));
    EXPECT_EQ(states(), (States{true, true, false, true}));
    doc->Redo();
    EXPECT_EQ(states(), (States{false, false, true, false}));
    // Saving clears the modified flag and leaves the history.
    Frame()->OnCmdMsg(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(states(), (States{false, false, true, false}));

    // Panes split without a key: F6 gets somewhere to go, and loses it when they join again.
    CSplitterWnd* splitter = qobject_cast<CChildFrame*>(Frame()->GetActiveChild())->GetSplitter();
    EXPECT_FALSE(enabled(ID_NEXT_PANE));
    ASSERT_TRUE(splitter->SplitRow(splitter->height() / 2));
    EXPECT_TRUE(enabled(ID_NEXT_PANE));
    EXPECT_TRUE(enabled(ID_PREV_PANE));
    splitter->DeleteRow(1);
    EXPECT_FALSE(enabled(ID_NEXT_PANE));
}

TEST_F(EditorTest, AKeyRefreshesTheCommandsStatesAtMostOnce) {
    StartOn({{1, "abcdefgh"}});
    QTest::mouseClick(ActiveView(), Qt::LeftButton, Qt::NoModifier, QPoint(X(2), Y(1)));
    FlushEvents();
    struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int refreshes;
    } cases[] = {
        {"a note: the first step to undo, the song modified", Qt::Key_C, Qt::NoModifier, 1},
        {"another note: nothing the commands show changes", Qt::Key_D, Qt::NoModifier, 0},
        {"a move without a selection", Qt::Key_Right, Qt::NoModifier, 0},
        {"a selection made", Qt::Key_Right, Qt::ShiftModifier, 1},
        {"copied through its accelerator: collapsed", Qt::Key_C, Qt::ControlModifier, 1},
        {"undone through its accelerator", Qt::Key_Z, Qt::ControlModifier, 1},
        {"Backspace: what was undone cannot be redone", Qt::Key_Backspace, Qt::NoModifier, 1},
    };
    for (const auto& c : cases) {
        const int nBefore = Frame()->CommandStateUpdates();
        Key(c.key, c.modifiers);
        FlushEvents();
        EXPECT_EQ(Frame()->CommandStateUpdates() - nBefore, c.refreshes) << c.what;
    }
}

TEST_F(EditorTest, KeysOfCopyAndCutDoNothingWithoutASelection) {
    StartOn({{1, "abcdefgh"}});
    AfxGetClipboard().PutText(QStringLiteral("before"));
    QTest::mouseClick(ActiveView(), Qt::LeftButton, Qt::NoModifier, QPoint(X(2), Y(1)));
    for (const QKeyCombination key :
         {QKeyCombination(Qt::CTRL, Qt::Key_C), QKeyCombination(Qt::CTRL, Qt::Key_Insert),
          QKeyCombination(Qt::CTRL, Qt::Key_X), QKeyCombination(Qt::SHIFT, Qt::Key_Delete)}) {
        Key(key.key(), key.keyboardModifiers());
        FlushEvents();
    }
    EXPECT_EQ(AfxGetClipboard().GetText(), QStringLiteral("before"));
    EXPECT_EQ(TrackText(ActiveDoc()->m_Code, 1), QStringLiteral("abcdefgh"));
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

// The event dialog in its own modal loop (Kernel 8 chosen and OK pressed from inside it),
// opened by the tool bar's button, by Space and by a double-click on an event; then Ctrl+Z
// and Ctrl+Y right after it give back the song, the cursor, the anchor and the modified
// flag: the main window is active again as the dialog closes, so its keys undo and redo.
enum class DialogWay { ToolBar, Space, DoubleClick };
struct DialogWayCase {
    const char* name;
    DialogWay way;
    const char* track1;
    QStringList done;   // track 1, track 2, cursor column, anchor
    QStringList undone; // the same after Ctrl+Z
};
const DialogWayCase kDialogWays[] = {
    // The anchor stays.
    {"ToolBar",
     DialogWay::ToolBar,
     "ab",
     {u"a[%8]b"_s, u"c[]d"_s, u"6"_s, u"1"_s},
     {u"ab"_s, u"cd"_s, u"1"_s, u"1"_s}},
    // Its character collapses the selection.
    {"Space",
     DialogWay::Space,
     "ab",
     {u"a[%8]b"_s, u"c[]d"_s, u"6"_s, u"6"_s},
     {u"ab"_s, u"cd"_s, u"1"_s, u"1"_s}},
    {"DoubleClickOnAnEvent",
     DialogWay::DoubleClick,
     "a[%1]b",
     {u"a[%8]b"_s, u"c[]d"_s, u"1"_s, u"1"_s},
     {u"a[%1]b"_s, u"c[]d"_s, u"1"_s, u"1"_s}},
};

void PrintTo(const DialogWayCase& c, std::ostream* os) {
    *os << c.name;
}

class EventDialogKeys : public EditorTest, public ::testing::WithParamInterface<DialogWayCase> {};

TEST_P(EventDialogKeys, UndoAndRedoRightAfterTheDialog) {
    const DialogWayCase& c = GetParam();
    {
        StartOn({{1, c.track1}, {2, "cd"}});
        CZelEditDoc* doc = ActiveDoc();
        const QPoint second(X(1) + 5, Y(1));
        QTest::mouseClick(ActiveView(), Qt::LeftButton, Qt::NoModifier, second);
        FlushEvents();
        bool bAnswered = false;
        QTimer::singleShot(0, Frame(), [&bAnswered]() {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            auto* type = dlg->findChild<QComboBox*>(QStringLiteral("type"));
            auto* index = dlg->findChild<QListWidget*>(QStringLiteral("index"));
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("ok"));
            if (!type || !index || !ok)
                return;
            type->setCurrentIndex(1);
            Q_EMIT type->activated(1);
            index->setCurrentRow(8);
            bAnswered = true;
            ok->click();
        });
        switch (c.way) {
        case DialogWay::ToolBar:
            QTest::mouseClick(Button(ID_INSERT_EVENT), Qt::LeftButton);
            break;
        case DialogWay::Space:
            Key(Qt::Key_Space);
            break;
        case DialogWay::DoubleClick:
            QTest::mouseDClick(ActiveView(), Qt::LeftButton, Qt::NoModifier, second);
            break;
        }
        FlushEvents();
        ASSERT_TRUE(bAnswered);
        const auto state = [doc]() {
            return QStringList{TrackText(doc->m_Code, 1), TrackText(doc->m_Code, 2),
                               QString::number(doc->m_Code.ColumnOf()),
                               QString::number(doc->m_nAnchorCol)};
        };
        EXPECT_EQ(state(), c.done);
        EXPECT_TRUE(doc->IsModified());
        Key(Qt::Key_Z, Qt::ControlModifier);
        FlushEvents();
        EXPECT_EQ(state(), c.undone);
        EXPECT_FALSE(doc->IsModified());
        Key(Qt::Key_Y, Qt::ControlModifier);
        FlushEvents();
        EXPECT_EQ(state(), c.done);
        EXPECT_TRUE(doc->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EventDialogKeys, ::testing::ValuesIn(kDialogWays),
                         [](const ::testing::TestParamInfo<DialogWayCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(EditorTest, TypingSelectingCuttingAndPastingThroughTheWindowAndSaving) {
    StartOn({{1, "defg"}, {3, "xyz"}});
    CQtClipboard clipboard; // the system clipboard, as the editor uses it
    AfxSetClipboard(&clipboard);
    CZelEditView* view = ActiveView();
    CZelEditDoc* doc = ActiveDoc();

    // Notes typed in front of d.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(0), Y(1)));
    QTest::keyClicks(view, QStringLiteral("abc"));
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("abcdefg"));
    EXPECT_EQ(doc->m_Code.ColumnOf(), 3);
    EXPECT_TRUE(doc->IsModified());

    // Shift+Left twice selects b c; Ctrl+C copies them and collapses the selection.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(doc->m_Code.ColumnOf(), 1);
    EXPECT_EQ(doc->m_nAnchorCol, 3);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
    EXPECT_EQ(doc->m_nAnchorCol, doc->m_Code.ColumnOf());

    // A drag over a, Shift+Delete cuts it.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(0), Y(1)));
    QTest::mouseMove(view, QPoint(X(1), Y(1)));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(1), Y(1)));
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a"));
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("bcdefg"));

    // Pasted at the end with Ctrl+V, then text another program put there, with Shift+Insert.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(30), Y(1)));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("bcdefga"));
    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("bcdefgaxy"));

    // Pasting leaves the anchor: the pasted notes show selected. A click at the end, then
    // Backspace, and keys that type nothing; Shift+Down carries the selection's columns.
    EXPECT_EQ(doc->m_nAnchorCol, 6);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(30), Y(1)));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_EQ(TrackText(doc->m_Code, 1), QStringLiteral("bcdefgax"));
    EXPECT_EQ(view, QApplication::focusWidget());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(X(1), Y(2)));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(doc->m_Code.m_Cursor.m_nTrackNo, 3);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(doc->m_nAnchorCol, 0);
    EXPECT_EQ(doc->m_Code.ColumnOf(), 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(TrackText(doc->m_Code, 3), QStringLiteral("yz"));

    Key(Qt::Key_S, Qt::ControlModifier);
    FlushEvents();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadBytes(m_strSong), SongBytes({{1, "bcdefgax"}, {3, "yz"}}));
    EXPECT_TRUE(Messages().isEmpty());
    AfxSetClipboard(nullptr);
}

// The client areas' pictures of views as they paint themselves.
struct ViewPictures {
    explicit ViewPictures(const std::vector<CZelEditView*>& views) : m_views(views) {
        for (CZelEditView* view : m_views)
            view->installEventFilter(&m_counter);
    }
    // Counts the paints each view receives.
    class CPaintCounter : public QObject {
    public:
        bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
            if (pEvent->type() == QEvent::Paint)
                ++m_paints[pWatched];
            return false;
        }
        std::map<QObject*, int> m_paints;
    } m_counter;
    std::vector<CZelEditView*> m_views;
};

// The part of a view's picture every view of the song shows alike: the top-left corner of
// its client area.
QImage Corner(CZelEditView* view, QSize size) {
    return view->grab(QRect(QPoint(0, 0), size)).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(EditorTest, EveryViewOfTheSongShowsTheSameCursorAndSelectionAfterEachEdit) {
    StartOn({{1, "abcdefgh"}, {2, "op"}, {3, "qrstuv"}});
    auto* first = qobject_cast<CChildFrame*>(Frame()->GetActiveChild());
    // Window > New Window: a second window on the song; then the first split in four.
    Command(ID_WINDOW_NEW);
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    CZelEditView* other = ActiveView();
    Command(ID_WINDOW_TILE_HORZ);
    Frame()->ActivateChild(first);
    CSplitterWnd* splitter = first->GetSplitter();
    ASSERT_TRUE(splitter->SplitRow(splitter->height() / 2));
    ASSERT_TRUE(splitter->SplitColumn(splitter->width() / 2));
    splitter->SetActivePane(1, 1);
    FlushEvents();
    std::vector<CZelEditView*> views;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            views.push_back(qobject_cast<CZelEditView*>(splitter->GetPane(r, c)));
    views.push_back(other);
    QSize common(10000, 10000);
    for (CZelEditView* view : views) {
        ASSERT_NE(view, nullptr);
        const CRect rc = view->GetClientRect();
        common = common.boundedTo(QSize(rc.Width(), rc.Height()));
    }
    ASSERT_GE(common.height(), 4 * 24) << "every view shows tracks 0 to 3";
    ASSERT_GE(common.width(), X(10));
    ASSERT_EQ(ActiveView(), views[3]);
    ViewPictures pictures(views);
    CZelEditView* input = views[3]; // the active pane takes the input
    CZelEditDoc* doc = ActiveDoc();

    // Each step, then every view has painted itself and the views' pictures agree.
    struct Step {
        const char* what;
        std::function<void()> act;
        int track, col, anchor;
    };
    const std::vector<Step> steps = {
        {"a click",
         [&] { QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(X(2), Y(1))); }, 1,
         2, 2},
        {"a drag",
         [&] {
             QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, QPoint(X(1), Y(3)));
             QTest::mouseMove(input, QPoint(X(4), Y(3)));
             QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, QPoint(X(4), Y(3)));
         },
         3, 4, 1},
        {"Shift+Up", [&] { Key(Qt::Key_Up, Qt::ShiftModifier); }, 2, 2, 1},
        {"a typed note", [&] { QTest::keyClick(input, Qt::Key_A); }, 2, 3, 3},
        {"Shift+Left", [&] { Key(Qt::Key_Left, Qt::ShiftModifier); }, 2, 2, 3},
        {"Delete", [&] { Key(Qt::Key_Delete); }, 2, 2, 2},
        {"select all", [&] { Command(ID_EDIT_SELECT_ALL); }, 2, 2, 0},
        {"a right double-click",
         [&] {
             QTest::mouseDClick(input, Qt::RightButton, Qt::NoModifier, QPoint(X(3), Y(1)));
             QTest::mouseRelease(input, Qt::RightButton, Qt::NoModifier, QPoint(X(3), Y(1)));
         },
         1, 3, 3},
        // Undo and redo, by their keys: the song and the cursor and anchor of each step's
        // start or end, in every view.
        {"Ctrl+Z undoes the Delete", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, 2, 2, 3},
        {"Alt+Backspace undoes the note", [&] { Key(Qt::Key_Backspace, Qt::AltModifier); }, 2, 2,
         1},
        {"Ctrl+Y redoes the note", [&] { Key(Qt::Key_Y, Qt::ControlModifier); }, 2, 3, 3},
        {"Ctrl+Shift+Z redoes the Delete",
         [&] { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, 2, 2, 2},
    };
    for (const Step& step : steps) {
        pictures.m_counter.m_paints.clear();
        step.act();
        // The tool bar follows the pane that takes the input at once.
        EXPECT_EQ(Button(ID_EDIT_COPY)->isEnabled(), step.col != step.anchor) << step.what;
        FlushEvents();
        EXPECT_EQ(doc->m_Code.m_Cursor.m_nTrackNo, step.track) << step.what;
        EXPECT_EQ(doc->m_Code.ColumnOf(), step.col) << step.what;
        EXPECT_EQ(doc->m_nAnchorCol, step.anchor) << step.what;
        const QImage expected = Corner(views[0], common);
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_GE(pictures.m_counter.m_paints[views[i]], 1) << step.what << ": view " << i;
            EXPECT_EQ(Corner(views[i], common), expected) << step.what << ": view " << i;
        }
        // The caret or the band stands where the cursor and the anchor say: the strip under
        // the note boxes is inverted from the window's white to black.
        const int lo = std::min(step.col, step.anchor);
        const int hi = std::max(step.col, step.anchor);
        const int y = 24 * step.track + 22;
        EXPECT_EQ(expected.pixel(X(lo), y), qRgb(0, 0, 0)) << step.what;
        EXPECT_EQ(expected.pixel(lo == hi ? X(lo) + 1 : X(hi), y), qRgb(255, 255, 255))
            << step.what;
        if (lo != hi) {
            EXPECT_EQ(expected.pixel(X(hi) - 1, y), qRgb(0, 0, 0)) << step.what;
        }
    }
    EXPECT_EQ(TrackText(doc->m_Code, 2), QStringLiteral("op"));
    EXPECT_FALSE(Frame()->IsCommandEnabled(ID_EDIT_REDO));
    EXPECT_TRUE(Frame()->IsCommandEnabled(ID_EDIT_UNDO));
}

} // namespace
