// The song body: columns, positions, insertion at the cursor, filling a song as the reader does.
#include "model/ZelCode.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(ZelCode, NewBodyHasEmptyTracksAndCursorAtEndOfTrackZero) {
    CZelCode code;
    EXPECT_EQ(code.m_Cursor, (TrackPos{0, 0}));
    EXPECT_TRUE(code.CursorAtEnd());
    EXPECT_EQ(code.m_nEventCols, 5);
    for (int t = 0; t < TRACK_COUNT; ++t)
        EXPECT_TRUE(code.IsTrackEmpty(t));
}

TEST(ZelCode, EmptyTrackHasColumnZeroAndOnlyItsEnd) {
    CZelCode code;
    TrackPos p{0, 4};
    EXPECT_EQ(code.ColumnOf(p), 0);
    EXPECT_EQ(code.WidthOfTrack(4), 0);
    for (int col : {-3, 0, 1, 100}) {
        p.m_nIndex = 7;
        code.PositionAt(p, col);
        EXPECT_EQ(p.m_nIndex, 0U) << col;
        EXPECT_TRUE(code.AtEnd(p)) << col;
    }
}

TEST(ZelCode, ColumnsAndPositionsOfMixedTrack) {
    CZelCode code;
    FillTracks(code, {"ab[%3:x]c"});
    ASSERT_EQ(code.TrackLength(0), 4U);
    // Tokens start at columns 0, 1, 2 (the event spans 2..6) and 7.
    const int starts[] = {0, 1, 2, 7};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(code.ColumnOf(TrackPos{i, 0}), starts[i]);
    EXPECT_EQ(code.ColumnOf(TrackPos{4, 0}), 8);
    EXPECT_EQ(code.WidthOfTrack(0), 8);

    struct {
        int col;
        std::size_t expected; // 4: the end
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 2}, {6, 2}, {7, 3}, {8, 4}, {100, 4}};
    for (const auto& c : cases) {
        TrackPos p{0, 0};
        code.PositionAt(p, c.col);
        EXPECT_EQ(p.m_nIndex, c.expected) << "column " << c.col;
        // Painting starts a row at the token covering its first column.
        std::int64_t nStart = -1;
        EXPECT_EQ(code.FirstTokenEndingAfter(0, c.col, nStart), c.expected) << "column " << c.col;
        EXPECT_EQ(nStart, code.ColumnOf(TrackPos{c.expected, 0})) << "column " << c.col;
    }
    EXPECT_EQ(code.TokenAt(0, 2), (CZelObj{TYPE_KERNEL, 3, QStringLiteral("x")}));
}

struct LineCase {
    const char* line;
    const char* tokens;
};

class InsertTokensTest : public ::testing::TestWithParam<LineCase> {};

// The tokens of a line as the reader splits them (a song would then align them: Nulls alone
// in their slots go, so the split is looked at before).
TEST_P(InsertTokensTest, SplitsLineIntoTokens) {
    std::vector<CZelObj> tokens;
    SplitTokenLine(QString::fromUtf8(GetParam().line), tokens);
    QString text;
    for (const CZelObj& obj : tokens)
        text += obj.FormatToken();
    EXPECT_EQ(text, QString::fromUtf8(GetParam().tokens));
}

// Characters that are no notes are dropped. An event runs to the first "]", so an inner "["
// belongs to its text and a stray "]" is skipped. An event never closed is dropped with all that
// follows it: "a[%3:x" leaves only "a".
INSTANTIATE_TEST_SUITE_P(
    Lines, InsertTokensTest,
    ::testing::Values(LineCase{"a b[%3:x]-?m", "ab[%3:x]-"}, LineCase{"a[%3:x", "a"},
                      LineCase{"[%1:a[b]", "[%1:a[b]"}, LineCase{"]a]", "a"},
                      LineCase{"mnYZ0123456789\t\r\n", ""}, LineCase{"[][x]", "[][]"},
                      LineCase{"opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/",
                               "opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/"},
                      LineCase{"ａ[$7:ボリューム]", "[$7:ボリューム]"}, LineCase{"", ""},
                      LineCase{"[%7:a]b]c", "[%7:a]bc"}));

TEST(ZelCode, InsertAtCursorKeepsCursorOnSameToken) {
    CZelCode code;
    FillTracks(code, {"T"});
    code.m_Cursor = TrackPos{0, 0};
    code.InsertAtCursor(u"a");
    code.InsertAtCursor(u"[%8]");
    EXPECT_EQ(TrackText(code, 0), QStringLiteral("a[%8]T"));
    EXPECT_EQ(code.m_Cursor, (TrackPos{2, 0}));
    EXPECT_EQ(code.TokenAt(code.m_Cursor).m_strText, QStringLiteral("T"));
    EXPECT_EQ(code.ColumnOf(), 6);
}

