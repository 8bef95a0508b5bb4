// The scroll record of a scroll bar (minimum, maximum, page, position, thumb position) and
// the rules a bar applies when it is given one. Plain arithmetic, no window needed.
#pragma once

// Which fields of a SCROLLINFO are meant.
inline constexpr unsigned SIF_RANGE = 0x01;
inline constexpr unsigned SIF_PAGE = 0x02;
inline constexpr unsigned SIF_POS = 0x04;
inline constexpr unsigned SIF_DISABLENOSCROLL = 0x08;
inline constexpr unsigned SIF_TRACKPOS = 0x10;
inline constexpr unsigned SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// The two bars of a window.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

// Scroll-bar codes of a scroll message.
inline constexpr int SB_LINEUP = 0; // line left on a horizontal bar
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6; // left end
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

struct SCROLLINFO {
    unsigned fMask = SIF_ALL;
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    int nTrackPos = 0; // where the thumb is while it is dragged; only read, never set

    bool operator==(const SCROLLINFO&) const = default;
};

// What a bar holds. The range may be larger than the thumb can travel: with a page of p the
// thumb stops at nMax - p + 1, and the bar keeps its position within that.
class CScrollRecord {
public:
    // Takes the fields fMask names and applies the bar's rules: a range whose minimum lies
    // above its maximum becomes 0..0; the page is at most the range's size (and not
    // negative); the position stays between the minimum and MaxPos(). The thumb position
    // cannot be set this way.
    void Set(const SCROLLINFO& si);
    // All fields, fMask SIF_ALL.
    SCROLLINFO Get() const;
    // The highest position the thumb can take.
    int MaxPos() const;
    // The thumb position reported while the user drags it.
    void SetTrackPos(int nTrackPos) { m_si.nTrackPos = nTrackPos; }

private:
    SCROLLINFO m_si;
};
