// Grid geometry and scroll ranges of the song view.
#include "view/ViewGeometry.h"

#include "document/ZelEditDoc.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Scroll positions are not checked against the song, so coordinates are worked out in 64
// bits and kept far inside the int range: such boxes lie outside any window anyway, and
// adding a box's size to them cannot overflow.
int Coord(std::int64_t v) {
    constexpr std::int64_t nLimit = std::int64_t{1} << 29;
    return static_cast<int>(std::clamp(v, -nLimit, nLimit));
}

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division rounds towards zero, which for a negative a would be the ceiling: -1 / 10 is 0,
    // while the floor is -((1 + 9) / 10) = -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    // Negating both the argument and the result turns the floor into a ceiling: for 11 and 10,
    // -FloorDiv(-11, 10) = 2.
    return -FloorDiv(-a, b);
}

} // namespace

// bPinLabels keeps its default of false; a caller that pins the labels sets it on the result.
CViewGeometry CViewGeometry::Of(const CZelEditDoc& doc, int nFirst, int nTop) {
    CViewGeometry g;
    g.nColWidth = doc.m_nColWidth;
    g.nLineHeight = doc.m_nLineHeight;
    g.nNoteHeight = doc.m_nNoteHeight;
    g.nEventCols = doc.m_Code.m_nEventCols;
    g.nFirstCol = nFirst;
    g.nFirstTrack = nTop;
    return g;
}

CViewGeometry CViewGeometry::Zoomed(int nPercent) const {
    nPercent = std::clamp(nPercent, ZOOM_MIN, ZOOM_MAX);
    if (nPercent == 100)
        return *this;
    // Adding 50 rounds to the nearest pixel: at 67 percent a width of 10 becomes 720 / 100 = 7, a
    // line of 12 becomes 8. The floor of 1 matters because column width and line height are
    // divisors in the methods below.
    const auto scale = [nPercent](int n) { return std::max(1, (n * nPercent + 50) / 100); };
    CViewGeometry g = *this;
    g.nColWidth = scale(nColWidth);
    g.nLineHeight = scale(nLineHeight);
    g.nNoteHeight = scale(nNoteHeight);
    return g;
}

// Both searches compare strictly, so a zoom that is itself a step moves on: 100 goes in to 110 and
// out to 90, while 105 goes out to 100. They rely on ZOOM_STEPS being in ascending order.
int NextZoom(int nPercent, bool bIn) {
    if (bIn) {
        for (const int step : ZOOM_STEPS)
            if (step > nPercent)
                return step;
        return ZOOM_MAX;
    }
    for (auto it = std::rbegin(ZOOM_STEPS); it != std::rend(ZOOM_STEPS); ++it)
        if (*it < nPercent)
            return *it;
    return ZOOM_MIN;
}

int CViewGeometry::ColumnX(int nCol) const {
    // With the default width, column 0 starts at 32 when unscrolled. With nFirstCol 4, column 4
    // starts there and column 1 at 2.
    return Coord((std::int64_t{nCol} - nFirstCol + 3) * nColWidth + 2);
}

int CViewGeometry::RowTop(int nTrackNo) const {
    return Coord(std::int64_t{2} * nLineHeight * (std::int64_t{nTrackNo} - nFirstTrack));
}

CRect CViewGeometry::LabelColumn() const {
    // Pinning holds the labels only horizontally; the top still comes from RowTop, so they scroll
    // up and down with their tracks.
    const int left = bPinLabels ? 0 : Coord(-std::int64_t{nFirstCol} * nColWidth);
    const int top = RowTop(0);
    return CRect(left, top, left + 3 * nColWidth + 1, top + TRACK_COUNT * RowHeight());
}

CPoint CViewGeometry::LabelOrigin(int nTrackNo) const {
    return CPoint(bPinLabels ? 0 : Coord(-std::int64_t{nFirstCol} * nColWidth), RowTop(nTrackNo));
}

CRect CViewGeometry::NoteBox(int nTrackNo, int nCol) const {
    const int x = ColumnX(nCol);
    const int y = RowTop(nTrackNo);
    return CRect(x, y, x + nColWidth, y + nNoteHeight);
}

CRect CViewGeometry::EventBox(int nTrackNo, int nCol) const {
    const int x = ColumnX(nCol);
    const int y = RowTop(nTrackNo);
    return CRect(x, y, x + nEventCols * nColWidth, y + RowHeight());
}

