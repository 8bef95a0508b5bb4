// The grid at another size: the zoom steps, the geometry and hit testing at 50 %, 150 % and
// 400 %, the scroll range and the painted boxes following; at 100 % every pixel as before.
#include "view/ViewGeometry.h"
#include "view/ZelImageView.h"

#include "document/ZelEditDoc.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(Zoom, StepsInAndOutBetweenTheLimits) {
    struct {
        int from;
        bool in;
        int to;
    } cases[] = {
        {100, true, 110}, {100, false, 90},  {50, false, 50},  {400, true, 400}, {67, true, 75},
        {120, true, 125}, {120, false, 110}, {300, true, 400}, {75, false, 67},  {60, false, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextZoom(c.from, c.in), c.to) << c.from << (c.in ? " in" : " out");
}

TEST(Zoom, GeometryAndHitTestingScaleTogether) {
    struct {
        int zoom;
        int colWidth, lineHeight, noteHeight;
        int x0;  // the left edge of column 0
        int top; // the top of track 1
        CPoint point;
        CGridPoint hit;
    } cases[] = {
        {100, 10, 12, 20, 32, 24, {85, 30}, {1, 5}},
        {50, 5, 6, 10, 17, 12, {85, 30}, {2, 13}},
        {150, 15, 18, 30, 47, 36, {85, 30}, {0, 2}},
        {400, 40, 48, 80, 122, 96, {300, 100}, {1, 4}},
        // Outside the steps, within the limits, and clamped to them.
        {30, 5, 6, 10, 17, 12, {85, 30}, {2, 13}},
        {1000, 40, 48, 80, 122, 96, {300, 100}, {1, 4}},
    };
    for (const auto& c : cases) {
        const CViewGeometry g = CViewGeometry().Zoomed(c.zoom);
        EXPECT_EQ(g.nColWidth, c.colWidth) << c.zoom;
        EXPECT_EQ(g.nLineHeight, c.lineHeight) << c.zoom;
        EXPECT_EQ(g.nNoteHeight, c.noteHeight) << c.zoom;
        EXPECT_EQ(g.nEventCols, 5) << c.zoom;
        EXPECT_EQ(g.ColumnX(0), c.x0) << c.zoom;
        EXPECT_EQ(g.RowTop(1), c.top) << c.zoom;
        EXPECT_EQ(g.HitTest(c.point), c.hit) << c.zoom;
    }
}

TEST(Zoom, TheViewPaintsAndScrollsAtItsZoom) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"a[%3:0]b"});
    struct {
        int zoom;
        int page; // the horizontal bar's page: whole columns in 400 pixels
    } cases[] = {{50, 80}, {100, 40}, {150, 26}, {400, 10}};
    for (const auto& c : cases) {
        CZelImageView view(&doc, QSize(400, 300));
        view.SetZoom(c.zoom);
        EXPECT_EQ(view.Zoom(), c.zoom);
        const QImage image = view.Render();
        const CViewGeometry g = view.Geometry();
        EXPECT_EQ(g.nColWidth, CViewGeometry().Zoomed(c.zoom).nColWidth);
        EXPECT_EQ(view.ScrollRecord(SB_HORZ).nPage, c.page) << c.zoom;
        // The event box (columns 1 to 5 of SYS) ends where the grid says, and the pointer
        // finds it there; below the note cell a the row stays white.
        const CPoint boxCorner(g.ColumnX(6) - 1, g.RowHeight() - 1);
        EXPECT_EQ(QColor(image.pixel(boxCorner.x, boxCorner.y)), QColor(204, 204, 255)) << c.zoom;
        EXPECT_EQ(QColor(image.pixel(boxCorner.x + 1, boxCorner.y)), QColor(Qt::white)) << c.zoom;
        EXPECT_EQ(view.HitTest(boxCorner), (CGridPoint{0, 5})) << c.zoom;
        EXPECT_EQ(QColor(image.pixel(g.ColumnX(0) + 1, g.nNoteHeight + 1)), QColor(Qt::white))
            << c.zoom;
    }
    // At 100 % the picture is the one of a view never zoomed.
    CZelImageView plain(&doc, QSize(400, 300));
    CZelImageView back(&doc, QSize(400, 300));
    back.SetZoom(250);
    back.SetZoom(100);
    EXPECT_EQ(back.Render(), plain.Render());
}

} // namespace
