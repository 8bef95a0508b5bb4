// Where the grid stands: columns, rows, the label column, boxes, the caret and band, hit
// testing and the scroll bars' ranges, with the default metrics.
#include "view/ViewGeometry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

CViewGeometry Scrolled(int nFirstCol, int nFirstTrack) {
    CViewGeometry g;
    g.nFirstCol = nFirstCol;
    g.nFirstTrack = nFirstTrack;
    return g;
}

TEST(ViewGeometry, ColumnsAndRows) {
    struct {
        int firstCol, col, x;
    } columns[] = {{0, 0, 32}, {0, 1, 42}, {0, 5, 82}, {0, -3, 2},
                   {4, 4, 32}, {4, 0, -8}, {4, 1, 2},  {10, 7, 2}};
    for (const auto& c : columns)
        EXPECT_EQ(Scrolled(c.firstCol, 0).ColumnX(c.col), c.x) << c.firstCol << " " << c.col;
    struct {
        int firstTrack, track, y;
    } rows[] = {{0, 0, 0}, {0, 1, 24}, {0, 18, 432}, {3, 3, 0}, {3, 0, -72}, {3, 4, 24}};
    for (const auto& r : rows)
        EXPECT_EQ(Scrolled(0, r.firstTrack).RowTop(r.track), r.y) << r.firstTrack << " " << r.track;
}

TEST(ViewGeometry, ExtremeScrollPositionsStayFarOutsideWithoutOverflow) {
    const CViewGeometry g = Scrolled(INT32_MIN, INT32_MAX);
    EXPECT_GT(g.ColumnX(INT32_MAX), 100000000);
    EXPECT_LT(g.RowTop(INT32_MIN), -100000000);
    EXPECT_FALSE(g.EventBox(0, 0).IsRectEmpty());
    EXPECT_EQ(g.HitTest(CPoint(0, 0)).nTrackNo, 18);
}

TEST(ViewGeometry, LabelColumnIs31PixelsWideAnd19RowsHighAndScrollsWithTheGrid) {
    EXPECT_EQ(Scrolled(0, 0).LabelColumn(), CRect(0, 0, 31, 456));
    // Scrolled by 4 columns it lies wholly left of the window, x -40 to -10.
    EXPECT_EQ(Scrolled(4, 0).LabelColumn(), CRect(-40, 0, -9, 456));
    EXPECT_EQ(Scrolled(0, 3).LabelColumn(), CRect(0, -72, 31, 384));
    EXPECT_EQ(Scrolled(0, 3).LabelOrigin(3), CPoint(0, 0));
    EXPECT_EQ(Scrolled(4, 0).LabelOrigin(2), CPoint(-40, 48));
}

TEST(ViewGeometry, BoxesCaretAndBand) {
    const CViewGeometry g;
    // The first note of track 1 covers x 32-41 and y 24-43, its event box x 32-81, y 24-47.
    EXPECT_EQ(g.NoteBox(1, 0), CRect(32, 24, 42, 44));
    EXPECT_EQ(g.EventBox(1, 0), CRect(32, 24, 82, 48));
    struct {
        int track, cursor, anchor;
        CRect rect;
    } cases[] = {
        {1, 0, 0, CRect(32, 24, 33, 48)},   // caret before the first token
        {1, 8, 8, CRect(112, 24, 113, 48)}, // caret at a track's end (its width 8)
        {1, 7, 2, CRect(52, 24, 102, 48)},  // band right to left
        {1, 2, 7, CRect(52, 24, 102, 48)},  // the same band left to right
        {0, 3, 40, CRect(62, 0, 432, 24)},  // anchor beyond a short track's end
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.BandRect(c.track, c.cursor, c.anchor), c.rect)
            << c.track << " " << c.cursor << " " << c.anchor;
}

