// The editing operations of the song body: cursor motion, DeleteColumns, SelectPage and the
// selection text, as tables of cases, and against literal walks of plain token lists on random
// tracks (the song then aligned whole, as the reader aligns it).
#include "model/ZelCode.h"

#include "tests/edit/EditHost.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One track (track 1, between two others) before and after an operation, u"|"_s the cursor.
struct OpCase {
    QString before;
    int lo;
    int hi;
    QString after;
};

// The song is tracks 0 to 2; the cursor's track is the middle one.
QStringList Around(const QString& track) {
    return {u"x"_s, track, u"y"_s};
}

void CheckOp(const OpCase& c, const std::function<void(CZelCode&, const OpCase&)>& op) {
    CZelCode code;
    SetSong(code, Around(c.before));
    op(code, c);
    EXPECT_EQ(SongWithCursor(code), Around(c.after))
        << c.before.toStdString() << " lo " << c.lo << " hi " << c.hi;
}

TEST(CodeEdit, DeleteColumns) {
    const OpCase cases[] = {
        // lo = hi: the token at the cursor, the cursor on the next one.
        {u"ab|cd"_s, 2, 2, u"ab|d"_s},
        {u"abc|"_s, 3, 3, u"abc|"_s},
        {u"|"_s, 0, 0, u"|"_s},
        {u"a|[%1:x]b"_s, 1, 1, u"a|b"_s},
        // A run of columns: every token overlapping it goes.
        {u"|abcd"_s, 0, 3, u"|d"_s},
        {u"abc|d"_s, 0, 3, u"|d"_s},
        {u"a|b[%1]c"_s, 1, 3, u"a|c"_s}, // the event at 2..6 is cut at its start: it goes whole
        {u"ab[%1]c|"_s, 4, 8, u"ab|"_s}, // cut in its middle, then the note at 7
        {u"a[%1]|b"_s, 1, 6, u"a|b"_s},
        {u"ab|c"_s, 2, 9, u"ab|"_s},  // the run reaches past the end
        {u"abc|"_s, 3, 9, u"abc|"_s}, // nothing lies in it
        // The cursor one token before lo (Backspace moved it) rides to the token after.
        {u"a|bcd"_s, 2, 3, u"ab|d"_s},
        // A cursor beyond the run stays.
        {u"abcd|e"_s, 0, 2, u"cd|e"_s},
        {u"abc[%8]|d"_s, 1, 2, u"ac[%8]|d"_s},
    };
    for (const OpCase& c : cases)
        CheckOp(c, [](CZelCode& code, const OpCase& k) { code.DeleteColumns(k.lo, k.hi); });
}

TEST(CodeEdit, SelectionTextTakesWhatDeleteColumnsDeletes) {
    struct {
        QString track;
        int lo;
        int hi;
        QString text;
    } cases[] = {
        {u"|abc"_s, 0, 3, u"abc"_s},
        {u"ab[%3:40]|c"_s, 0, 7, u"ab[%3:40]"_s},
        {u"ab[%3:40]|c"_s, 3, 4, u"[%3:40]"_s},
        {u"ab[%3:40]|c"_s, 1, 3, u"b[%3:40]"_s},
        {u"ab|"_s, 2, 5, u""_s},
        {u"|"_s, 0, 4, u""_s},
        {u"[$7:100][#0:a:b]|"_s, 4, 6, u"[$7:100][#0:a:b]"_s},
    };
    for (const auto& c : cases) {
        CZelCode code;
        SetSong(code, Around(c.track));
        EXPECT_EQ(code.SelectionText(c.lo, c.hi), c.text)
            << c.track.toStdString() << " " << c.lo << ".." << c.hi;
    }
    // A Null stands in a song only opposite an event of another track that is not Null.
    CZelCode code;
    SetSong(code, {u"[%1]y"_s, u"[]x[%8]|"_s});
    EXPECT_EQ(code.SelectionText(0, 11), u"[]x[%8]"_s);
}

TEST(CodeEdit, SelectPage) {
    struct {
        QString before;
        int anchor; // the column SelectPage gives
        QString after;
    } cases[] = {
        {u"ab[%8]c|de[%9]f"_s, 7, u"ab[%8]cde|[%9]f"_s},
        {u"ab|[%8]cd[%9]"_s, 7, u"ab[%8]cd|[%9]"_s},                // on the PageBegin
        {u"a[%8]bc|[%9]d"_s, 6, u"a[%8]bc|[%9]d"_s},                // on the PageEnd
        {u"ab|c[%9]"_s, 2, u"abc|[%9]"_s},                          // no PageBegin before
        {u"a[%8]b|c"_s, 6, u"a[%8]b|c"_s},                          // no PageEnd after
        {u"a|[%8]bc"_s, 6, u"a|[%8]bc"_s},                          // on a PageBegin, no PageEnd
        {u"[%8]ab|"_s, 7, u"[%8]ab|"_s},                            // at the end: nothing
        {u"[%8]a[%8]b|[%9]c[%9]"_s, 11, u"[%8]a[%8]b|[%9]c[%9]"_s}, // the nearest markers
        {u"[$8]a|b[#9][%9:x]"_s, 6, u"[$8]ab[#9]|[%9:x]"_s},        // other types are no markers
        {u"|"_s, 0, u"|"_s},
    };
    for (const auto& c : cases) {
        CZelCode code;
        SetSong(code, Around(c.before));
        EXPECT_EQ(code.SelectPage(), c.anchor) << c.before.toStdString();
        // The other tracks take fillers where the track opens with events.
        EXPECT_EQ(TrackWithCursor(code, 1), c.after) << c.before.toStdString();
    }
}

