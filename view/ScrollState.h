// CScrollState: where the song view is scrolled to (its first column and first track) and the
// records of its two scroll bars, kept in step. The position changes only through the methods
// here, and every change goes to its bar at once, so that nothing reads a position its bar
// does not show. The bars themselves (a window's, or plain records) belong to CScrollBars.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "platform/draw/ScrollInfo.h"

struct CViewGeometry;
class CZelCode;

// What holds the two bars' records: a window's scroll bars, or records of a view without one.
class CScrollBars {
public:
    // The bar's record as the bar holds it (SB_HORZ or SB_VERT).
    virtual SCROLLINFO GetViewScrollInfo(int nBar) const = 0;
    // Gives the bar the fields si.fMask names; the bar applies its rules (CScrollRecord).
    virtual void SetViewScrollInfo(int nBar, const SCROLLINFO& si) = 0;

protected:
    ~CScrollBars() = default;
};

class CScrollState {
public:
    explicit CScrollState(CScrollBars& bars) : m_bars(bars) {}
    CScrollState(const CScrollState&) = delete;
    CScrollState& operator=(const CScrollState&) = delete;

    int FirstCol() const { return m_nFirstCol; }
    int FirstTrack() const { return m_nFirstTrack; }
    // The bar's record (SB_HORZ or SB_VERT).
    SCROLLINFO Record(int nBar) const { return m_bars.GetViewScrollInfo(nBar); }

    // Moves to nPos as it is (SB_HORZ: the first column, SB_VERT: the first track) and gives
    // the bar the position, which it keeps within its range.
    void ScrollTo(int nBar, int nPos);
    // A scroll code SB_LINEUP .. SB_ENDSCROLL on a bar, from the position its record holds;
    // nPos is the thumb position of SB_THUMBPOSITION and SB_THUMBTRACK. The vertical bar
    // moves one track for a page as for a line.
    void Scroll(int nBar, int nSBCode, int nPos);
    // A turn of the wheel, which scrolls sideways: nFlags the MK_ buttons and keys held,
    // zDelta 120 a notch, positive away from the user.
    void Wheel(unsigned nFlags, short zDelta);
    // Sets both bars' whole records from the song, the geometry of this position and the
    // client area.
    void UpdateBars(const CZelCode& code, const CViewGeometry& g, const CRect& rcClient);

private:
    CScrollBars& m_bars;
    int m_nFirstCol = 0;
    int m_nFirstTrack = 0;
};
