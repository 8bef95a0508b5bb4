// Where the song grid stands in a view's client area: column and row positions, the label
// column, token boxes, the caret or selection band, hit testing and the scroll bars' ranges.
// Pure arithmetic on the document's metrics and the view's scroll position.
#pragma once

#include "model/ZelCode.h"
#include "platform/draw/DrawTypes.h"
#include "platform/draw/ScrollInfo.h"

#include <QString>
#include <array>
#include <cstdint>

class CZelEditDoc;

// A track and a grid column.
struct CGridPoint {
    int nTrackNo = 0;
    int nCol = 0;
    bool operator==(const CGridPoint&) const = default;
};

// The zoom of a view, in percent, and its steps (Ctrl++ and Ctrl+- go from one to the next).
inline constexpr int ZOOM_MIN = 50;
inline constexpr int ZOOM_MAX = 400;
inline constexpr int ZOOM_STEPS[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
// The step after (bIn) or before nPercent; a zoom between steps goes to the next one.
int NextZoom(int nPercent, bool bIn);

struct CViewGeometry {
    int nColWidth = 10;   // pixels per grid column
    int nLineHeight = 12; // one line of event text; a row is two
    int nNoteHeight = 20; // a note cell's box
    int nEventCols = 5;   // grid columns per event
    int nFirstCol = 0;    // scroll position in columns
    int nFirstTrack = 0;  // track in the top row
    // The label column stays at the left edge while the grid scrolls beside it, over the
    // columns it covers (the band stops at it, a point on it finds the first column shown).
    bool bPinLabels = false;

    static CViewGeometry Of(const CZelEditDoc& doc, int nFirstCol, int nFirstTrack);
    bool operator==(const CViewGeometry&) const = default;
    // The same grid at nPercent of its size (ZOOM_MIN to ZOOM_MAX): column width and both
    // heights scaled and rounded, at least one pixel; 100 leaves every pixel where it was.
    CViewGeometry Zoomed(int nPercent) const;

    // Left edge of grid column nCol. The label column and a one-pixel gap take the first
    // 3 columns and 2 pixels, and the whole picture shifts left with the scroll position.
    int ColumnX(int nCol) const;
    int RowTop(int nTrackNo) const;
    int RowHeight() const { return 2 * nLineHeight; }
    // The grey label column, 3 columns and one pixel wide, all 19 rows high.
    CRect LabelColumn() const;
    // Top-left corner of a track's label.
    CPoint LabelOrigin(int nTrackNo) const;
    CRect NoteBox(int nTrackNo, int nCol) const;
    CRect EventBox(int nTrackNo, int nCol) const;
    // The caret (one pixel at the cursor column) when the two columns are equal, else the
    // band from the smaller up to the larger; as high as the track's row.
    CRect BandRect(int nTrackNo, int nCursorCol, int nAnchorCol) const;
    // The track (18 for points below the grid, 0 above it) and the grid column whose cell
    // holds the point; points left of the grid give columns left of the scroll position,
    // negative over the label column.
    CGridPoint HitTest(CPoint point) const;
    // The largest column that starts at or left of x, and the smallest that starts at or right
    // of it: a paint tells from columns alone which tokens lie wholly left or right of the
    // client area.
    std::int64_t LastColumnAtOrLeftOf(int x) const;
    std::int64_t FirstColumnAtOrRightOf(int x) const;
    // The last track a paint of a client area this high visits (the partly visible row
    // included).
    int LastPaintedTrack(int nClientHeight) const;
};

// The width of the widest track (each from its track's summary).
int WidestTrack(const CZelCode& code);

// The records of both scroll bars for a client area: horizontally the wider of the window
// and the widest track plus 30 columns of room (with the default metrics), a page of the
// whole columns that fit; vertically 0 to the tracks that do not fit (at least 1), page 1.
void ComputeScrollInfo(int nWidestTrack, const CViewGeometry& g, const CRect& rcClient,
                       SCROLLINFO& siHorz, SCROLLINFO& siVert);
void ComputeScrollInfo(const CZelCode& code, const CViewGeometry& g, const CRect& rcClient,
                       SCROLLINFO& siHorz, SCROLLINFO& siVert);

// "SYS", "N01" to "N15", "R01" to "R03".
QString TrackLabel(int nTrackNo);
