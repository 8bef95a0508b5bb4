// The printed pages of a song: where runs of columns end, how strips stack on pages, and what
// one strip draws.
#include "view/PrintLayout.h"
#include "document/ZelEditDoc.h"
#include "tests/support/TestSupport.h"
#include "tests/view/RecordingDC.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

constexpr std::uint8_t B = kCutBlocked;
constexpr std::uint8_t P = kPageBeginsHere;

std::vector<std::uint8_t> Cuts(int nCols,
                               std::initializer_list<std::pair<int, std::uint8_t>> marks) {
    std::vector<std::uint8_t> cuts(static_cast<std::size_t>(nCols) + 1, 0);
    for (const auto& [c, bits] : marks)
        cuts[static_cast<std::size_t>(c)] |= bits;
    return cuts;
}

TEST(PrintLayout, RunsEndBetweenTokensAndAtPageBeginsNearTheEnd) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> cuts;
        int nStart, nMaxCols, nTotal, nEnd;
    } cases[] = {
        {"the song ends in the run", Cuts(30, {}), 0, 10, 8, 8},
        {"nothing in the way: the whole run", Cuts(30, {}), 0, 10, 30, 10},
        {"an event spans the run's end", Cuts(30, {{9, B}, {10, B}, {11, B}, {12, B}}), 0, 10, 30,
         8},
        {"a page begins in the second half", Cuts(30, {{7, P}}), 0, 10, 30, 7},
        {"a page begins in the first half: not worth the paper", Cuts(30, {{4, P}}), 0, 10, 30, 10},
        {"a page that begins inside another track's event", Cuts(30, {{7, P | B}}), 0, 10, 30, 10},
        {"the last page begin of the run", Cuts(30, {{6, P}, {8, P}}), 0, 10, 30, 8},
        {"every column spanned: room for the event across the cut",
         [] {
             std::vector<std::uint8_t> cuts(31, B);
             cuts[0] = 0;
             return cuts;
         }(),
         0, 10, 30, 6},
        {"a later run", Cuts(30, {{27, B}}), 20, 10, 30, 30},
        {"a later run, cut before its end", Cuts(40, {{30, B}}), 20, 10, 40, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunEnd(c.cuts, c.nStart, c.nMaxCols, c.nTotal, 5), c.nEnd) << c.what;
}

TEST(PrintLayout, ColumnCutsMarkEventsAcrossAllTracksAndPageBegins) {
    CZelCode code;
    // Aligned, the tracks hold their events in the same slots: track 1's [#0] and its Null
    // filler mark the columns of every track.
    FillTracks(code, {"[]ab[%8]c", "[#0]ab[]cdef"});
    const std::vector<std::uint8_t> cuts = ColumnCuts(code);
    // Columns 0 to 16, the width of the wider track.
    const std::vector<std::uint8_t> expected{0, B, B, B, B, 0, 0, P, B, B, B, B, 0, 0, 0, 0, 0};
    EXPECT_EQ(cuts, expected);
}

// Random songs on random pages: the runs cover the song once, in order, none wider than the
// page, each cut where no event spans it unless every column of the run was spanned; every
// strip is on one page, inside it.
TEST(PrintLayout, StripsCoverTheSongOnceAndFitTheirPages) {
    QRandomGenerator rng(27);
    const char* kTokens[] = {"a", "b", "-", "[]", "[%8]", "[%9]", "[$7:100]", "[#0]"};
    for (int nSong = 0; nSong < 200; ++nSong) {
        QStringList lines;
        for (int t = 0; t < TRACK_COUNT; ++t) {
            QString line;
            const int nTokens = rng.bounded(120);
            for (int i = 0; i < nTokens; ++i)
                line += QString::fromLatin1(kTokens[rng.bounded(8)]);
            lines << line;
        }
        CZelCode code;
        FillTracks(code, lines);
        CPrintPageSize page;
        page.nWidth = 80 + rng.bounded(900);
        page.nHeight = 60 + rng.bounded(1100);
        page.nHeaderHeight = 30;
        page.nFirstHeaderHeight = 46;
        const CViewGeometry g;
        const CPrintLayout layout = CPrintLayout::Make(code, g, page);
        const std::vector<std::uint8_t> cuts = ColumnCuts(code);
        const int nMaxCols = std::max((page.nWidth - 32) / 10, 5);
        const int nTotal = WidestTrack(code);

        int nNext = 0;
        for (const auto& [nStart, nEnd] : layout.Runs()) {
            ASSERT_EQ(nStart, nNext) << nSong;
            EXPECT_LE(nEnd - nStart, nMaxCols) << nSong;
            if (nEnd < nTotal && (cuts[static_cast<std::size_t>(nEnd)] & kCutBlocked)) {
                for (int c = nStart + 1; c <= nStart + nMaxCols; ++c)
                    EXPECT_TRUE(cuts[static_cast<std::size_t>(c)] & kCutBlocked) << nSong;
            }
            nNext = nEnd;
        }
        EXPECT_EQ(nNext, nTotal) << nSong;

        std::size_t nStrip = 0;
        const int nBands = (TRACK_COUNT + layout.TracksPerBand() - 1) / layout.TracksPerBand();
        for (int p = 0; p < layout.PageCount(); ++p) {
            const std::vector<CPrintStrip> strips = layout.Strips(p);
            ASSERT_FALSE(strips.empty()) << nSong;
            for (const CPrintStrip& strip : strips) {
                const auto& run = layout.Runs()[nStrip / static_cast<std::size_t>(nBands)];
                EXPECT_EQ(strip.nFirstCol, run.first);
                EXPECT_EQ(strip.nEndCol, run.second);
                EXPECT_EQ(strip.nFirstTrack,
                          static_cast<int>(nStrip % static_cast<std::size_t>(nBands)) *
                              layout.TracksPerBand());
                EXPECT_GE(strip.nTop, p == 0 ? 46 : 30);
                // A page too small for one strip still holds one.
                if (strips.size() > 1) {
                    EXPECT_LE(strip.nTop + strip.nTrackCount * 24, page.nHeight) << nSong;
                }
                EXPECT_LE(strip.nWidth, std::max(page.nWidth, 32 + 5 * 10)) << nSong;
                ++nStrip;
            }
        }
        EXPECT_EQ(nStrip, layout.Runs().size() * static_cast<std::size_t>(nBands)) << nSong;
    }
}

