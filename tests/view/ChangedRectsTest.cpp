// What a view repaints after a change of the song: the rectangles of the changed rows, the
// caret and band before and after; the whole client area where its picture was painted at
// another scroll position or not yet; and a paint of a part, which draws what shows there.
#include "view/ChangedRects.h"
#include "document/ZelEditDoc.h"
#include "tests/support/TestSupport.h"
#include "tests/view/RecordingDC.h"
#include "view/SongViewCore.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The default metrics: columns 10 pixels wide from x = 32 (column 0), rows 24 pixels high; a
// note's ink reaches 4 columns.
CSongChange Change(std::map<int, std::int64_t> from, CSongCaret before, CSongCaret after) {
    CSongChange change;
    for (const auto& [t, nCol] : from)
        change.m_nFromCol[static_cast<std::size_t>(t)] = nCol;
    change.m_before = before;
    change.m_after = after;
    return change;
}

TEST(ChangedRects, RowsFromTheirColumnAndTheCaretOrBandBeforeAndAfter) {
    const CRect rcClient(0, 0, 400, 300);
    struct {
        const char* what;
        CSongChange change;
        int nFirstCol, nFirstTrack;
        std::vector<CRect> rects;
    } cases[] = {
        {"a note typed: its row from 4 columns left of it, the caret before and after",
         Change({{1, 10}}, {1, 10, 10}, {1, 11, 11}),
         0,
         0,
         {CRect(92, 24, 400, 48), CRect(132, 24, 133, 48), CRect(142, 24, 143, 48)}},
        {"several rows; from column 0 the label column is in it too",
         Change({{0, 2}, {3, 0}}, {0, 2, 2}, {0, 2, 2}),
         0,
         0,
         {CRect(12, 0, 400, 24), CRect(0, 72, 400, 96)}},
        {"neighbouring rows as one, from the leftmost",
         Change({{4, 20}, {5, 12}, {6, 30}, {8, 0}}, {5, 12, 12}, {5, 12, 12}),
         0,
         0,
         {CRect(112, 96, 400, 168), CRect(0, 192, 400, 216)}},
        {"a band that shrinks to the caret",
         Change({}, {2, 5, 1}, {2, 1, 1}),
         0,
         0,
         {CRect(42, 48, 82, 72), CRect(42, 48, 43, 72)}},
        {"scrolled: rows and carets where they show now",
         Change({{5, 30}}, {5, 30, 30}, {5, 31, 31}),
         20,
         3,
         {CRect(92, 48, 400, 72), CRect(132, 48, 133, 72), CRect(142, 48, 143, 72)}},
        {"rows and carets outside the client area are left out",
         Change({{1, 50}, {2, 10}, {18, 0}}, {1, 50, 50}, {1, 60, 60}),
         0,
         0,
         {CRect(92, 48, 400, 72)}},
        {"nothing changed, nothing moved", Change({}, {4, 3, 3}, {4, 3, 3}), 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CViewGeometry g;
        g.nFirstCol = c.nFirstCol;
        g.nFirstTrack = c.nFirstTrack;
        EXPECT_EQ(InkReach(g), 4);
        EXPECT_EQ(ChangedRects(c.change, g, rcClient), c.rects);
    }
}

// A view core that keeps what it is asked to repaint.
class CInvalidatingView : public CTestView {
public:
    using CTestView::CTestView;
    void InvalidateView() override { ++m_nWhole; }
    void InvalidateViewRect(const CRect& rc) override { m_rects.push_back(rc); }
    int m_nWhole = 0;
    std::vector<CRect> m_rects;
};

TEST(ChangedRects, AViewRepaintsAllUntilItsPictureStandsWhereItDoes) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"abc", "defg"});
    CInvalidatingView view(&doc, 400, 300);
    const CSongChange change = Change({{1, 2}}, {1, 2, 2}, {1, 3, 3});

    view.InvalidateChange(change); // never painted
    EXPECT_EQ(view.m_nWhole, 1);
    EXPECT_TRUE(view.m_rects.empty());

    CRecordingDC dc;
    view.OnDraw(&dc);
    view.InvalidateChange(change);
    EXPECT_EQ(view.m_nWhole, 1);
    EXPECT_EQ(view.m_rects, ChangedRects(change, view.Geometry(), view.GetViewClientRect()));

    // Scrolled since the paint (the view follows the cursor): its picture moves as a whole.
    view.ScrollState().ScrollTo(SB_HORZ, 1);
    view.InvalidateChange(change);
    EXPECT_EQ(view.m_nWhole, 2);
    view.OnDraw(&dc);
    // Another event width moves every column after an event.
    doc.m_Code.SetEventCols(3);
    view.InvalidateChange(change);
    EXPECT_EQ(view.m_nWhole, 3);
}

TEST(ChangedRects, APaintOfAPartDrawsTheRowsItMeetsNearIt) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"abcdefghijklopqrstuvwx", "abcdefghijklopqrstuvwx",
                            "abcdefghijklopqrstuvwx", "abcdefghijklopqrstuvwx"});
    CTestView view(&doc, 400, 300);
    CRecordingDC dc;
    // Row 2, columns 10 to 14 (x 132 to 182).
    dc.clip = CRect(132, 48, 182, 72);
    view.OnDraw(&dc);
    std::map<int, std::vector<QString>> texts; // the notes drawn, by row top
    bool bLabels = false;
    for (const DrawCall& call : dc.calls) {
        if (call.kind == DrawCall::Text)
            texts[call.rect.top].push_back(call.text);
        bLabels = bLabels || call.kind == DrawCall::TextAt;
    }
    // The row and the one above it, whose ink may reach down; 4 columns either side.
    const std::vector<QString> expected{u"g"_qs, u"h"_qs, u"i"_qs, u"j"_qs, u"k"_qs,
                                        u"l"_qs, u"o"_qs, u"p"_qs, u"q"_qs, u"r"_qs,
                                        u"s"_qs, u"t"_qs, u"u"_qs};
    EXPECT_EQ(texts, (std::map<int, std::vector<QString>>{{24, expected}, {48, expected}}));
    EXPECT_FALSE(bLabels); // far right of the label column
}

} // namespace
