// Cutting a song into printed strips and stacking them on pages.
#include "view/PrintLayout.h"

#include "model/ZelCode.h"

#include <algorithm>

namespace {

// Divides a song into strips that fit a page and decides which page each strip goes on. Make has
// ColumnCuts flag the columns, lets RunEnd choose from the flags where each run of columns ends,
// splits the tracks into bands and records the first strip of each page. Strips later turns a page
// number into positions from that record. A strip is one band over one run, numbered with the band
// changing fastest; Make and Strips must agree on this order.
constexpr std::int32_t kPageBeginEvent = 8; // kernel event "Page=>"

} // namespace

// Entry c describes a cut just before column c. The tracks share the entries, so an event in a
// single track is enough to block a cut. An event 3 columns wide at column 4 blocks 5 and 6, but
// neither 4 nor 7.
std::vector<std::uint8_t> ColumnCuts(const CZelCode& code) {
    std::vector<std::uint8_t> cuts(static_cast<std::size_t>(WidestTrack(code)) + 1, 0);
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::size_t nCol = 0;
        code.ForEach(t, [&](const CZelObj& obj) {
            const std::size_t nWidth = static_cast<std::size_t>(code.WidthOf(obj));
            if (obj.m_nType == TYPE_KERNEL && obj.m_nIndex == kPageBeginEvent)
                cuts[nCol] |= kPageBeginsHere;
            for (std::size_t c = nCol + 1; c < nCol + nWidth && c < cuts.size(); ++c)
                cuts[c] |= kCutBlocked;
            nCol += nWidth;
        });
    }
    return cuts;
}

// Returns the column after the run's last one. The result is greater than nStart while columns
// remain, which is what lets the loop in Make come to an end.
int RunEnd(const std::vector<std::uint8_t>& cuts, int nStart, int nMaxCols, int nTotalCols,
           int nEventCols) {
    nMaxCols = std::max(nMaxCols, 1);
    const int nLimit = nStart + nMaxCols;
    if (nLimit >= nTotalCols)
        return nTotalCols;
    const auto cutAt = [&cuts](int c) {
        const auto i = static_cast<std::size_t>(c);
        return c >= 0 && i < cuts.size() ? cuts[i] : std::uint8_t{0};
    };
    // A page that begins late in the run begins the next page instead.
    for (int c = nLimit; c > nStart + nMaxCols / 2; --c)
        if (cutAt(c) == kPageBeginsHere)
            return c;
    for (int c = nLimit; c > nStart; --c)
        if ((cutAt(c) & kCutBlocked) == 0)
            return c;
    // Events in different tracks overlap all along the run: the last event that starts in it
    // reaches at most nEventCols - 1 columns further.
    return std::max(nStart + 1, nLimit - (nEventCols - 1));
}

CPrintLayout CPrintLayout::Make(const CZelCode& code, const CViewGeometry& g,
                                const CPrintPageSize& page) {
    CPrintLayout layout;
    layout.m_nColWidth = std::max(g.nColWidth, 1);
    layout.m_nLabelWidth = 3 * g.nColWidth + 2;
    layout.m_nHeaderHeight = page.nHeaderHeight;
    layout.m_nFirstHeaderHeight = std::max(page.nFirstHeaderHeight, page.nHeaderHeight);
    const int nRowHeight = std::max(g.RowHeight(), 1);
    layout.m_nGap = nRowHeight / 2;

    // Rows: all 19 where they fit below the first page's header, else bands of equal size.
    const int nRowsFit =
        std::clamp((page.nHeight - layout.m_nFirstHeaderHeight) / nRowHeight, 1, TRACK_COUNT);
    // Both divisions round up. If 8 rows fit, 19 tracks need 3 bands of 7 tracks, and the last
    // band holds the remaining 5.
    layout.m_nBandCount = (TRACK_COUNT + nRowsFit - 1) / nRowsFit;
    layout.m_nTracksPerBand = (TRACK_COUNT + layout.m_nBandCount - 1) / layout.m_nBandCount;
    layout.m_nStripHeight = layout.m_nTracksPerBand * nRowHeight;

    // Columns.
    const int nTotalCols = WidestTrack(code);
    const int nMaxCols = std::max((page.nWidth - layout.m_nLabelWidth) / layout.m_nColWidth,
                                  std::max(g.nEventCols, 1));
    const std::vector<std::uint8_t> cuts = ColumnCuts(code);
    int nStart = 0;
    // The body runs once even for a song without columns, giving it one empty run and so at least
    // one page.
    do {
        const int nEnd = RunEnd(cuts, nStart, nMaxCols, nTotalCols, g.nEventCols);
        layout.m_runs.emplace_back(nStart, nEnd);
        nStart = nEnd;
    } while (nStart < nTotalCols);

    // Strips per page: as many as fit, at least one.
    const auto stripsBelow = [&layout, &page](int nHeader) {
        // The extra gap is there because the last strip needs none after it. With a room of 900,
        // strips of 280 and gaps of 20, 920 / 300 gives 3 strips, which take 880.
        const int nRoom = page.nHeight - nHeader + layout.m_nGap;
        return std::max(nRoom / (layout.m_nStripHeight + layout.m_nGap), 1);
    };
    layout.m_nFirstPageStrips = stripsBelow(layout.m_nFirstHeaderHeight);
    layout.m_nStripsPerPage = stripsBelow(layout.m_nHeaderHeight);
    const int nStrips = static_cast<int>(layout.m_runs.size()) * layout.m_nBandCount;
    for (int i = 0; i < nStrips;) {
        // Collects the end of each page. For 7 strips, 2 on the first page and 3 on the others,
        // this gives 2, 5, 8; the lines below turn that into the starts 0, 2, 5.
        i += layout.m_pageStarts.empty() ? layout.m_nFirstPageStrips : layout.m_nStripsPerPage;
        layout.m_pageStarts.push_back(i);
    }
    // Each page begins where the one before it ended; the first at the first strip.
    layout.m_pageStarts.insert(layout.m_pageStarts.begin(), 0);
    layout.m_pageStarts.pop_back();
    return layout;
}

std::vector<CPrintStrip> CPrintLayout::Strips(int nPage) const {
    std::vector<CPrintStrip> strips;
    if (nPage < 0 || nPage >= PageCount())
        return strips;
    const int nStrips = static_cast<int>(m_runs.size()) * m_nBandCount;
    const int nFirst = m_pageStarts[static_cast<std::size_t>(nPage)];
    const int nCount = nPage == 0 ? m_nFirstPageStrips : m_nStripsPerPage;
    int nTop = nPage == 0 ? m_nFirstHeaderHeight : m_nHeaderHeight;
    for (int i = nFirst; i < nStrips && i < nFirst + nCount; ++i) {
        // With 3 bands, strip 7 is band 1 of run 2.
        const auto& [nFirstCol, nEndCol] = m_runs[static_cast<std::size_t>(i / m_nBandCount)];
        CPrintStrip strip;
        strip.nFirstCol = nFirstCol;
        strip.nEndCol = nEndCol;
        strip.nFirstTrack = (i % m_nBandCount) * m_nTracksPerBand;
        strip.nTrackCount = std::min(m_nTracksPerBand, TRACK_COUNT - strip.nFirstTrack);
        strip.nTop = nTop;
        strip.nWidth = m_nLabelWidth + (nEndCol - nFirstCol) * m_nColWidth;
        strips.push_back(strip);
        nTop += m_nStripHeight + m_nGap;
    }
    return strips;
}
