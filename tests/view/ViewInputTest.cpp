// The pointer (the editing core's) and the scroll-bar input on a view without a window: where a
// press, a drag, a release and a right double-click put the cursor and the anchor, what they draw
// and whom they tell, and how the scroll codes and the wheel move the scroll position on bars that
// keep their own rules.
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "platform/VirtualKeys.h"
#include "tests/support/TestSupport.h"
#include "view/SongViewCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A view of a document that is told of changes and records who told it.
class CSpyView : public CViewBase {
public:
    // A null sender is recorded too. By it the tests tell an update sent by one view, which leaves
    // that view out, from one meant for every view.
    void OnUpdate(CViewBase* pSender) override { m_senders.push_back(pSender); }
    std::vector<CViewBase*> m_senders;
};

// A surface whose inversions are written into a list its host keeps.
class CInvertLog : public CDC {
public:
    // The log is held by reference because a new surface is made for each request while the list
    // has to outlast them all. The list must live longer than the surface.
    explicit CInvertLog(std::vector<CRect>& log) : m_log(log) {}

protected:
    // Fills and text are dropped, so the log holds inversions only and its size can be compared
    // directly.
    void DoFillRect(const CRect&, COLORREF) override {}
    int DoDrawText(const QString&, const CRect&, unsigned) override { return 0; }
    void DoTextOut(int, int, const QString&) override {}
    void DoInvertRect(const CRect& rect) override { m_log.push_back(rect); }

private:
    std::vector<CRect>& m_log;
};

// The view's host: a client area, two bars that apply a bar's rules, a surface outside
// painting, the pointer capture and invalidation, all recorded. It is a view of its document.
class CInputView : public CSongViewCore, public CSpyView {
public:
    CInputView(CZelEditDoc* pDoc, int nWidth, int nHeight)
        : m_pDoc(pDoc), m_rcClient(0, 0, nWidth, nHeight) {
        // The document may be null: the scroll code and wheel tests need only the bars. With a
        // document, registering here is what lets its updates reach this view.
        if (m_pDoc)
            m_pDoc->AddView(this);
    }
    // The view unregisters itself, so the document must still exist here. The tests declare the
    // Song before the view, and the view is therefore destroyed first.
    ~CInputView() override {
        if (m_pDoc)
            m_pDoc->RemoveView(this);
    }

    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override { return m_rcClient; }
    // The record applies the bar's own limits, so the bar may hold less than the view asked for.
    // With a range of 0 to 70 and a page of 40, a position of 32 is kept as 31, while the view's
    // ScrollState stays at 32.
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override { m_bars[nBar].Set(si); }
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return m_bars[nBar].Get(); }
    // This is the sender that the other views see, and the one the document skips when the view
    // has already drawn its change.
    CViewBase* GetViewBase() override { return this; }
    std::unique_ptr<CDC> GetViewDC() override { return std::make_unique<CInvertLog>(m_inverted); }
    void InvalidateView() override { ++m_nInvalidated; }
    // The calls are kept in order, so a test can tell a press followed by a release, {true,
    // false}, from a release alone, {false}.
    void SetViewCapture(bool bCapture) override { m_capture.push_back(bCapture); }

    // The pointer's editing.
    CSongEditor m_editor{*this};
    // Indexed by SB_HORZ (0) and SB_VERT (1).
    CScrollRecord m_bars[2];
    std::vector<CRect> m_inverted;
    std::vector<bool> m_capture;
    int m_nInvalidated = 0;

private:
    CZelEditDoc* m_pDoc;
    CRect m_rcClient;
};

// A song with the cursor on the first token of track 0 and the anchor at 0.
struct Song {
    explicit Song(std::initializer_list<const char*> lines) {
        FillTracks(doc.m_Code, lines);
        doc.m_Code.m_Cursor = TrackPos{0, 0};
        other = std::make_unique<CSpyView>();
        doc.AddView(other.get());
    }
    ~Song() { doc.RemoveView(other.get()); }
    int Track() const { return doc.m_Code.m_Cursor.m_nTrackNo; }
    int Col() const { return doc.m_Code.ColumnOf(); }
    int Anchor() const { return doc.m_nAnchorCol; }