TEST(PrintLayout, AllTracksWhereTheyFitElseBandsOfEqualSize) {
    CZelCode code;
    FillTracks(code, {"abcdefghij"});
    const struct {
        int nHeight;
        int nTracksPerBand;
        int nPages;
    } cases[] = {
        {46 + 19 * 24, 19, 1}, // one strip exactly
        {46 + 19 * 24 - 1, 10, 2},
        {46 + 7 * 24, 7, 3}, // 7, 7 and 5 tracks, a strip a page
        {46, 1, 19},         // not one row fits: a row a page, over its edge
    };
    for (const auto& c : cases) {
        const CPrintLayout layout =
            CPrintLayout::Make(code, CViewGeometry{}, CPrintPageSize{600, c.nHeight, 30, 46});
        EXPECT_EQ(layout.TracksPerBand(), c.nTracksPerBand) << c.nHeight;
        EXPECT_EQ(layout.PageCount(), c.nPages) << c.nHeight;
    }
}

TEST(PrintLayout, AnEmptySongIsOnePageOfLabels) {
    CZelCode code;
    const CPrintLayout layout =
        CPrintLayout::Make(code, CViewGeometry{}, CPrintPageSize{700, 1000, 30, 46});
    ASSERT_EQ(layout.PageCount(), 1);
    EXPECT_EQ(layout.Strips(0), (std::vector<CPrintStrip>{{0, 0, 0, 19, 46, 32}}));
}

TEST(PrintLayout, AStripDrawsTheTokensStartingInItsRunAndItsLabelsWithoutCaret) {
    CZelEditDoc doc;
    FillTracks(doc.m_Code, {"[]abc[%8]de", "[#0]xy", "[]pq"});
    doc.m_Code.m_Cursor = TrackPos{0, 0};
    doc.m_nAnchorCol = 3; // a band on the screen; none on paper
    CTestView view(&doc, 100, 100);
    view.ScrollState().ScrollTo(SB_HORZ, 40); // the window's scrolling plays no part
    CRecordingDC dc;
    dc.SetBkColor(RGB(1, 2, 3));
    view.DrawPrintStrip(&dc, CPrintStrip{6, 13, 0, 2, 100, 32 + 7 * 10});

    QStringList texts;
    for (const DrawCall& call : dc.calls) {
        EXPECT_NE(call.kind, DrawCall::Invert);
        if (call.kind == DrawCall::Text)
            texts << call.text.section(u'\r', 0, 0) +
                         QStringLiteral("@%1,%2").arg(call.rect.left).arg(call.rect.top);
        if (call.kind == DrawCall::TextAt)
            texts << call.text + QStringLiteral("@%1,%2").arg(call.rect.left).arg(call.rect.top);
    }
    // "a" and "x" belong to the run before, "d" to the run after; [#0] began before the run;
    // track 2 is not in the strip.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("b@32,100"), QStringLiteral("c@42,100"),
                                  QStringLiteral("Page=>@52,100"), QStringLiteral("y@32,124"),
                                  QStringLiteral("SYS@0,100"), QStringLiteral("N01@0,124")}));
    // Note boxes on the paper's white, the label column as high as the strip's rows.
    EXPECT_EQ(dc.calls.front().kind, DrawCall::Fill);
    EXPECT_EQ(dc.calls.front().color, RGB(255, 255, 255));
    const auto label = std::find_if(dc.calls.begin(), dc.calls.end(), [](const DrawCall& c) {
        return c.kind == DrawCall::Fill && c.color == RGB(153, 153, 153);
    });
    ASSERT_NE(label, dc.calls.end());
    EXPECT_EQ(label->rect, CRect(0, 100, 31, 148));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
}

} // namespace
