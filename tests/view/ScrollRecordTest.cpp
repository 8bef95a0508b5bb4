// The rules a scroll bar applies to the record it is given.
#include "platform/draw/ScrollInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollRecord, KeepsThePageAndPositionWithinTheRange) {
    struct {
        SCROLLINFO given;
        int min, max, page, pos, maxPos;
    } cases[] = {
        {{SIF_ALL, 0, 70, 40, 0, 0}, 0, 70, 40, 0, 31},
        {{SIF_ALL, 0, 70, 40, 50, 0}, 0, 70, 40, 31, 31}, // the thumb stops at max - page + 1
        {{SIF_ALL, 0, 70, 40, -5, 0}, 0, 70, 40, 0, 31},
        {{SIF_ALL, 0, 1, 1, 3, 0}, 0, 1, 1, 1, 1},
        {{SIF_ALL, 0, 10, 0, 10, 0}, 0, 10, 0, 10, 10}, // no page: the whole range
        {{SIF_ALL, 0, 10, 50, 4, 0}, 0, 10, 11, 0, 0},  // page at most the range's size
        {{SIF_ALL, 5, 2, 1, 4, 0}, 0, 0, 1, 0, 0},      // minimum above maximum: 0..0
        {{SIF_ALL, -10, 10, -3, -20, 0}, -10, 10, 0, -10, 10},
    };
    for (const auto& c : cases) {
        CScrollRecord r;
        r.Set(c.given);
        const SCROLLINFO si = r.Get();
        EXPECT_EQ(si, (SCROLLINFO{SIF_ALL, c.min, c.max, c.page, c.pos, 0}))
            << c.given.nMin << ".." << c.given.nMax << " page " << c.given.nPage << " pos "
            << c.given.nPos;
        EXPECT_EQ(r.MaxPos(), c.maxPos);
    }
}

TEST(ScrollRecord, TakesOnlyTheMaskedFieldsAndNeverTheThumbPosition) {
    CScrollRecord r;
    r.Set({SIF_ALL, 0, 100, 10, 50, 0});
    r.SetTrackPos(42);
    r.Set({SIF_POS, 7, 8, 9, 60, 99});
    EXPECT_EQ(r.Get(), (SCROLLINFO{SIF_ALL, 0, 100, 10, 60, 42}));
    // A smaller range pulls the position in; a page change alone does too.
    r.Set({SIF_RANGE, 0, 40, 0, 0, 0});
    EXPECT_EQ(r.Get().nPos, 31);
    r.Set({SIF_PAGE, 0, 0, 30, 0, 0});
    EXPECT_EQ(r.Get().nPos, 11);
}

} // namespace