    CZelEditDoc doc;
    std::unique_ptr<CSpyView> other; // a second view of the song
};

// The left edge of column c and the middle of track t's row, unscrolled.
int X(int c) {
    // Column 0 starts at x 32, right of the labels, and a column is 10 wide: X(3) is 62. In a view
    // scrolled to column 4 the same X(0) points at column 4, which the scrolled cases make use of.
    return 32 + 10 * c;
}
int Y(int t) {
    // A row is 24 high, so Y(1) is 36, the middle of 24 to 47.
    return 24 * t + 12;
}

// ---------------------------------------------------------------------------------------
// Pressing the left button

TEST(ViewInput, APressPlacesTheCursorAndTheAnchorAtThePoint) {
    struct {
        const char* what;
        int firstCol, firstTrack;
        CPoint point;
        int track, col;
    } cases[] = {
        {"on a note", 0, 0, {X(1) + 3, Y(1)}, 1, 1},
        {"right of the last token: the end", 0, 0, {X(40), Y(1)}, 1, 9},
        {"below the last row: track 18", 0, 0, {X(1), 5000}, 18, 0},
        {"x = 35 in track 2: its first token", 0, 0, {35, Y(2)}, 2, 0},
        {"x = 5 in track 2: the same token", 0, 0, {5, Y(2)}, 2, 0},
        {"the one-pixel gap before column 0", 0, 0, {31, Y(2)}, 2, 0},
        {"inside an event: its start", 0, 0, {X(4) + 5, Y(1)}, 1, 2},
        {"scrolled sideways", 4, 0, {X(0), Y(1)}, 1, 2},
        {"scrolled down", 0, 1, {X(0), Y(0)}, 1, 0},
        {"an empty track", 0, 0, {X(3), Y(5)}, 5, 0},
    };
    for (const auto& c : cases) {
        // Track 1's Null stands opposite track 0's event, track 2 takes a filler there.
        Song song({"ab[%1]c", "ab[]cd", "xy[]z"});
        CInputView view(&song.doc, 400, 480);
        view.ScrollState().ScrollTo(SB_HORZ, c.firstCol);
        view.ScrollState().ScrollTo(SB_VERT, c.firstTrack);
        song.doc.m_nAnchorCol = 2; // a selection before the press
        view.m_editor.OnLButtonDown(c.point);
        EXPECT_EQ(song.Track(), c.track) << c.what;
        EXPECT_EQ(song.Col(), c.col) << c.what;
        EXPECT_EQ(song.Anchor(), c.col) << c.what;
        EXPECT_TRUE(view.m_editor.IsDragging()) << c.what;
        EXPECT_EQ(view.m_capture, std::vector<bool>{true}) << c.what;
        EXPECT_FALSE(song.doc.IsModified()) << c.what;
    }
}

TEST(ViewInput, APressErasesTheOldHighlightDrawsTheCaretAndTellsTheOtherViews) {
    Song song({"abc", "abcd"});
    CInputView view(&song.doc, 400, 480);
    song.doc.m_nAnchorCol = 2; // band over a, b in track 0
    view.m_editor.OnLButtonDown(CPoint(X(3), Y(1)));
    ASSERT_EQ(view.m_inverted.size(), 2u);
    EXPECT_EQ(view.m_inverted[0], CRect(X(0), 0, X(2), 24));
    EXPECT_EQ(view.m_inverted[1], CRect(X(3), 24, X(3) + 1, 48)); // the caret before d
    // The other view repaints, this one does not: it has drawn its change itself.
    EXPECT_EQ(song.other->m_senders, std::vector<CViewBase*>{&view});
    EXPECT_TRUE(view.m_senders.empty());
    EXPECT_EQ(view.m_nInvalidated, 0);
}

// ---------------------------------------------------------------------------------------
// Dragging