TEST(CodeEdit, CursorMotion) {
    struct {
        QStringList before;
        void (CZelCode::*move)();
        QStringList after;
    } cases[] = {
        {{u"|"_s}, &CZelCode::MoveCursorLeft, {u"|"_s}},
        {{u"ab|"_s}, &CZelCode::MoveCursorLeft, {u"a|b"_s}},
        {{u"|ab"_s}, &CZelCode::MoveCursorLeft, {u"|ab"_s}},
        {{u"a[%1]|b"_s}, &CZelCode::MoveCursorLeft, {u"a|[%1]b"_s}},
        {{u"|"_s}, &CZelCode::MoveCursorRight, {u"|"_s}},
        {{u"a|b"_s}, &CZelCode::MoveCursorRight, {u"ab|"_s}},
        {{u"ab|"_s}, &CZelCode::MoveCursorRight, {u"ab|"_s}},
        {{u"|a"_s, u"b"_s}, &CZelCode::MoveCursorUp, {u"|a"_s, u"b"_s}},
        // Down from column 7 into a track 4 columns wide: its end; up again: the token at 4.
        {{u"abcdefg|h"_s, u"abcd"_s}, &CZelCode::MoveCursorDown, {u"abcdefgh"_s, u"abcd|"_s}},
        {{u"abcdefgh"_s, u"abcd|"_s}, &CZelCode::MoveCursorUp, {u"abcd|efgh"_s, u"abcd"_s}},
        // Into an event's slot: the event.
        {{u"a|[]bcd"_s, u"a[%1]b"_s}, &CZelCode::MoveCursorDown, {u"a[]bcd"_s, u"a|[%1]b"_s}},
        {{u"abc|d"_s, u""_s}, &CZelCode::MoveCursorDown, {u"abcd"_s, u"|"_s}},
    };
    for (const auto& c : cases) {
        CZelCode code;
        SetSong(code, c.before);
        (code.*c.move)();
        EXPECT_EQ(SongWithCursor(code), c.after) << c.before.join(u',').toStdString();
    }
    // The last track: down does nothing.
    CZelCode code;
    QStringList last(TRACK_COUNT);
    last.back() = u"ab|"_s;
    SetSong(code, last);
    code.MoveCursorDown();
    EXPECT_EQ(code.m_Cursor.m_nTrackNo, TRACK_COUNT - 1);
    EXPECT_TRUE(code.CursorAtEnd());
}

// Literal versions on a plain list of tokens with a cursor index (its size: the end), one
// token at a time.
struct RefTrack {
    std::vector<CZelObj> tokens;
    std::size_t nCursor = 0;
};

int WidthOf(const CZelObj& obj) {
    return obj.IsNote() ? 1 : 5;
}

int RefColumnOf(const RefTrack& track, std::size_t nIndex) {
    int col = 0;
    for (std::size_t i = 0; i < nIndex && i < track.tokens.size(); ++i)
        col += WidthOf(track.tokens[i]);
    return col;
}

std::size_t RefPositionAt(const RefTrack& track, int c) {
    int s = 0;
    for (std::size_t i = 0; i < track.tokens.size(); ++i) {
        if (s + WidthOf(track.tokens[i]) > c)
            return i;
        s += WidthOf(track.tokens[i]);
    }
    return track.tokens.size();
}

void RefDeleteColumns(RefTrack& track, int lo, int hi) {
    if (lo == hi) {
        if (track.nCursor < track.tokens.size())
            track.tokens.erase(track.tokens.begin() + static_cast<std::ptrdiff_t>(track.nCursor));
        return;
    }
    int e = 0;
    std::vector<bool> removed(track.tokens.size());
    for (std::size_t i = 0; i < track.tokens.size(); ++i) {
        e += WidthOf(track.tokens[i]);
        if (i == track.nCursor)
            track.nCursor = i + 1; // rides along to the token after
        if (e > lo)
            removed[i] = true;
        if (e >= hi)
            break;
    }
    std::vector<CZelObj> kept;
    std::size_t nCursor = 0;
    for (std::size_t i = 0; i < track.tokens.size(); ++i) {
        if (removed[i])
            continue;
        if (i < track.nCursor)
            ++nCursor;
        kept.push_back(track.tokens[i]);
    }
    track.tokens = std::move(kept);
    track.nCursor = nCursor;
}

