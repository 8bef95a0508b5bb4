// What a paint draws, in which order, with which colours, fonts and texts, recorded on a
// surface without pixels.
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "tests/support/TestSupport.h"
#include "tests/view/RecordingDC.h"
#include "view/SongViewCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A paint's recorded calls together with the view that made them. The view is kept alive because
// the tests also read the scroll bar state the paint left in it.
struct Painted {
    std::unique_ptr<CTestView> view;
    std::vector<DrawCall> calls;
};

// Scroll positions are set before OnDraw, since they decide which rows and columns are drawn and
// where. They may lie outside the song: the tests below pass column 200 for tracks of 100 notes,
// and track -2.
Painted Paint(CZelEditDoc& doc, int nWidth, int nHeight, int nFirstCol = 0, int nFirstTrack = 0) {
    Painted p{std::make_unique<CTestView>(&doc, nWidth, nHeight), {}};
    p.view->ScrollState().ScrollTo(SB_HORZ, nFirstCol);
    p.view->ScrollState().ScrollTo(SB_VERT, nFirstTrack);
    CRecordingDC dc;
    p.view->OnDraw(&dc);
    // The recorder ends with this function, so its calls are moved out rather than referred to.
    p.calls = std::move(dc.calls);
    return p;
}

// Keeps the paint order of the texts whose box starts exactly at nTop, a window coordinate: track
// t is found at 24 * (t - first track). Labels are recorded as TextAt, so they never mix with the
// boxes' texts, even in the same row.
std::vector<DrawCall> TextsIn(const std::vector<DrawCall>& calls, int nTop) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.kind == DrawCall::Text && c.rect.top == nTop)
            out.push_back(c);
    return out;
}

TEST(PaintLogic, TokensThenCaretThenLabelsThenScrollBars) {
    CZelEditDoc doc;
    // A Null stands in a song opposite an event of another track that is not Null: track 0's
    // row comes first, then track 1's.
    FillTracks(doc.m_Code, {"ab[%1]", "ab[]"});
    doc.m_Code.m_Cursor = TrackPos{0, 1};
    const Painted painted = Paint(doc, 400, 480);
    const std::vector<DrawCall>& all = painted.calls;
    std::size_t nRow1 = 0;
    while (nRow1 < all.size() && !(all[nRow1].kind == DrawCall::Fill && all[nRow1].rect.top >= 24))
        ++nRow1;
    const std::vector<DrawCall> calls(all.begin() + static_cast<std::ptrdiff_t>(nRow1), all.end());

    // Notes: background-filled 10x20 box, then the character, unclipped, black, transparent,
    // in the 20-pixel font.
    ASSERT_GE(calls.size(), 7U);
    EXPECT_EQ(calls[0].kind, DrawCall::Fill);
    EXPECT_EQ(calls[0].rect, CRect(32, 24, 42, 44));
    EXPECT_EQ(calls[0].color, RGB(255, 255, 255));
    EXPECT_EQ(calls[1].kind, DrawCall::Text);
    EXPECT_EQ(calls[1].text, QStringLiteral("a"));
    EXPECT_EQ(calls[1].color, RGB(0, 0, 0));
    EXPECT_EQ(calls[1].bkMode, TRANSPARENT);
    EXPECT_EQ(calls[1].fontHeight, 20);
    EXPECT_TRUE(calls[1].format & DT_NOCLIP);
    EXPECT_EQ(calls[3].text, QStringLiteral("b"));
    // The Null event: one fill of the whole 50x24 box, no text.
    EXPECT_EQ(calls[4].kind, DrawCall::Fill);
    EXPECT_EQ(calls[4].rect, CRect(52, 24, 102, 48));
    EXPECT_EQ(calls[4].color, RGB(204, 204, 255));
    // The caret, then the label column and its 19 labels in the surface's own mode again.
    EXPECT_EQ(calls[5].kind, DrawCall::Invert);
    EXPECT_EQ(calls[5].rect, CRect(32, 24, 33, 48));
    EXPECT_EQ(calls[6].kind, DrawCall::Fill);
    EXPECT_EQ(calls[6].rect, CRect(0, 0, 31, 456));
    EXPECT_EQ(calls[6].color, RGB(153, 153, 153));
    ASSERT_EQ(calls.size(), 7U + 19U);
    for (int t = 0; t < 19; ++t) {
        const DrawCall& label = calls[7 + static_cast<std::size_t>(t)];
        EXPECT_EQ(label.kind, DrawCall::TextAt);
        EXPECT_EQ(label.rect, CRect(0, 24 * t, 0, 24 * t));
        EXPECT_EQ(label.color, RGB(255, 255, 255));
        EXPECT_EQ(label.bkMode, OPAQUE);
        EXPECT_EQ(label.fontHeight, 20);
    }
    EXPECT_EQ(calls[7].text, QStringLiteral("SYS"));
    EXPECT_EQ(calls[7 + 18].text, QStringLiteral("R03"));
    EXPECT_EQ(painted.view->m_si[SB_HORZ], (SCROLLINFO{SIF_ALL, 0, 70, 40, 0, 0}));
    EXPECT_EQ(painted.view->m_si[SB_VERT], (SCROLLINFO{SIF_ALL, 0, 1, 1, 0, 0}));
}