TEST(ViewInput, ADragSelectsWithinThePressedTrackWhereverThePointerGoes) {
    struct {
        const char* what;
        CPoint press;
        std::vector<CPoint> moves;
        CPoint release;
        int col, anchor;
    } cases[] = {
        {"to the right: from the pressed token up to the one under the pointer",
         {X(1), Y(1)},
         {{X(2), Y(1)}, {X(4), Y(1)}},
         {X(4), Y(1)},
         4,
         1},
        {"to the left", {X(4), Y(1)}, {{X(1), Y(1)}}, {X(1), Y(1)}, 1, 4},
        {"far left out of the window: the first token",
         {X(3), Y(1)},
         {{-500, Y(1)}},
         {-900, Y(1)},
         0,
         3},
        {"far right out of the window: the end", {X(1), Y(1)}, {{5000, Y(1)}}, {9000, Y(1)}, 11, 1},
        {"up out of the window: the track stays", {X(1), Y(1)}, {{X(3), -300}}, {X(3), -300}, 3, 1},
        {"down out of the window: the track stays",
         {X(1), Y(1)},
         {{X(5), 3000}},
         {X(5), 3000},
         5,
         1},
        {"into an event: its start", {X(0), Y(1)}, {{X(8), Y(1)}}, {X(8), Y(1)}, 6, 0},
        {"back to the press: a caret", {X(2), Y(1)}, {{X(5), Y(1)}}, {X(2), Y(1)}, 2, 2},
        {"released elsewhere than the last move", {X(0), Y(1)}, {{X(5), Y(1)}}, {X(2), Y(3)}, 2, 0},
    };
    for (const auto& c : cases) {
        // Track 1: a..f at 0-5, the event at 6-10 (opposite track 0's).
        Song song({"abcdef[%1]", "abcdef[]", "ab"});
        CInputView view(&song.doc, 400, 480);
        view.m_editor.OnLButtonDown(c.press);
        for (const CPoint& pt : c.moves)
            view.m_editor.OnMouseMove(pt);
        view.m_editor.OnLButtonUp(c.release);
        EXPECT_EQ(song.Track(), 1) << c.what;
        EXPECT_EQ(song.Col(), c.col) << c.what;
        EXPECT_EQ(song.Anchor(), c.anchor) << c.what;
        EXPECT_FALSE(view.m_editor.IsDragging()) << c.what;
        EXPECT_EQ(view.m_capture, (std::vector<bool>{true, false})) << c.what;
    }
}

TEST(ViewInput, EachMoveOfADragInvertsTwiceAndTellsOnlyTheOtherViews) {
    Song song({"abcdef"});
    CInputView view(&song.doc, 400, 480);
    view.m_editor.OnLButtonDown(CPoint(X(1), Y(0)));
    view.m_inverted.clear();
    song.other->m_senders.clear();
    view.m_editor.OnMouseMove(CPoint(X(3), Y(0)));
    ASSERT_EQ(view.m_inverted.size(), 2u);
    EXPECT_EQ(view.m_inverted[0], CRect(X(1), 0, X(1) + 1, 24));
    EXPECT_EQ(view.m_inverted[1], CRect(X(1), 0, X(3), 24));
    EXPECT_EQ(song.other->m_senders, std::vector<CViewBase*>{&view});
    EXPECT_EQ(view.m_nInvalidated, 0);
}

TEST(ViewInput, MovesWithoutAPressDoNothing) {
    Song song({"abcdef"});
    CInputView view(&song.doc, 400, 480);
    view.m_editor.OnMouseMove(CPoint(X(4), Y(0)));
    EXPECT_EQ(song.Col(), 0);
    EXPECT_TRUE(view.m_inverted.empty());
    EXPECT_TRUE(song.other->m_senders.empty());
    // Nor after the drag has ended.
    view.m_editor.OnLButtonDown(CPoint(X(1), Y(0)));
    view.m_editor.OnLButtonUp(CPoint(X(1), Y(0)));
    view.m_editor.OnMouseMove(CPoint(X(4), Y(0)));
    EXPECT_EQ(song.Col(), 1);
}

TEST(ViewInput, AReleaseWithoutAPressMovesTheCursorWithinItsTrackAndKeepsTheAnchor) {
    Song song({"ab", "abcdef"});
    CInputView view(&song.doc, 400, 480);
    song.doc.m_Code.m_Cursor = TrackPos{0, 1};
    song.doc.m_nAnchorCol = 1;
    song.doc.m_nAnchorTrack = 1;
    view.m_editor.OnLButtonUp(CPoint(X(4), Y(0))); // over track 0's row: the track stays 1
    EXPECT_EQ(song.Track(), 1);
    EXPECT_EQ(song.Col(), 4);
    EXPECT_EQ(song.Anchor(), 1);
    EXPECT_FALSE(view.m_editor.IsDragging());
    EXPECT_EQ(view.m_capture, std::vector<bool>{false});
    EXPECT_EQ(view.m_inverted.size(), 2u);
    EXPECT_EQ(song.other->m_senders, std::vector<CViewBase*>{&view});
}

