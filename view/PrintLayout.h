// The pages of a printed song: the whole song cut into strips (the label column, a band of
// track rows and a run of columns), stacked down each page under a header. Works in the
// view's own pixels (the document's metrics); the printing side scales them onto the paper.
// A run holds the tokens that start in it, so an event is never cut, and a run ends where
// every track has a token boundary, at a page-begin event where one lies near the end.
#pragma once

#include "view/ViewGeometry.h"

#include <cstdint>
#include <vector>

class CZelCode;

// One strip of a page: the tokens of tracks [nFirstTrack, nFirstTrack + nTrackCount) that
// start at columns [nFirstCol, nEndCol), drawn with the label column at x = 0 and its top at
// nTop; nWidth is the strip's width, label column included.
struct CPrintStrip {
    int nFirstCol = 0;
    int nEndCol = 0;
    int nFirstTrack = 0;
    int nTrackCount = 0;
    int nTop = 0;
    int nWidth = 0;
    bool operator==(const CPrintStrip&) const = default;
};

struct CPrintPageSize {
    int nWidth = 0; // the printable area, in view pixels
    int nHeight = 0;
    int nHeaderHeight = 0;      // above the strips on every page
    int nFirstHeaderHeight = 0; // on the first page (it also shows the song's information)
};

class CPrintLayout {
public:
    // Lays out the whole song. A page too small for one row or one event still gets one of
    // each (they spill over its edge).
    static CPrintLayout Make(const CZelCode& code, const CViewGeometry& g,
                             const CPrintPageSize& page);

    int PageCount() const { return static_cast<int>(m_pageStarts.size()); }
    // The strips of page nPage (0-based), top to bottom.
    std::vector<CPrintStrip> Strips(int nPage) const;
    // Every run of columns, in order: [start, end) of each.
    const std::vector<std::pair<int, int>>& Runs() const { return m_runs; }
    int TracksPerBand() const { return m_nTracksPerBand; }

private:
    std::vector<std::pair<int, int>> m_runs;
    int m_nTracksPerBand = TRACK_COUNT;
    int m_nBandCount = 1;
    int m_nStripHeight = 0;
    int m_nGap = 0;
    int m_nStripsPerPage = 1; // below the smaller header of the later pages
    int m_nFirstPageStrips = 1;
    int m_nHeaderHeight = 0;
    int m_nFirstHeaderHeight = 0;
    int m_nLabelWidth = 0;
    int m_nColWidth = 0;
    std::vector<int> m_pageStarts; // index of each page's first strip
};

// Where the columns of a song may be cut: for each column 0 to the widest track's width, bit
// kCutBlocked when some event spans it (starts left of it and ends right of it) and bit
// kPageBeginsHere when a page-begin event starts there in some track.
inline constexpr std::uint8_t kCutBlocked = 1;
inline constexpr std::uint8_t kPageBeginsHere = 2;
std::vector<std::uint8_t> ColumnCuts(const CZelCode& code);

// The end of the run that starts at nStart, for runs at most nMaxCols wide and a song
// nTotalCols wide: the song's end when it is near; else the latest column that no event
// spans, a page-begin event's column where one lies in the run's second half; where every
// column is spanned, a cut that leaves room for the event across it.
int RunEnd(const std::vector<std::uint8_t>& cuts, int nStart, int nMaxCols, int nTotalCols,
           int nEventCols);
