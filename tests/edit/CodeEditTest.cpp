// The editing operations of the song body: cursor motion, DeleteColumns, SelectPage and the
// selection text, as tables of cases, and against literal list walks on random tracks (the
// operations read the tracks' summaries where they are at hand).
#include "model/ZelCode.h"

#include "tests/edit/EditHost.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <functional>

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

void CheckOp(const OpCase& c, const std::function<void(CZelCode&, const OpCase&)>& op,
             bool bSummaries) {
    CZelCode code;
    SetSong(code, Around(c.before));
    if (bSummaries)
        for (int t = 0; t < TRACK_COUNT; ++t)
            code.Track(t).GetSummary();
    op(code, c);
    EXPECT_EQ(SongWithCursor(code), Around(c.after))
        << c.before.toStdString() << " lo " << c.lo << " hi " << c.hi
        << (bSummaries ? " (summaries)" : "");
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
    for (bool bSummaries : {false, true})
        for (const OpCase& c : cases)
            CheckOp(
                c, [](CZelCode& code, const OpCase& k) { code.DeleteColumns(k.lo, k.hi); },
                bSummaries);
}

TEST(CodeEdit, SelectionTextTakesWhatDeleteColumnsDeletes) {
    struct {
        QString track;
        int lo;
        int hi;
        QString text;
    } cases[] = {
        {u"|abc"_s, 0, 3, u"abc"_s},
        {u"[]x[%8]|"_s, 0, 11, u"[]x[%8]"_s},
        {u"ab[%3:40]|c"_s, 0, 7, u"ab[%3:40]"_s},
        {u"ab[%3:40]|c"_s, 3, 4, u"[%3:40]"_s},
        {u"ab[%3:40]|c"_s, 1, 3, u"b[%3:40]"_s},
        {u"ab|"_s, 2, 5, u""_s},
        {u"|"_s, 0, 4, u""_s},
        {u"[$7:100][#0:a:b]|"_s, 4, 6, u"[$7:100][#0:a:b]"_s},
    };
    for (bool bSummaries : {false, true}) {
        for (const auto& c : cases) {
            CZelCode code;
            SetSong(code, Around(c.track));
            if (bSummaries)
                code.Track(1).GetSummary();
            EXPECT_EQ(code.SelectionText(c.lo, c.hi), c.text)
                << c.track.toStdString() << " " << c.lo << ".." << c.hi;
        }
    }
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
    for (bool bSummaries : {false, true}) {
        for (const auto& c : cases) {
            CZelCode code;
            SetSong(code, Around(c.before));
            if (bSummaries)
                code.Track(1).GetSummary();
            EXPECT_EQ(code.SelectPage(), c.anchor) << c.before.toStdString();
            EXPECT_EQ(SongWithCursor(code), Around(c.after)) << c.before.toStdString();
        }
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
        // Into an event's columns: the event.
        {{u"abc|d"_s, u"a[%1]b"_s}, &CZelCode::MoveCursorDown, {u"abcd"_s, u"a|[%1]b"_s}},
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
    EXPECT_EQ(code.m_Cursor.m_pos, nullptr);
}

// Literal versions: walks of the lists, one token at a time.
int RefColumnOf(const CZelCode& code, const TrackPos& pos) {
    int col = 0;
    for (POSITION p = code.Track(pos.m_nTrackNo).GetHeadPosition(); p && p != pos.m_pos;
         p = CZelTrack::NextOf(p))
        col += code.WidthOf(p);
    return col;
}

void RefPositionAt(const CZelCode& code, TrackPos& pos, int c) {
    int s = 0;
    for (POSITION p = code.Track(pos.m_nTrackNo).GetHeadPosition(); p; p = CZelTrack::NextOf(p)) {
        if (s + code.WidthOf(p) > c) {
            pos.m_pos = p;
            return;
        }
        s += code.WidthOf(p);
    }
    pos.m_pos = nullptr;
}

void RefDeleteColumns(CZelCode& code, int lo, int hi) {
    CZelTrack& track = code.CursorTrack();
    if (lo == hi) {
        if (!track.IsEmpty() && code.m_Cursor.m_pos) {
            POSITION pos = code.m_Cursor.m_pos;
            code.m_Cursor.m_pos = CZelTrack::NextOf(pos);
            track.RemoveAt(pos);
        }
        return;
    }
    int e = 0;
    for (POSITION pos = track.GetHeadPosition(); pos;) {
        POSITION next = CZelTrack::NextOf(pos);
        e += code.WidthOf(pos);
        if (pos == code.m_Cursor.m_pos)
            code.m_Cursor.m_pos = next;
        if (e > lo)
            track.RemoveAt(pos);
        if (e >= hi)
            break;
        pos = next;
    }
}

QString RefSelectionText(const CZelCode& code, int lo, int hi) {
    QString text;
    int e = 0;
    for (POSITION pos = code.Track(code.m_Cursor.m_nTrackNo).GetHeadPosition(); pos;
         pos = CZelTrack::NextOf(pos)) {
        e += code.WidthOf(pos);
        if (e > lo)
            text += pos->FormatToken();
        if (e >= hi)
            break;
    }
    return text;
}

int RefSelectPage(CZelCode& code) {
    int start = RefColumnOf(code, code.m_Cursor);
    if (code.m_Cursor.m_pos == nullptr)
        return start;
    for (POSITION p = code.m_Cursor.m_pos; p; p = CZelTrack::PrevOf(p))
        if (p->m_nType == TYPE_KERNEL && p->m_nIndex == 8) {
            start = RefColumnOf(code, TrackPos{p, code.m_Cursor.m_nTrackNo}) + code.m_nEventCols;
            break;
        }
    for (POSITION p = code.m_Cursor.m_pos; p; p = CZelTrack::NextOf(p))
        if (p->m_nType == TYPE_KERNEL && p->m_nIndex == 9) {
            code.m_Cursor.m_pos = p;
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

// The summary as the list stands.
bool SummaryMatches(const CZelTrack& track) {
    const CZelTrack::Summary& summary = track.GetSummary();
    std::size_t i = 0;
    for (POSITION p = track.GetHeadPosition(); p; p = CZelTrack::NextOf(p), ++i)
        if (i >= summary.nodes.size() || summary.nodes[i] != p ||
            summary.kinds[i] != CZelType::KindOf(p->m_nType))
            return false;
    return i == summary.nodes.size();
}

TEST(CodeEdit, SameAsListWalksOnRandomTracks) {
    QRandomGenerator rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        const QString track = RandomTrack(rng, rng.bounded(0, 40));
        const int nCursor = rng.bounded(0, 41);
        CZelCode fast;
        CZelCode ref;
        for (CZelCode* pCode : {&fast, &ref}) {
            QString withCursor = track;
            SetSong(*pCode, {u"a"_s, withCursor, u"b"_s});
            pCode->m_Cursor.m_nTrackNo = 1;
            pCode->m_Cursor.m_pos = pCode->Track(1).GetHeadPosition();
            for (int i = 0; i < nCursor && pCode->m_Cursor.m_pos; ++i)
                pCode->m_Cursor.m_pos = CZelTrack::NextOf(pCode->m_Cursor.m_pos);
        }
        if (rng.bounded(2) == 0)
            fast.Track(1).GetSummary();
        const int nWidth = RefColumnOf(ref, TrackPos{nullptr, 1});
        const int a = rng.bounded(-2, nWidth + 8);
        const int b = rng.bounded(0, nWidth + 8);
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        const std::string what = track.toStdString() + " cursor " + std::to_string(nCursor) +
                                 " lo " + std::to_string(lo) + " hi " + std::to_string(hi);

        ASSERT_EQ(fast.SelectionText(lo, hi), RefSelectionText(ref, lo, hi)) << what;
        TrackPos pFast{nullptr, 1};
        TrackPos pRef{nullptr, 1};
        fast.PositionAt(pFast, a);
        RefPositionAt(ref, pRef, a);
        ASSERT_EQ(fast.ColumnOf(pFast), RefColumnOf(ref, pRef)) << what;
        const int nOp = rng.bounded(3);
        if (nOp == 0) {
            ASSERT_EQ(fast.SelectPage(), RefSelectPage(ref)) << what;
        } else if (nOp == 1) {
            // A paste: one run into the list and the summary; the reference token by token.
            const QString pasted = RandomTrack(rng, rng.bounded(0, 30));
            fast.InsertTokensAtCursor(pasted);
            QString rest = pasted;
            while (!rest.isEmpty()) {
                const qsizetype n = rest.startsWith(u'[') ? rest.indexOf(u']') + 1 : 1;
                ref.InsertAtCursor(rest.left(n));
                rest = rest.mid(n);
            }
            ASSERT_TRUE(SummaryMatches(fast.Track(1))) << what;
        } else {
            fast.DeleteColumns(lo, hi);
            RefDeleteColumns(ref, lo, hi);
            ASSERT_TRUE(SummaryMatches(fast.Track(1))) << what;
        }
        ASSERT_EQ(SongWithCursor(fast), SongWithCursor(ref)) << what;
    }
}

} // namespace
