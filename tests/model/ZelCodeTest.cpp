// The song body: columns, positions, insertion at the cursor.
#include "model/ZelCode.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks how a song body splits text into tokens and maps tokens to columns and back. A TrackPos
// pairs a token with a track number, and a null token means the end of that track, so inserting
// there appends. A note is one column wide and an event five, the m_nEventCols of a new body,
// however long its text is. Tracks are filled from strings, changed at m_Cursor or through a
// token, and compared as text, by column or by token.
TEST(ZelCode, NewBodyHasEmptyTracksAndCursorAtEndOfTrackZero) {
    CZelCode code;
    EXPECT_EQ(code.m_Cursor, (TrackPos{nullptr, 0}));
    EXPECT_EQ(code.m_nEventCols, 5);
    for (int t = 0; t < TRACK_COUNT; ++t)
        EXPECT_TRUE(code.Track(t).IsEmpty());
}

TEST(ZelCode, EmptyTrackHasColumnZeroAndNoPosition) {
    CZelCode code;
    TrackPos p{nullptr, 4};
    EXPECT_EQ(code.ColumnOf(p), 0);
    // Columns before, at and past the end of an empty track all give null. The position is reset
    // each time so that no result carries over.
    for (int col : {-3, 0, 1, 100}) {
        p.m_pos = code.Track(4).GetHeadPosition();
        code.PositionAt(p, col);
        EXPECT_EQ(p.m_pos, nullptr) << col;
    }
}

TEST(ZelCode, ColumnsAndPositionsOfMixedTrack) {
    CZelCode code;
    FillTracks(code, {"ab[%3:x]c"});
    const CZelTrack& t = code.Track(0);
    // Tokens start at columns 0, 1, 2 (the event spans 2..6) and 7.
    std::vector<POSITION> tokens;
    for (POSITION p = t.GetHeadPosition(); p; p = CZelTrack::NextOf(p))
        tokens.push_back(p);
    ASSERT_EQ(tokens.size(), 4U);
    // The event starts at 2 and takes five columns although its text has six characters, so the
    // last note starts at 2 + 5 = 7.
    const int starts[] = {0, 1, 2, 7};
    for (std::size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(code.ColumnOf(TrackPos{tokens[i], 0}), starts[i]);
    // The end lies one past the last note, 7 + 1 = 8, and so equals the width of the track.
    EXPECT_EQ(code.ColumnOf(TrackPos{nullptr, 0}), 8);
    EXPECT_EQ(code.WidthOfTrack(0), 8);

    // A negative column gives the first token, a column inside the event gives the event, and 8 or
    // more gives null.
    struct {
        int col;
        POSITION expected;
    } cases[] = {{-5, tokens[0]}, {0, tokens[0]}, {1, tokens[1]}, {2, tokens[2]}, {4, tokens[2]},
                 {6, tokens[2]},  {7, tokens[3]}, {8, nullptr},   {100, nullptr}};
    for (const auto& c : cases) {
        TrackPos p{nullptr, 0};
        code.PositionAt(p, c.col);
        EXPECT_EQ(p.m_pos, c.expected) << "column " << c.col;
    }
}

struct LineCase {
    const char* line;
    const char* tokens;
};

class InsertTokensTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(InsertTokensTest, SplitsLineIntoTokens) {
    CZelCode code;
    FillTracks(code, {GetParam().line});
    EXPECT_EQ(TrackText(code, 0), QString::fromUtf8(GetParam().tokens));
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
    POSITION t = code.Track(0).GetHeadPosition();
    code.m_Cursor = TrackPos{t, 0};
    code.InsertAtCursor(u"a");
    code.InsertAtCursor(u"[%8]");
    EXPECT_EQ(TrackText(code, 0), QStringLiteral("a[%8]T"));
    EXPECT_EQ(code.m_Cursor.m_pos, t);
    // One column for the note and five for the event stand before the cursor's token.
    EXPECT_EQ(code.ColumnOf(), 6);
}

TEST(ZelCode, InsertTokensAtCursorInsertsBeforeCursorInOrder) {
    CZelCode code;
    FillTracks(code, {"", "xy"});
    // Points at "y", the second token of track 1; the track number chooses where the insertion
    // goes.
    code.m_Cursor = TrackPos{CZelTrack::NextOf(code.Track(1).GetHeadPosition()), 1};
    code.InsertTokensAtCursor(u"ab[]");
    EXPECT_EQ(TrackText(code, 1), QStringLiteral("xab[]y"));
}

TEST(ZelCode, NullEventTextDoesNotSurviveFormatting) {
    CZelCode code;
    code.InsertAtCursor(u"[]");
    // Puts a text into the null event directly, since no written form could carry it.
    code.Track(0).GetHeadPosition()->Set(TYPE_NULL, 0, QStringLiteral("kept?"));
    CZelCode again;
    again.InsertTokensAtCursor(TrackText(code, 0));
    EXPECT_TRUE(again.Track(0).GetHeadPosition()->m_strText.isEmpty());
}

TEST(ZelCode, ValueHoldingBracketSplitsOnReadBack) {
    CZelCode code;
    code.InsertAtCursor(u"[%7]");
    code.Track(0).GetHeadPosition()->Set(TYPE_KERNEL, 7, QStringLiteral("a]bc"));
    const QString written = TrackText(code, 0);
    // The bracket in the value is written unescaped, so reading back closes the event there: b and
    // c become notes and the last "]" is dropped.
    EXPECT_EQ(written, QStringLiteral("[%7:a]bc]"));
    CZelCode again;
    again.InsertTokensAtCursor(written);
    EXPECT_EQ(TrackText(again, 0), QStringLiteral("[%7:a]bc"));
}

TEST(ZelCode, ClearEmptiesEveryTrack) {
    CZelCode code;
    FillTracks(code, {"abc", "[%1]", "d"});
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t)
        EXPECT_TRUE(code.Track(t).IsEmpty());
}

} // namespace