TEST(ViewGeometry, HitTest) {
    struct {
        int firstCol, firstTrack, x, y;
        CGridPoint hit;
    } cases[] = {
        {0, 0, 35, 48, {2, 0}}, // inside the first cell of track 2
        {0, 0, 5, 48, {2, -3}}, // over the label column: a negative column
        {0, 0, 31, 0, {0, -1}}, // the gap before column 0
        {0, 0, 32, 0, {0, 0}},      {0, 0, 41, 23, {0, 0}}, {0, 0, 42, 24, {1, 1}},
        {0, 0, 100, 5000, {18, 6}}, // below the last row
        {0, 0, 40, -30, {0, 0}},    // above the first row (a drag leaving the window)
        {0, 3, 40, 0, {3, 0}},      {4, 0, 32, 0, {0, 4}},  {4, 0, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const CGridPoint hit = Scrolled(c.firstCol, c.firstTrack).HitTest(CPoint(c.x, c.y));
        EXPECT_EQ(hit, c.hit) << "scroll " << c.firstCol << "," << c.firstTrack << " point " << c.x
                              << "," << c.y;
    }
}

TEST(ViewGeometry, ColumnsBoundingAClientArea) {
    struct {
        int firstCol, x;
        std::int64_t lastAtOrLeft, firstAtOrRight;
    } cases[] = {
        {0, 32, 0, 0},   {0, 33, 0, 1},    {0, 41, 0, 1},  {0, 42, 1, 1},
        {0, 0, -4, -3},  {0, 400, 36, 37}, {4, 0, 0, 1},   {7, 0, 3, 4},
        {0, -9, -5, -4}, {0, 2, -3, -3},   {0, 1, -4, -3},
    };
    for (const auto& c : cases) {
        const CViewGeometry g = Scrolled(c.firstCol, 0);
        EXPECT_EQ(g.LastColumnAtOrLeftOf(c.x), c.lastAtOrLeft) << c.firstCol << " " << c.x;
        EXPECT_EQ(g.FirstColumnAtOrRightOf(c.x), c.firstAtOrRight) << c.firstCol << " " << c.x;
        // What the two promise, checked against the columns' own positions.
        EXPECT_LE(g.ColumnX(static_cast<int>(c.lastAtOrLeft)), c.x);
        EXPECT_GT(g.ColumnX(static_cast<int>(c.lastAtOrLeft) + 1), c.x);
        EXPECT_GE(g.ColumnX(static_cast<int>(c.firstAtOrRight)), c.x);
        EXPECT_LT(g.ColumnX(static_cast<int>(c.firstAtOrRight) - 1), c.x);
    }
}

TEST(ViewGeometry, ScrollRanges) {
    CZelCode narrow;
    FillTracks(narrow, {"[%8]abc", "abcdefgh"}); // 8 columns at most
    CZelCode wide;
    FillTracks(wide, {"", QString(100, u'a').toUtf8().constData()});
    struct {
        const CZelCode* code;
        int width, height, firstCol, firstTrack;
        int hMax, hPage, vMax;
    } cases[] = {
        {&narrow, 400, 480, 0, 0, 70, 40, 1}, // the window is wider than any track
        {&narrow, 405, 456, 2, 5, 70, 40, 1}, // all 19 rows fit: still 0..1
        {&wide, 400, 240, 0, 0, 130, 40, 9},  // a track wider than the window; 10 rows fit
        {&wide, 0, 0, 0, 0, 130, 0, 19},      // nothing fits
        {&narrow, 399, 23, 0, 0, 69, 39, 19}, // not even one whole row fits
    };
    for (const auto& c : cases) {
        SCROLLINFO h;
        SCROLLINFO v;
        ComputeScrollInfo(*c.code, Scrolled(c.firstCol, c.firstTrack),
                          CRect(0, 0, c.width, c.height), h, v);
        EXPECT_EQ(h, (SCROLLINFO{SIF_ALL, 0, c.hMax, c.hPage, c.firstCol, 0})) << c.width;
        EXPECT_EQ(v, (SCROLLINFO{SIF_ALL, 0, c.vMax, 1, c.firstTrack, 0})) << c.height;
    }
}

TEST(ViewGeometry, TrackLabels) {
    const std::pair<int, const char*> cases[] = {{0, "SYS"},  {1, "N01"},  {9, "N09"},
                                                 {15, "N15"}, {16, "R01"}, {18, "R03"}};
    for (const auto& [t, label] : cases)
        EXPECT_EQ(TrackLabel(t), QString::fromLatin1(label));
}

} // namespace
