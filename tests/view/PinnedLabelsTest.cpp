// The label column pinned to the left edge: where it, the band and the hit points lie at
// several scroll positions, and its pixels while the grid scrolls beside it.
#include "view/ViewGeometry.h"
#include "view/ZelImageView.h"

#include "document/ZelEditDoc.h"
#include "tests/support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

CViewGeometry Pinned(int nFirstCol, int nFirstTrack = 0) {
    CViewGeometry g;
    g.bPinLabels = true;
    g.nFirstCol = nFirstCol;
    g.nFirstTrack = nFirstTrack;
    return g;
}

TEST(PinnedLabels, TheColumnStaysWhereTheGridScrolls) {
    struct {
        int firstCol, firstTrack;
        CRect labels;
        CPoint origin2; // track 2's label
    } cases[] = {
        {0, 0, CRect(0, 0, 31, 456), {0, 48}},
        {4, 0, CRect(0, 0, 31, 456), {0, 48}},
        {1000, 0, CRect(0, 0, 31, 456), {0, 48}},
        {4, 3, CRect(0, -72, 31, 384), {0, -24}}, // rows still scroll
    };
    for (const auto& c : cases) {
        const CViewGeometry g = Pinned(c.firstCol, c.firstTrack);
        EXPECT_EQ(g.LabelColumn(), c.labels) << c.firstCol;
        EXPECT_EQ(g.LabelOrigin(2), c.origin2) << c.firstCol;
        // The grid itself is where it is unpinned.
        CViewGeometry loose = g;
        loose.bPinLabels = false;
        EXPECT_EQ(g.ColumnX(c.firstCol + 2), loose.ColumnX(c.firstCol + 2));
    }
}

TEST(PinnedLabels, BandAndHitsStopAtTheLabels) {
    struct {
        int firstCol;
        int cursor, anchor;
        CRect band; // in track 0
        CPoint point;
        int hitCol;
    } cases[] = {
        // Unscrolled, as without pinning.
        {0, 3, 3, CRect(62, 0, 63, 24), {10, 5}, 0},
        // Scrolled by 4: columns 1 to 3 lie under the labels; a band from 2 starts at the grid.
        {4, 8, 2, CRect(32, 0, 72, 24), {10, 5}, 4},
        {4, 2, 2, CRect(12, 0, 12, 24), {31, 5}, 4}, // a caret under the labels: none
        {4, 4, 4, CRect(32, 0, 33, 24), {32, 5}, 4},
        {4, 6, 1, CRect(32, 0, 52, 24), {55, 5}, 6},
    };
    for (const auto& c : cases) {
        const CViewGeometry g = Pinned(c.firstCol);
        EXPECT_EQ(g.BandRect(0, c.cursor, c.anchor), c.band) << c.firstCol << " " << c.cursor;
        EXPECT_EQ(g.HitTest(c.point).nCol, c.hitCol) << c.firstCol << " " << c.point.x;
    }
}

TEST(PinnedLabels, PixelsAtSeveralScrollPositions) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"[%3:0]abcdefghijklmnopqrstuvwxyz", "[$7:100]ABCDEFGHIJKL"});
    CZelImageView plain(&doc, QSize(300, 120));
    const QImage unpinned = plain.Render();
    const QRect labels(0, 0, 31, 120);
    for (const int firstCol : {0, 3, 7, 20}) {
        CZelImageView view(&doc, QSize(300, 120));
        view.SetPinLabels(true);
        view.ScrollState().ScrollTo(SB_HORZ, firstCol);
        const QImage image = view.Render();
        // The labels as at the left end, whatever the scroll position.
        EXPECT_EQ(image.copy(labels), unpinned.copy(labels)) << firstCol;
        // Right of them the grid as an unpinned view scrolled alike shows it.
        CZelImageView loose(&doc, QSize(300, 120));
        loose.ScrollState().ScrollTo(SB_HORZ, firstCol);
        const QRect grid(32, 0, 268, 120);
        EXPECT_EQ(image.copy(grid), loose.Render().copy(grid)) << firstCol;
        // The pixel between them is the window's.
        EXPECT_EQ(QColor(image.pixel(31, 5)), QColor(Qt::white)) << firstCol;
    }
    // Pinned and unscrolled: every pixel as unpinned.
    CZelImageView view(&doc, QSize(300, 120));
    view.SetPinLabels(true);
    EXPECT_EQ(view.Render(), unpinned);
}

} // namespace
