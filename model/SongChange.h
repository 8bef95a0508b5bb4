// CSongChange: what one change of a song left different, as the views need it to repaint that
// alone: per track the first grid column from which its row may differ, and where the cursor
// and the anchor stood before and after. Plain data, without Qt.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

inline constexpr int TRACK_COUNT = 19;

// Where the caret or the selection band stands: the cursor's track and column, the anchor's
// column.
struct CSongCaret {
    int m_nTrackNo = 0;
    int m_nCursorCol = 0;
    int m_nAnchor = 0;     // the anchor's column
    bool m_bBlock = false; // the band spans several tracks (a block)
    bool operator==(const CSongCaret&) const = default;
};

struct CSongChange {
    // A track whose row shows what it showed before.
    static constexpr std::int64_t UNCHANGED = std::numeric_limits<std::int64_t>::max();

    CSongChange() { m_nFromCol.fill(UNCHANGED); }

    // Per track, the first column from which its tokens may differ (UNCHANGED: none does).
    std::array<std::int64_t, TRACK_COUNT> m_nFromCol;
    CSongCaret m_before;
    CSongCaret m_after;
};