TEST(ViewInput, WithoutADocumentTheMouseChangesNothing) {
    CInputView view(nullptr, 400, 480);
    view.m_editor.OnLButtonDown(CPoint(X(1), Y(0)));
    view.m_editor.OnMouseMove(CPoint(X(2), Y(0)));
    view.m_editor.OnLButtonUp(CPoint(X(2), Y(0)));
    view.m_editor.OnRButtonDblClk(CPoint(X(2), Y(0)));
    EXPECT_TRUE(view.m_inverted.empty());
}

// ---------------------------------------------------------------------------------------
// Right double-click

TEST(ViewInput, ARightDoubleClickSelectsThePageAroundThePoint) {
    // Track 1: a b at 0-1, Page=> at 2-6, c d e at 7-9, <=Page at 10-14, f g at 15-16.
    struct {
        const char* what;
        const char* track1;
        CPoint point;
        int col, anchor;
    } cases[] = {
        {"inside a page: exactly its tokens", "ab[%8]cde[%9]fg", {X(8), Y(1)}, 10, 7},
        {"on the page's first token", "ab[%8]cde[%9]fg", {X(7), Y(1)}, 10, 7},
        {"on the page-begin event itself", "ab[%8]cde[%9]fg", {X(3), Y(1)}, 10, 7},
        {"on the page-end event: the page before it", "ab[%8]cde[%9]fg", {X(12), Y(1)}, 10, 7},
        {"a track without page events: a caret at the token", "abcde", {X(2), Y(1)}, 2, 2},
        {"a begin without an end: from the begin to the token", "[%8]abc", {X(6), Y(1)}, 6, 5},
        {"an end without a begin: from the token to the end", "abc[%9]", {X(1), Y(1)}, 3, 1},
        {"right of the last token: a caret at the end", "ab[%8]cd", {X(30), Y(1)}, 9, 9},
        {"other kernel events do not count", "[%7]ab[%10]", {X(5), Y(1)}, 5, 5},
    };
    for (const auto& c : cases) {
        Song song({"x", c.track1});
        CInputView view(&song.doc, 400, 480);
        view.m_editor.OnRButtonDblClk(c.point);
        EXPECT_EQ(song.Track(), 1) << c.what;
        EXPECT_EQ(song.Col(), c.col) << c.what;
        EXPECT_EQ(song.Anchor(), c.anchor) << c.what;
        // Every view repaints, this one too; nothing is drawn outside painting.
        EXPECT_EQ(song.other->m_senders, std::vector<CViewBase*>{nullptr}) << c.what;
        EXPECT_EQ(view.m_senders, std::vector<CViewBase*>{nullptr}) << c.what;
        EXPECT_TRUE(view.m_inverted.empty()) << c.what;
        EXPECT_FALSE(view.m_editor.IsDragging()) << c.what;
        EXPECT_FALSE(song.doc.IsModified()) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// Scroll bars

struct ScrollCase {
    // pos is where the bar stands before the code arrives, and thumb is the position passed along
    // with the code. Only the two thumb codes use it: SB_ENDSCROLL at 17 with a thumb of 99 stays
    // at 17.
    int code, pos, thumb;
    int first; // the view's new scroll position
    int bar;   // where the bar shows it
};

// The view may scroll to the range's maximum while the bar's thumb stops earlier, so first and bar
// can differ. A page down from 5 gives 5 + 40 = 45 for the view and 31 for the bar; from 31 it
// would give 71, which is held at 70. The code 42 stands for one the view does not know, and it
// leaves the position alone.
TEST(ViewInput, HorizontalScrollCodes) {
    // 0 to 70 with a page of 40: the thumb travels 0 to 31.
    const ScrollCase cases[] = {
        {SB_LINEUP, 5, 0, 4, 4},
        {SB_LINEUP, 0, 0, 0, 0},
        {SB_LINEDOWN, 5, 0, 6, 6},
        {SB_LINEDOWN, 31, 0, 32, 31},
        {SB_PAGEUP, 30, 0, 0, 0},
        {SB_PAGEUP, 0, 0, 0, 0},
        {SB_PAGEDOWN, 5, 0, 45, 31},
        {SB_PAGEDOWN, 31, 0, 70, 31},
        {SB_THUMBPOSITION, 5, 12, 12, 12},
        {SB_THUMBTRACK, 5, 20, 20, 20},
        {SB_TOP, 17, 0, 0, 0},
        {SB_BOTTOM, 5, 0, 70, 31},
        {SB_ENDSCROLL, 17, 99, 17, 17},
        {42, 17, 99, 17, 17},
    };
    for (const ScrollCase& c : cases) {
        CInputView view(nullptr, 400, 480);
        // A position the bar does not hold: the code starts from the bar's.
        view.ScrollState().ScrollTo(SB_HORZ, -7);
        // The range is written straight to the bar, because without a document there are no tracks
        // to compute it from.
        view.m_bars[SB_HORZ].Set({SIF_ALL, 0, 70, 40, c.pos, 0});
        view.OnHScroll(c.code, c.thumb);
        EXPECT_EQ(view.ScrollState().FirstCol(), c.first) << "code " << c.code << " at " << c.pos;
        EXPECT_EQ(view.m_bars[SB_HORZ].Get(), (SCROLLINFO{SIF_ALL, 0, 70, 40, c.bar, 0}))
            << "code " << c.code << " at " << c.pos;
        // One repaint is asked for in every case, including those where the position does not
        // change.
        EXPECT_EQ(view.m_nInvalidated, 1);
        // The other direction must not move along.
        EXPECT_EQ(view.ScrollState().FirstTrack(), 0);
    }
}

// With a page of 1, a page step equals a line step, and the thumb can reach 10 - 1 + 1 = 10, the
// maximum itself. So here, unlike in the horizontal test, the view and the bar agree in every
// case.
TEST(ViewInput, VerticalScrollCodesPageByOneTrack) {
    // A window of 9 rows: 0 to 10, page 1.
    const ScrollCase cases[] = {
        {SB_LINEUP, 5, 0, 4, 4},     {SB_LINEUP, 0, 0, 0, 0},      {SB_PAGEUP, 5, 0, 4, 4},
        {SB_PAGEUP, 0, 0, 0, 0},     {SB_LINEDOWN, 5, 0, 6, 6},    {SB_LINEDOWN, 10, 0, 10, 10},
        {SB_PAGEDOWN, 5, 0, 6, 6},   {SB_PAGEDOWN, 10, 0, 10, 10}, {SB_THUMBPOSITION, 5, 8, 8, 8},
        {SB_THUMBTRACK, 5, 2, 2, 2}, {SB_TOP, 7, 0, 0, 0},         {SB_BOTTOM, 3, 0, 10, 10},
        {SB_ENDSCROLL, 7, 1, 7, 7},
    };
    for (const ScrollCase& c : cases) {
        CInputView view(nullptr, 400, 480);
        // The bar is given the range of such a window by hand; the view's own height of 480 plays
        // no part in these steps.
        view.m_bars[SB_VERT].Set({SIF_ALL, 0, 10, 1, c.pos, 0});
        view.OnVScroll(c.code, c.thumb);
        EXPECT_EQ(view.ScrollState().FirstTrack(), c.first) << "code " << c.code << " at " << c.pos;
        EXPECT_EQ(view.m_bars[SB_VERT].Get(), (SCROLLINFO{SIF_ALL, 0, 10, 1, c.bar, 0}))
            << "code " << c.code << " at " << c.pos;
        EXPECT_EQ(view.m_nInvalidated, 1);
        EXPECT_EQ(view.ScrollState().FirstCol(), 0);
    }
}

TEST(ViewInput, TheRightEndShowsOnlyEmptyColumnsBeyondTheWidestTrackOrTheWindow) {
    struct {
        const char* what;
        int notes; // in track 3
        // The maximum lies 30 columns beyond the wider of the window and the widest track: 40 + 30
        // = 70 for 12 notes, 55 + 30 = 85 for 55.
        int first;
    } cases[] = {
        {"tracks narrower than the window's 40 columns", 12, 70},
        {"a track of 55 columns", 55, 85},
    };
    for (const auto& c : cases) {
        Song song({"a"});
        // The temporary byte array behind constData lives until the end of this statement, which
        // is long enough for FillTracks to read the text.
        FillTracks(song.doc.m_Code, {"", "", "", QString(c.notes, u'a').toLatin1().constData()});
        CInputView view(&song.doc, 400, 480);
        // SB_BOTTOM goes to the maximum the bar holds, so the range has to be computed from the
        // tracks before the code is sent.
        view.UpdateScrollBars(); // as the last paint left them
        view.OnHScroll(SB_BOTTOM, 0);
        EXPECT_EQ(view.ScrollState().FirstCol(), c.first) << c.what;
        // The next paint writes it back; the bar keeps its thumb at its end.
        view.UpdateScrollBars();
        EXPECT_EQ(view.ScrollState().FirstCol(), c.first) << c.what;
        // The thumb's last place is max - page + 1: 70 - 40 + 1 = 31 and 85 - 40 + 1 = 46.
        EXPECT_EQ(view.m_bars[SB_HORZ].Get().nPos, c.first - 40 + 1) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// Wheel

TEST(ViewInput, TheWheelScrollsColumnsANotchAColumnOrAPageWithTheRightButton) {
    struct {
        const char* what;
        // Each turn is the button and key flags with a signed delta, 120 to a notch; a negative
        // delta scrolls to the right.
        std::vector<std::pair<unsigned, short>> turns;
        // Notches are cut to whole ones for each turn: 180 gives one, 119 none. With the right
        // button alone the delta scales a page of 40 columns, so 60 gives 40 * 60 / 120 = 20 and
        // the view goes from 10 to 30. The largest delta, 32768, is 273 notches, which the maximum
        // of 70 cuts short.
        int pos, first, bar;
    } cases[] = {
        {"a notch toward the user: one to the right", {{0, -120}}, 10, 11, 11},
        {"a notch away: one to the left", {{0, 120}}, 10, 9, 9},
        {"two notches in one turn", {{0, -240}}, 10, 12, 12},
        {"less than a notch: nothing", {{0, -119}}, 10, 10, 10},
        {"parts of notches are not added up", {{0, -60}, {0, -60}, {0, 100}}, 10, 10, 10},
        {"a notch and a half: one", {{0, -180}}, 10, 11, 11},
        {"right button alone: a page", {{MK_RBUTTON, -120}}, 10, 50, 31},
        {"right button alone, away: a page left, not past the minimum",
         {{MK_RBUTTON, 120}},
         10,
         0,
         0},
        {"right button, half a notch: half a page", {{MK_RBUTTON, -60}}, 10, 30, 30},
        {"right button with Shift: a column", {{MK_RBUTTON | MK_SHIFT, -120}}, 10, 11, 11},
        {"right and left buttons: a column", {{MK_RBUTTON | MK_LBUTTON, -120}}, 10, 11, 11},
        {"left of the minimum: the minimum", {{0, 120}}, 0, 0, 0},
        {"past the thumb's end: the view goes on", {{0, -1200}}, 31, 41, 31},
        {"past the maximum: the maximum", {{0, -32768}}, 10, 70, 31},
    };
    for (const auto& c : cases) {
        CInputView view(nullptr, 400, 480);
        view.m_bars[SB_HORZ].Set({SIF_ALL, 0, 70, 40, c.pos, 0});
        for (const auto& [nFlags, zDelta] : c.turns)
            EXPECT_FALSE(view.OnMouseWheel(nFlags, zDelta)) << c.what;
        EXPECT_EQ(view.ScrollState().FirstCol(), c.first) << c.what;
        EXPECT_EQ(view.m_bars[SB_HORZ].Get().nPos, c.bar) << c.what;
        // Each turn asks for one repaint, even one too small to move the view.
        EXPECT_EQ(view.m_nInvalidated, static_cast<int>(c.turns.size())) << c.what;
        EXPECT_EQ(view.ScrollState().FirstTrack(), 0) << c.what;
    }
}

} // namespace
