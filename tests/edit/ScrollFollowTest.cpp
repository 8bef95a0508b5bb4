// The scroll position and the bars agree after every edit that scrolls, before any paint: the
// editing core changes the position only through the view's scroll state, which gives the bar
// each new position at once.
#include "edit/SongEditor.h"
#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceIds.h"
#include "tests/edit/EditHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ScrollFollow, TheBarsHoldTheNewPositionBeforeAnyPaint) {
    struct {
        const char* what;
        int startCol, startTrack;
        std::function<void(CSongEditor&)> act;
        int firstCol, firstTrack;
    } cases[] = {
        {"a note typed at the right edge", 0, 0, [](CSongEditor& e) { e.OnChar('c'); }, 20, 0},
        {"an arrow past the right edge", 0, 0, [](CSongEditor& e) { e.OnKeyDown(VK_RIGHT); }, 20,
         0},
        {"an arrow below the last row shown", 0, 0,
         [](CSongEditor& e) {
             for (int i = 0; i < 8; ++i)
                 e.OnKeyDown(VK_DOWN);
         },
         0, 4},
        {"an arrow left of the first column shown", 45, 0,
         [](CSongEditor& e) { e.OnKeyDown(VK_LEFT); }, 25, 0},
        {"a page left, from the position the bar holds (41, its last)", 45, 0,
         [](CSongEditor& e) { e.OnCommand(ID_MOVE_PAGE_LEFT); }, 1, 0},
    };
    for (const auto& c : cases) {
        CZelEditDoc doc;
        // Track 0: 50 notes; the cursor on the 40th, the right edge of a 400-pixel window
        // (columns of 10 pixels, 32 of them the label column's).
        SetSong(doc.m_Code, {QString(40, u'a') + u'|' + QString(10, u'b')});
        doc.m_nAnchorCol = doc.m_Code.ColumnOf();
        CEditHost host(&doc, 400, 120); // 5 rows of 24 pixels
        host.ScrollState().ScrollTo(SB_HORZ, c.startCol);
        host.ScrollState().ScrollTo(SB_VERT, c.startTrack);
        host.Paint();
        CMemoryClipboard clipboard;
        CSongEditor editing(host, &clipboard);
        c.act(editing);
        EXPECT_EQ(host.ScrollState().FirstCol(), c.firstCol) << c.what;
        EXPECT_EQ(host.ScrollState().FirstTrack(), c.firstTrack) << c.what;
        EXPECT_EQ(host.GetViewScrollInfo(SB_HORZ).nPos, c.firstCol) << c.what;
        EXPECT_EQ(host.GetViewScrollInfo(SB_VERT).nPos, c.firstTrack) << c.what;
    }
}

} // namespace