// Puts every kind of event into one track, so that the position of a text tells which event it
// belongs to. The table must stay in the order of the tokens.
TEST(PaintLogic, EventBoxesShowNameOverValueInTheColourOfTheirKind) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"[%3:5][%3:128][%3:abc][%8][%9][$7:100][$7][#0][%70:x][$200][#-1]"
                            "[%3:200]"});
    // The window is wide enough for the whole row: twelve boxes of 50 pixels from x 32 end at 632,
    // so none is lost at the right edge of 1000.
    const std::vector<DrawCall> texts = TextsIn(Paint(doc, 1000, 100).calls, 0);
    struct {
        const char* text;
        COLORREF color;
    } expected[] = {
        {"Prog\r\nElectric Piano2", RGB(0, 102, 0)},
        {"Prog\r\nDrum Set", RGB(0, 102, 0)},
        {"Prog\r\nAcoustic Grand Piano", RGB(0, 102, 0)}, // no number reads as program 0
        {"Page=>\r\n", RGB(0, 102, 0)},
        {"<=Page\r\n", RGB(0, 102, 0)},
        {"Vol(M)\r\n100", RGB(0, 0, 102)},
        {"Vol(M)\r\n", RGB(0, 0, 102)},
        {"GMSysOn\r\n", RGB(204, 0, 0)},
        // Numbers and programs the vocabulary does not name still say what they are.
        {"Ker70\r\nx", RGB(0, 102, 0)},
        {"Ctrl200\r\n", RGB(0, 0, 102)},
        {"Sys-1\r\n", RGB(204, 0, 0)},
        {"Prog\r\n200", RGB(0, 102, 0)},
    };
    // Both arrays are indexed together below, so a different count has to stop the test here.
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, QString::fromUtf8(expected[i].text)) << i;
        EXPECT_EQ(texts[i].color, expected[i].color) << i;
        EXPECT_EQ(texts[i].rect,
                  CRect(32 + 50 * static_cast<int>(i), 0, 82 + 50 * static_cast<int>(i), 24));
        EXPECT_EQ(texts[i].fontHeight, 12);
        EXPECT_EQ(texts[i].format & (DT_NOCLIP | DT_SINGLELINE), 0U); // clipped, lines split
        EXPECT_TRUE(texts[i].format & DT_EDITCONTROL);                // no half lines
    }
}

