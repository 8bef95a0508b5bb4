// Alignment of whole songs and of one edited track, and the removal of Null slots: known
// songs with their expected results, cursor included.
#include "align/Align.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Fills a song from "track0|track1|...@track:index" (token texts, then the cursor).
void Load(CZelCode& code, const std::string& state) {
    const QString text = QString::fromStdString(state);
    const qsizetype at = text.lastIndexOf(u'@');
    FillTracks(code, text.left(at).split(u'|'));
    const QStringList cursor = text.mid(at + 1).split(u':');
    SetCursor(code, cursor[0].toInt(), cursor[1].toInt());
}

struct Case {
    const char* input;
    const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.input;
}

class AlignAll : public testing::TestWithParam<Case> {};

TEST_P(AlignAll, GivesExpectedSongAndCursor) {
    CZelCode code;
    Load(code, GetParam().input);
    AlignAllTracks(code);
    EXPECT_EQ(State(code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, AlignAll,
    testing::Values(Case{"@0:0", "@0:0"},                       // all tracks empty
                    Case{"ab|[%1]c@0:0", "[]ab|[%1]c@0:1"},     // cursor keeps its note
                    Case{"a[%1]|[%2]@1:1", "[]a[%1]|[%2]@1:1"}, // short track gets nothing
                    Case{"a[]b@0:1", "ab@0:1"},                 // Null slot of one track
                    Case{"[]a|[]b@1:0", "a|b@1:0"},             // cursor on a removed Null
                    Case{"[]a|[%1]b@0:0", "[]a|[%1]b@0:0"},     // Null beside an event
                    Case{"[]|[]@0:1", "@0:0"},                  // nothing but Nulls
                    Case{"a|[]@1:0", "a@1:0"},                  // filler and Null both go
                    Case{"abc|[%1][%2][%3]@0:3",
                         "[][][]abc|[%1][%2][%3]@0:6"},                   // notes wait for events
                    Case{"ab|[%1]|x[%2]@2:2", "[]a[]b|[%1]|[]x[%2]@2:3"}, // settled slot by slot
                    Case{"a[]b|[%1]c[]@0:0", "[]ab|[%1]c@0:1"},     // a Null slot from the file
                    Case{"abc|de@0:0", "abc|de@0:0"},               // notes only
                    Case{"[%1][]|[][#3]@0:0", "[%1][]|[][#3]@0:0"}, // events only
                    // The first and the last track.
                    Case{"[$7:64]||||||||||||||||||a@18:0", "[$7:64]||||||||||||||||||[]a@18:1"}));

struct TrackCase {
    const char* input;
    int track;
    const char* expected;
};
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.input << " track " << c.track;
}

class AlignOne : public testing::TestWithParam<TrackCase> {};

TEST_P(AlignOne, GivesExpectedSongAndCursor) {
    CZelCode code;
    Load(code, GetParam().input);
    AlignTrack(code, GetParam().track);
    EXPECT_EQ(State(code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, AlignOne,
    testing::Values(
        // A note typed before a filler: the note gets its own filler, the old one goes.
        TrackCase{"a[]y|[%1]x@0:1", 0, "[]ay|[%1]x@0:2"},
        // An event among notes gives every other track that reaches the slot a filler.
        TrackCase{"ab|c[%5]d|ef@1:2", 1, "a[]b|c[%5]d|e[]f@1:2"},
        TrackCase{"ab|c[%5]d|e@1:1", 1, "a[]b|c[%5]d|e@1:1"},
        TrackCase{"ab|[%1]cd|ef@1:0", 1, "[]ab|[%1]cd|[]ef@1:0"},
        // A note where the others hold an event waits behind a filler.
        TrackCase{"[%1]a|b@1:0", 1, "[%1]a|[]b@1:1"},
        TrackCase{"x|[%1]|[%2]a@0:0", 0, "[]x|[%1]|[%2]a@0:1"},
        // The event that held a slot open is deleted: the fillers of that slot go.
        TrackCase{"[]ay|x@1:0", 1, "ay|x@1:0"},
        TrackCase{"[]b|@1:0", 1, "b@1:0"},    // the edited track emptied
        TrackCase{"|a[]b@1:1", 1, "|ab@1:1"}, // the only track left
        // Beyond the other tracks the edited track is free.
        TrackCase{"a|b[%1]c@1:0", 1, "a|b[%1]c@1:0"}));

class RemoveNulls : public testing::TestWithParam<Case> {};

TEST_P(RemoveNulls, GivesExpectedSongAndCursor) {
    CZelCode code;
    Load(code, GetParam().input);
    RemoveNullSlots(code);
    EXPECT_EQ(State(code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, RemoveNulls,
    testing::Values(Case{"a[]b@0:1", "ab@0:1"},               // cursor to the next token
                    Case{"a[][]b@0:1", "ab@0:1"},             // ... past every removed one
                    Case{"a[]@0:1", "a@0:1"},                 // ... or to the end
                    Case{"a[][]@0:1", "a@0:1"},               // ... past two to the end
                    Case{"[][]|[]a@0:0", "[]|a@0:0"},         // ... onto a Null that stays
                    Case{"[]a|[]b@0:1", "a|b@0:0"},           // cursor token stays
                    Case{"[]|[%1]@0:0", "[]|[%1]@0:0"},       // Null beside an event stays
                    Case{"[]@5:0", "@5:0"},                   // cursor in an empty track
                    Case{"[]a[]|[%1]@0:2", "[]a|[%1]@0:2"},   // a Null beyond the others
                    Case{"[]a[]|[%1]@1:1", "[]a|[%1]@1:1"})); // cursor at another end

TEST(Align, TypingBeforeAFillerMovesTheCursorOntoTheNextNote) {
    CZelCode code;
    FillTracks(code, {"[]y", "[%1]x"});
    code.m_Cursor = TrackPos{code.Track(0).GetHeadPosition(), 0};
    POSITION y = CZelTrack::NextOf(code.m_Cursor.m_pos);
    code.InsertAtCursor(u"a");
    EXPECT_EQ(State(code), "a[]y|[%1]x@0:1");

    AlignTrack(code, 0);
    EXPECT_EQ(State(code), "[]ay|[%1]x@0:2");
    EXPECT_EQ(code.m_Cursor.m_pos, y);
}

TEST(Align, FillersAreNewPlainNullEventsAndTokensKeepTheirIdentity) {
    CZelCode code;
    FillTracks(code, {"ab", "[%1]c"});
    POSITION a = code.Track(0).GetHeadPosition();
    code.m_Cursor = TrackPos{a, 0};
    AlignAllTracks(code);

    POSITION filler = code.Track(0).GetHeadPosition();
    ASSERT_NE(filler, a);
    EXPECT_EQ(filler->m_nType, TYPE_NULL);
    EXPECT_EQ(filler->m_nIndex, 0);
    EXPECT_TRUE(filler->m_strText.isEmpty());
    EXPECT_EQ(CZelTrack::NextOf(filler), a);
    EXPECT_EQ(code.m_Cursor, (TrackPos{a, 0}));
}

TEST(Align, NullEventsWithNumberOrTextAreNullsAllTheSame) {
    CZelCode code;
    FillTracks(code, {"a", "b"});
    auto* pNull = new CZelObj;
    pNull->Set(TYPE_NULL, 7, QStringLiteral("kept?"));
    code.Track(1).InsertBefore(code.Track(1).GetHeadPosition(), pNull);
    AlignTrack(code, 1);
    EXPECT_EQ(State(code), "a|b@0:0");
}

// Many mixed slots in a row: each one is settled in turn, and every filler slot stays
// because the other track holds real events there.
TEST(Align, LongRunOfMixedSlots) {
    constexpr int n = 20000;
    std::string notes, events, fillers;
    for (int i = 0; i < n; ++i) {
        notes += "abc"[i % 3];
        events += "[%1]";
        fillers += "[]";
    }
    CZelCode code;
    Load(code, notes + "|" + events + "@0:" + std::to_string(n));
    AlignAllTracks(code);
    EXPECT_EQ(State(code), fillers + notes + "|" + events + "@0:" + std::to_string(2 * n));

    // Undo the run through one edit: with the events gone every filler slot is Null only.
    code.Track(1).RemoveAll();
    code.m_Cursor = TrackPos{nullptr, 1};
    AlignTrack(code, 1);
    EXPECT_EQ(State(code), notes + "@1:0");
}

} // namespace