QString RefSelectionText(const RefTrack& track, int lo, int hi) {
    QString text;
    int e = 0;
    for (const CZelObj& obj : track.tokens) {
        e += WidthOf(obj);
        if (e > lo)
            text += obj.FormatToken();
        if (e >= hi)
            break;
    }
    return text;
}

int RefSelectPage(RefTrack& track) {
    int start = RefColumnOf(track, track.nCursor);
    if (track.nCursor >= track.tokens.size())
        return start;
    for (std::size_t i = track.nCursor + 1; i-- > 0;)
        if (track.tokens[i].m_nType == TYPE_KERNEL && track.tokens[i].m_nIndex == 8) {
            start = RefColumnOf(track, i) + 5;
            break;
        }
    for (std::size_t i = track.nCursor; i < track.tokens.size(); ++i)
        if (track.tokens[i].m_nType == TYPE_KERNEL && track.tokens[i].m_nIndex == 9) {
            track.nCursor = i;
            break;
        }
    return start;
}

QString RandomTrack(QRandomGenerator& rng, int nLength) {
    static const QString kTokens[] = {u"a"_s,    u"b"_s,    u"-"_s,      u"[]"_s,
                                      u"[%8]"_s, u"[%9]"_s, u"[%1:x]"_s, u"[$8]"_s};
    QString text;
    for (int i = 0; i < nLength; ++i)
        text += kTokens[rng.bounded(8)];
    return text;
}

QString TextOf(const std::vector<CZelObj>& tokens) {
    QString text;
    for (const CZelObj& obj : tokens)
        text += obj.FormatToken();
    return text;
}

// The song the reader makes of the three tracks, track 1 edited as a list, with the cursor
// where the list has it.
QStringList RefSong(const QString& strTrack0, const RefTrack& track, const QString& strTrack2) {
    CZelCode code;
    const std::size_t nCursor = std::min(track.nCursor, track.tokens.size());
    const std::vector<CZelObj> head(track.tokens.begin(),
                                    track.tokens.begin() + static_cast<std::ptrdiff_t>(nCursor));
    const std::vector<CZelObj> tail(track.tokens.begin() + static_cast<std::ptrdiff_t>(nCursor),
                                    track.tokens.end());
    SetSong(code, {strTrack0, TextOf(head) + u'|' + TextOf(tail), strTrack2});
    return SongWithCursor(code);
}

TEST(CodeEdit, SameAsListWalksOnRandomTracks) {
    QRandomGenerator rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        const QString track = RandomTrack(rng, rng.bounded(0, 40));
        const int nCursor = rng.bounded(0, 41);
        CZelCode fast;
        SetSong(fast, {u"a"_s, track, u"b"_s});
        fast.m_Cursor = TrackPos{
            std::min<std::size_t>(static_cast<std::size_t>(nCursor), fast.TrackLength(1)), 1};
        RefTrack ref{fast.Tokens(1), fast.m_Cursor.m_nIndex};
        const QString strTrack0 = TrackText(fast, 0);
        const QString strTrack2 = TrackText(fast, 2);
        const int nWidth = RefColumnOf(ref, ref.tokens.size());
        const int a = rng.bounded(-2, nWidth + 8);
        const int b = rng.bounded(0, nWidth + 8);
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        const std::string what = TrackWithCursor(fast, 1).toStdString() + " lo " +
                                 std::to_string(lo) + " hi " + std::to_string(hi);

        ASSERT_EQ(fast.SelectionText(lo, hi), RefSelectionText(ref, lo, hi)) << what;
        TrackPos pFast{0, 1};
        fast.PositionAt(pFast, a);
        ASSERT_EQ(pFast.m_nIndex, RefPositionAt(ref, a)) << what;
        ASSERT_EQ(fast.ColumnOf(pFast), RefColumnOf(ref, pFast.m_nIndex)) << what;
        const int nOp = rng.bounded(3);
        if (nOp == 0) {
            ASSERT_EQ(fast.SelectPage(), RefSelectPage(ref)) << what;
        } else if (nOp == 1) {
            // A paste: one splice into the song; the reference token by token.
            const QString pasted = RandomTrack(rng, rng.bounded(0, 30));
            fast.InsertTokensAtCursor(pasted);
            std::vector<CZelObj> tokens;
            SplitTokenLine(pasted, tokens);
            ref.tokens.insert(ref.tokens.begin() + static_cast<std::ptrdiff_t>(ref.nCursor),
                              tokens.begin(), tokens.end());
            ref.nCursor += tokens.size();
        } else {
            fast.DeleteColumns(lo, hi);
            RefDeleteColumns(ref, lo, hi);
        }
        ASSERT_EQ(SongWithCursor(fast), RefSong(strTrack0, ref, strTrack2)) << what;
    }
}

} // namespace