// A box gets no more of a long value than it can show; a program is still named by the
// whole value.
TEST(PaintLogic, ALongValueIsCutBeforeItIsDrawn) {
    CZelEditDoc doc;
    const QByteArray value = "ab" + QByteArray(1'000'000, 'v');
    const QByteArray program = "[%3:" + QByteArray(1'000, '0') + "5]";
    FillTracks(doc.m_Code, {("[$7:" + value + "]" + program).constData()});
    const std::vector<DrawCall> texts = TextsIn(Paint(doc, 1000, 100).calls, 0);
    ASSERT_EQ(texts.size(), 2U);
    const qsizetype limit = BoxTextLimit(texts[0].rect);
    EXPECT_GE(limit, 4 * texts[0].rect.Width());
    EXPECT_EQ(texts[0].text, QStringLiteral("Vol(M)\r\n") + QString::fromLatin1(value.left(limit)));
    EXPECT_EQ(texts[1].text, QStringLiteral("Prog\r\nElectric Piano2"));
}

// Counts the note texts in each row instead of comparing whole recordings. Tracks outside the
// expected rows must have none.
TEST(PaintLogic, VisitsOnlyTheVisibleRowsAndStopsAtTheRightEdge) {
    CZelEditDoc doc;
    QStringList lines;
    for (int t = 0; t < 19; ++t)
        lines << QString(100, u'a');
    // All 19 tracks are equally long, so the count in a painted row depends on the width and first
    // column alone.
    FillTracks(doc.m_Code, lines);
    struct {
        int width, height, firstCol, firstTrack;
        int firstRow, lastRow; // tracks painted
        int cells;             // notes painted per track
    } cases[] = {
        {200, 100, 0, 0, 0, 4, 17}, // x 32 + 10 c < 200; rows 0..4, the last one partly
        {200, 100, 0, 15, 15, 18, 17},
        {200, 100, 95, 0, 0, 4, 9},  // column 92 at x 2; 91 still shows x 0 and 1
        {200, 100, 200, 0, 0, 4, 0}, // scrolled past every token
        {200, 48, 0, -2, 0, 0, 17},  // two empty rows above the song, then track 0
    };
    // Third case: column c starts at 32 + 10 * (c - 95), so 91 starts at -8 and 99 at 72, which
    // makes 9 notes. Last case: track 0 starts at 24 * 2 = 48, exactly the window height, and is
    // still expected.
    for (const auto& c : cases) {
        const std::vector<DrawCall> calls =
            Paint(doc, c.width, c.height, c.firstCol, c.firstTrack).calls;
        for (int t = 0; t < 19; ++t) {
            const auto n = std::count_if(calls.begin(), calls.end(), [&](const DrawCall& d) {
                return d.kind == DrawCall::Text && d.rect.top == 24 * (t - c.firstTrack);
            });
            const bool painted = t >= c.firstRow && t <= c.lastRow;
            EXPECT_EQ(n, painted ? c.cells : 0)
                << "track " << t << " scroll " << c.firstCol << "," << c.firstTrack;
        }
    }
}

// The horizontal range must come from the widest track even when the paint skips it or stops
// partway through it.
TEST(PaintLogic, ScrollRangeCountsEveryTrackWhicheverAPaintWalks) {
    // The widest track hidden below the window, cut by its right edge, or scrolled past.
    struct {
        int wideTrack, width, height, firstCol, firstTrack;
    } cases[] = {
        {15, 200, 100, 0, 0}, {1, 200, 100, 0, 0}, {1, 200, 480, 150, 0}, {0, 200, 100, 0, 3}};
    // In turn, the wide track 15 starts at y 360 in a window 100 high, track 1 runs past x 200,
    // column 150 lies beyond its 125 columns, and track 0 is above first track 3.
    for (const auto& c : cases) {
        CZelEditDoc doc;
        QStringList lines;
        for (int t = 0; t < 19; ++t)
            lines << (t == c.wideTrack ? QString(120, u'a') + QStringLiteral("[%8]")
                                       : QStringLiteral("ab"));
        FillTracks(doc.m_Code, lines);
        const Painted painted = Paint(doc, c.width, c.height, c.firstCol, c.firstTrack);
        // 125 is the 120 notes at one column each plus the event's 50 pixels, five columns of 10.
        EXPECT_EQ(painted.view->m_si[SB_HORZ].nMax, 125 + 30) << c.wideTrack;
        // A second view that is never painted shows that UpdateScrollBars alone reaches the same
        // state as a paint at the same scroll position.
        CTestView alone(&doc, c.width, c.height);
        alone.ScrollState().ScrollTo(SB_HORZ, c.firstCol);
        alone.ScrollState().ScrollTo(SB_VERT, c.firstTrack);
        alone.UpdateScrollBars();
        EXPECT_EQ(alone.m_si[SB_HORZ], painted.view->m_si[SB_HORZ]);
        EXPECT_EQ(alone.m_si[SB_VERT], painted.view->m_si[SB_VERT]);
    }
}

TEST(PaintLogic, LeavesTheSurfaceAsItFoundItButForTheBackgroundColour) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"[%8]a[$7:1]"});
    CTestView view(&doc, 300, 200);
    CRecordingDC dc;
    CFont font;
    LOGFONT lf;
    // A height the view uses for neither notes nor events, so this font differs from both of its
    // own.
    lf.lfHeight = 33;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(9, 9, 9));
    view.OnDraw(&dc);
    // Compares the pointer: the very font selected before the paint must be back, not merely an
    // equal one.
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), RGB(153, 153, 153)); // the label column's fill set it
    // The note box took the background colour the surface had when the paint began.
    EXPECT_EQ(dc.calls[2].rect, CRect(82, 0, 92, 20));
    // Call 2 is the note's fill, since the event before it takes calls 0 and 1 and x 32 to 81.
    // With the event first, a background colour changed by an earlier fill would show here.
    EXPECT_EQ(dc.calls[2].color, RGB(9, 9, 9));
    // The heights come from the document, whatever the descriptions held.
    EXPECT_EQ(view.m_lfNote.lfHeight, 20);
    EXPECT_EQ(view.m_lfEvent.lfHeight, 12);
}

// Without a document even the label column is left out, so the recording is completely empty.
TEST(PaintLogic, NothingWithoutADocument) {
    CTestView view(nullptr, 300, 200);
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.calls.empty());
}

TEST(PaintLogic, FontDescriptionsAskForFixedPitchShiftJisGothic) {
    CTestView view(nullptr, 1, 1);
    const LOGFONT& lf = view.m_lfNote;
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfClipPrecision, 2);
    EXPECT_EQ(lf.lfQuality, 1);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x31);
    EXPECT_EQ(FaceName(lf), QStringLiteral("MS ゴシック"));
    EXPECT_EQ(view.m_lfEvent, view.m_lfNote);
    EXPECT_EQ(view.ScrollState().FirstCol(), 0);
    EXPECT_EQ(view.ScrollState().FirstTrack(), 0);
    EXPECT_FALSE(CSongEditor(view).IsDragging());
}

} // namespace