CRect CViewGeometry::BandRect(int nTrackNo, int nCursorCol, int nAnchorCol) const {
    const int top = RowTop(nTrackNo);
    const int bottom = top + RowHeight();
    // Pinned labels hide what lies under them: the caret or band there too.
    const int nGridLeft = bPinLabels ? 3 * nColWidth + 2 : INT32_MIN;
    if (nCursorCol == nAnchorCol) {
        const int x = ColumnX(nCursorCol);
        // A caret under pinned labels becomes a rectangle of zero width, not one moved to the
        // grid's edge, where it would mark the wrong column.
        return x < nGridLeft ? CRect(x, top, x, bottom) : CRect(x, top, x + 1, bottom);
    }
    const int right = ColumnX(std::max(nCursorCol, nAnchorCol));
    // The outer min keeps a band that lies wholly under pinned labels empty instead of inverted.
    // With nFirstCol 10 and width 10, columns 5 to 8 give right = 12 and a left edge raised to 32,
    // then cut back to 12; columns 5 to 12 give 32 to 52.
    return CRect(std::min(std::max(ColumnX(std::min(nCursorCol, nAnchorCol)), nGridLeft), right),
                 top, right, bottom);
}

CGridPoint CViewGeometry::HitTest(CPoint point) const {
    CGridPoint hit;
    const std::int64_t track = point.y / RowHeight() + std::int64_t{nFirstTrack};
    hit.nTrackNo = static_cast<int>(std::clamp<std::int64_t>(track, 0, TRACK_COUNT - 1));
    // Floor division: a point left of a cell belongs to the column before it.
    const std::int64_t q =
        FloorDiv(std::int64_t{bPinLabels ? std::max(point.x, 3 * nColWidth + 2) : point.x} -
                     3 * nColWidth - 2,
                 nColWidth);
    // With the default width, x = 32 gives q = 0, the first column shown, and x = 31 gives q = -1,
    // the one before. Pinned labels raise x to 32 first, so q is never negative there. The sum
    // stays in 64 bits until it is clamped.
    hit.nCol = static_cast<int>(std::clamp<std::int64_t>(q + nFirstCol, INT32_MIN, INT32_MAX));
    return hit;
}

// This and the next method solve ColumnX for the column, without its limit on coordinates.
// Unscrolled at width 10, x = 45 lies between column 1 at 42 and column 2 at 52, so they answer 1
// and 2; at x = 42 both answer 1.
std::int64_t CViewGeometry::LastColumnAtOrLeftOf(int x) const {
    return std::int64_t{nFirstCol} - 3 + FloorDiv(std::int64_t{x} - 2, nColWidth);
}

std::int64_t CViewGeometry::FirstColumnAtOrRightOf(int x) const {
    return std::int64_t{nFirstCol} - 3 + CeilDiv(std::int64_t{x} - 2, nColWidth);
}

int CViewGeometry::LastPaintedTrack(int nClientHeight) const {
    // A height of 100 with lines of 12 gives 100 / 12 / 2 = 4: four whole rows and the partly
    // visible fifth. The result is not capped at TRACK_COUNT - 1.
    const std::int64_t last = std::int64_t{nFirstTrack} + nClientHeight / nLineHeight / 2;
    return static_cast<int>(std::min<std::int64_t>(last, INT32_MAX));
}

int WidestTrack(const CZelCode& code) {
    int nWidest = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        nWidest = std::max(nWidest, code.WidthOfTrack(t));
    return nWidest;
}

void ComputeScrollInfo(const CZelCode& code, const CViewGeometry& g, const CRect& rcClient,
                       SCROLLINFO& siHorz, SCROLLINFO& siVert) {
    ComputeScrollInfo(WidestTrack(code), g, rcClient, siHorz, siVert);
}

void ComputeScrollInfo(int nWidestTrack, const CViewGeometry& g, const CRect& rcClient,
                       SCROLLINFO& siHorz, SCROLLINFO& siVert) {
    const int n = std::max(rcClient.Width() / g.nColWidth, nWidestTrack);
    siHorz.fMask = SIF_ALL;
    siHorz.nMin = 0;
    // The room after the widest track is 2 / W + 3 W columns: 30 with the default width.
    siHorz.nMax = n + 2 / g.nColWidth + 3 * g.nColWidth;
    siHorz.nPage = rcClient.Width() / g.nColWidth;
    siHorz.nPos = g.nFirstCol;
    siHorz.nTrackPos = 0;

    const int nRows = rcClient.Height() / g.nLineHeight / 2;
    siVert.fMask = SIF_ALL;
    siVert.nMin = 0;
    // With 10 whole rows visible the maximum is 19 - 10 = 9, which puts tracks 9 to 18 in the
    // window. It stays at 1 even when every track fits.
    siVert.nMax = std::max(TRACK_COUNT - nRows, 1);
    siVert.nPage = 1;
    siVert.nPos = g.nFirstTrack;
    siVert.nTrackPos = 0;
}

QString TrackLabel(int nTrackNo) {
    if (nTrackNo == 0)
        return QStringLiteral("SYS");
    if (nTrackNo <= 15)
        return QStringLiteral("N%1").arg(nTrackNo, 2, 10, QLatin1Char('0'));
    // Track 16 becomes R01. There is no range check: any number above 15 takes this form.
    return QStringLiteral("R%1").arg(nTrackNo - 15, 2, 10, QLatin1Char('0'));
}