TEST(ZelCode, InsertTokensAtCursorInsertsBeforeCursorInOrder) {
    CZelCode code;
    FillTracks(code, {"", "xy"});
    code.m_Cursor = TrackPos{1, 1};
    code.InsertTokensAtCursor(u"ab[%1]");
    EXPECT_EQ(TrackText(code, 1), QStringLiteral("xab[%1]y"));
    EXPECT_EQ(code.m_Cursor, (TrackPos{4, 1}));
}

// A song is always aligned: a Null that stands alone in its slot does not stay.
TEST(ZelCode, InsertedNullAloneInItsSlotGoes) {
    CZelCode code;
    FillTracks(code, {"", "xy"});
    code.m_Cursor = TrackPos{1, 1};
    code.InsertTokensAtCursor(u"ab[]");
    EXPECT_EQ(TrackText(code, 1), QStringLiteral("xaby"));
    EXPECT_EQ(code.m_Cursor, (TrackPos{3, 1}));
}

TEST(ZelCode, NullEventTextDoesNotSurviveFormatting) {
    CZelCode code;
    FillTracks(code, {"[]", "[%1]"}); // the Null stays beside the event
    code.m_Cursor = TrackPos{0, 0};
    code.SetTokenAtCursor(CZelObj{TYPE_NULL, 0, QStringLiteral("kept?")});
    EXPECT_EQ(code.TokenAt(0, 0).m_strText, QStringLiteral("kept?"));
    EXPECT_EQ(TrackText(code, 0), QStringLiteral("[]"));
    CZelCode again;
    FillTracks(again, {TrackText(code, 0), TrackText(code, 1)});
    EXPECT_TRUE(again.TokenAt(0, 0).m_strText.isEmpty());
}

TEST(ZelCode, ValueHoldingBracketSplitsOnReadBack) {
    CZelCode code;
    code.InsertAtCursor(u"[%7]");
    code.CursorToTrackStart();
    code.SetTokenAtCursor(CZelObj{TYPE_KERNEL, 7, QStringLiteral("a]bc")});
    const QString written = TrackText(code, 0);
    EXPECT_EQ(written, QStringLiteral("[%7:a]bc]"));
    CZelCode again;
    again.InsertTokensAtCursor(written);
    EXPECT_EQ(TrackText(again, 0), QStringLiteral("[%7:a]bc"));
}

TEST(ZelCode, ClearEmptiesEveryTrack) {
    CZelCode code;
    FillTracks(code, {"abc", "[%1]", "d"});
    code.m_Cursor = TrackPos{2, 1};
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t)
        EXPECT_TRUE(code.IsTrackEmpty(t));
    EXPECT_EQ(code.m_Cursor, (TrackPos{0, 1})); // its track, at its end
}

// The reader fills a song line by line and aligns it once; a line may come in pieces.
TEST(ZelCode, AppendTokensThenAlignAllFillsAsTheReaderDoes) {
    CZelCode code;
    code.Clear();
    code.KeepLinesAsRead();
    code.AppendTokens(0, u"ab");
    code.AppendTokens(1, u"[%1]");
    code.AppendTokens(0, u"[]c");
    code.AppendTokens(1, u"de[]");
    ASSERT_TRUE(code.TokensAsRead(0).has_value());
    EXPECT_EQ(code.TokensAsRead(0)->size(), 4U); // the tracks as they came
    code.AlignAll();
    EXPECT_EQ(TrackTexts(code, 2),
              (QStringList{QStringLiteral("[]abc"), QStringLiteral("[%1]de")}));
    // The lines as read stay beside the aligned song until the next song is filled.
    EXPECT_EQ(code.TokensAsRead(0)->size(), 4U);
    code.Clear();
    EXPECT_TRUE(code.TokensAsRead(0)->empty());
}

// The text of any stretch of a track, written from the song's storage, is what its tokens
// say one by one: fillers, Nulls with numbers or texts, notes and events of every kind.
TEST(ZelCode, AppendTextOfAStretchIsItsTokensText) {
    CZelCode code;
    FillTracks(code, {"a[%1:x]b[$2][$3:yy]c", "[~]d[#4:z]e", "fg[%-7]", "", "[]h[]"});
    code.PlaceCursor(1, 0);
    code.SetTokenAtCursor(CZelObj{TYPE_NULL, 5, QStringLiteral("kept")});
    for (int t = 0; t < 5; ++t) {
        const std::vector<CZelObj> tokens = code.Tokens(t);
        for (std::size_t from = 0; from <= tokens.size() + 1; ++from) {
            for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}, SIZE_MAX}) {
                std::u16string want;
                for (std::size_t i = from; i < tokens.size() && i - from < count; ++i)
                    tokens[i].AppendTokenTo(want);
                std::u16string got;
                const std::size_t n = code.AppendText(t, from, count, got);
                EXPECT_EQ(got, want) << "track " << t << " from " << from << " count " << count;
                EXPECT_EQ(n, from < tokens.size() ? std::min(count, tokens.size() - from) : 0U);
            }
        }
    }
}

} // namespace
