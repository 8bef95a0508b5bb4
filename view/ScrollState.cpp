// The scroll position of the song view and its bars' records: scroll codes, the wheel, and
// the records worked out from the song.
#include "view/ScrollState.h"

#include "platform/VirtualKeys.h"
#include "view/ViewGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// The new position of a horizontal bar for a scroll code. Line and page steps stop at the
// range's ends; the thumb codes take the thumb position as it comes.
int HorzPosition(const SCROLLINFO& si, int nSBCode, int nPos) {
    switch (nSBCode) {
    case SB_LINEUP:
        return si.nPos > si.nMin ? si.nPos - 1 : si.nPos;
    case SB_LINEDOWN:
        return si.nPos < si.nMax ? si.nPos + 1 : si.nPos;
    case SB_PAGEUP:
        if (si.nPos <= si.nMin)
            return si.nPos;
        return static_cast<int>(std::max<std::int64_t>(std::int64_t{si.nPos} - si.nPage, si.nMin));
    case SB_PAGEDOWN:
        if (si.nPos >= si.nMax)
            return si.nPos;
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{si.nPos} + si.nPage, si.nMax));
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return nPos;
    case SB_TOP:
        return si.nMin;
    case SB_BOTTOM:
        return si.nMax;
    default:
        return si.nPos;
    }
}

// The vertical bar moves one track for a page as for a line.
int VertPosition(const SCROLLINFO& si, int nSBCode, int nPos) {
    switch (nSBCode) {
    case SB_PAGEUP:
        return HorzPosition(si, SB_LINEUP, nPos);
    case SB_PAGEDOWN:
        return HorzPosition(si, SB_LINEDOWN, nPos);
    default:
        return HorzPosition(si, nSBCode, nPos);
    }
}

} // namespace

void CScrollState::ScrollTo(int nBar, int nPos) {
    (nBar == SB_VERT ? m_nFirstTrack : m_nFirstCol) = nPos;
    SCROLLINFO si = m_bars.GetViewScrollInfo(nBar);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    m_bars.SetViewScrollInfo(nBar, si);
}

void CScrollState::Scroll(int nBar, int nSBCode, int nPos) {
    const SCROLLINFO si = m_bars.GetViewScrollInfo(nBar);
    ScrollTo(nBar,
             nBar == SB_VERT ? VertPosition(si, nSBCode, nPos) : HorzPosition(si, nSBCode, nPos));
}

void CScrollState::Wheel(unsigned nFlags, short zDelta) {
    const SCROLLINFO si = m_bars.GetViewScrollInfo(SB_HORZ);
    std::int64_t d = zDelta;
    // With the right button alone held a notch scrolls a page.
    if (nFlags == MK_RBUTTON)
        d *= si.nPage;
    // Each turn on its own: a part of a notch scrolls nothing and is not kept for the next.
    const std::int64_t nNew = std::int64_t{si.nPos} + d / -120;
    ScrollTo(SB_HORZ, static_cast<int>(
                          std::max<std::int64_t>(std::min<std::int64_t>(nNew, si.nMax), si.nMin)));
}

void CScrollState::UpdateBars(const CZelCode& code, const CViewGeometry& g, const CRect& rcClient) {
    SCROLLINFO siHorz;
    SCROLLINFO siVert;
    ComputeScrollInfo(code, g, rcClient, siHorz, siVert);
    m_bars.SetViewScrollInfo(SB_HORZ, siHorz);
    m_bars.SetViewScrollInfo(SB_VERT, siVert);
}
