// Alignment of whole songs and after an edit of one track, and the removal of Null slots:
// known songs with their expected results, cursor included. The tables of the list-based body
// prove the reference; the edits of the song body give the same songs through its own
// operations.
#include "align/Align.h"
#include "history/ZelHistory.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/align/ReferenceAlign.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The tracks of a state, without the cursor.
std::string TracksOfState(const std::string& state) {
    return state.substr(0, state.rfind('@'));
}

struct Case {
    const char* input;
    const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.input;
}

class AlignAll : public testing::TestWithParam<Case> {};

TEST_P(AlignAll, ReferenceGivesExpectedSongAndCursor) {
    RefSong sweep = RefFromState(GetParam().input);
    RefSong passes = sweep;
    RefAlignAllTracks(sweep);
    RefAlignAllTracksByPasses(passes);
    EXPECT_EQ(State(sweep), GetParam().expected);
    EXPECT_EQ(State(passes), GetParam().expected);
}

// The reader's way of filling a song aligns it the same; the cursor of a song just read
// stands at its start, so only the tracks count here.
TEST_P(AlignAll, BodyFilledAsTheReaderDoesGivesExpectedSong) {
    CZelCode code;
    LoadState(code, GetParam().input);
    EXPECT_EQ(TracksOfState(State(code)), TracksOfState(GetParam().expected));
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

TEST_P(AlignOne, ReferenceGivesExpectedSongAndCursor) {
    RefSong song = RefFromState(GetParam().input);
    RefAlignTrack(song, GetParam().track);
    EXPECT_EQ(State(song), GetParam().expected);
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

TEST_P(RemoveNulls, ReferenceGivesExpectedSongAndCursor) {
    RefSong song = RefFromState(GetParam().input);
    RefRemoveNullSlots(song);
    EXPECT_EQ(State(song), GetParam().expected);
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

// An edit of the song body at its cursor: "+tokens" inserted before the cursor, "-" the
// token at the cursor deleted, "=token" the token at the cursor given new values, "d" the
// columns [lo, hi) deleted.
struct EditCase {
    const char* before; // filled as the reader does, then the cursor put there
    const char* edit;
    int lo;
    int hi;
    const char* expected;
};
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.before << " " << c.edit << " " << c.lo << "-" << c.hi;
}

void EditBody(CZelCode& code, const EditCase& c) {
    const std::string edit = c.edit;
    if (edit[0] == '+' && TestTokens(edit.substr(1)).size() == 1)
        code.InsertAtCursor(TestTokens(edit.substr(1))[0]);
    else if (edit[0] == '+')
        code.InsertTokensAtCursor(QString::fromStdString(edit.substr(1))); // a paste: one run
    else if (edit[0] == '=')
        code.SetTokenAtCursor(TestTokens(edit.substr(1))[0]);
    else if (edit[0] == '-')
        code.DeleteColumns(c.lo, c.lo);
    else
        code.DeleteColumns(c.lo, c.hi);
}

void EditReference(RefSong& song, const EditCase& c) {
    const std::string edit = c.edit;
    if (edit[0] == '+')
        RefInsertAtCursor(song, TestTokens(edit.substr(1)));
    else if (edit[0] == '=')
        RefSetTokenAtCursor(song, TestTokens(edit.substr(1))[0]);
    else if (edit[0] == '-')
        RefDeleteColumns(song, c.lo, c.lo);
    else
        RefDeleteColumns(song, c.lo, c.hi);
}

class EditRealigns : public testing::TestWithParam<EditCase> {};

// An input recorded as the document records it: one step when it changed the song, none
// when it did not.
bool RecordInput(CZelCode& code, CZelHistory& history, const std::function<void()>& input) {
    CZelHeader header;
    CSongStep step;
    step.SetBefore(code, 0, header);
    code.SetRecorder(step.Edits());
    input();
    code.SetRecorder(nullptr);
    step.SetAfter(code, 0, header);
    if (!step.ChangesSong())
        return false;
    history.Push(std::move(step));
    return true;
}

TEST_P(EditRealigns, BodyAndReferenceGiveExpectedSongAndCursor) {
    CZelCode code;
    LoadState(code, GetParam().before);
    RefSong song = RefFromCode(code);
    const std::string before = State(code);
    CZelHistory history;
    const bool bStep = RecordInput(code, history, [&] { EditBody(code, GetParam()); });
    EditReference(song, GetParam());
    EXPECT_EQ(State(code), GetParam().expected);
    EXPECT_EQ(State(song), GetParam().expected);
    // Undo gives the song and the cursor back; redo makes the edit again.
    EXPECT_EQ(bStep, TracksOfState(before) != TracksOfState(GetParam().expected));
    if (!bStep)
        return;
    CZelHeader header;
    history.Undo(code, header);
    EXPECT_EQ(State(code), before);
    history.Redo(code, header);
    EXPECT_EQ(State(code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditRealigns,
    testing::Values(
        // A note typed before a filler: the note gets its own filler, the old one goes, and
        // the cursor on it takes the next note.
        EditCase{"[]y|[%1]x@0:0", "+a", 0, 0, "[]ay|[%1]x@0:2"},
        // An event among notes gives every other track that reaches the slot a filler.
        EditCase{"ab|cd|ef@1:1", "+[%5]", 0, 0, "a[]b|c[%5]d|e[]f@1:2"},
        EditCase{"ab|cd|e@1:1", "+[%5]", 0, 0, "a[]b|c[%5]d|e@1:2"},
        EditCase{"ab|cd|ef@1:0", "+[%1]", 0, 0, "[]ab|[%1]cd|[]ef@1:1"},
        // A note where the others hold an event waits behind a filler.
        EditCase{"[%1]a|@1:0", "+b", 0, 0, "[%1]a|[]b@1:2"},
        EditCase{"|[%1]|[%2]a@0:0", "+x", 0, 0, "[]x|[%1]|[%2]a@0:2"},
        // The event that held a slot open is deleted: the fillers of that slot go.
        EditCase{"[]ay|[%1]x@1:0", "-", 0, 0, "ay|x@1:0"},
        EditCase{"[]b|[%1]@1:0", "-", 0, 0, "b@1:0"}, // the edited track emptied
        // The dialog makes the only event of a slot a Null: the slot goes, the cursor rides on.
        EditCase{"|a[%1]b@1:1", "=[]", 0, 0, "|ab@1:1"},
        // Beyond the other tracks the edited track is free.
        EditCase{"a|bc@1:1", "+[%1]", 0, 0, "a|b[%1]c@1:2"},
        // A Null with a number or text is a Null all the same: alone in its slot it goes,
        // beside an event it stays with its values.
        EditCase{"a|b@1:0", "+[~7:kept?]", 0, 0, "a|b@1:0"},
        EditCase{"[%1]a|b@1:0", "+[~7:t]", 0, 0, "[%1]a|[~7:t]b@1:1"},
        EditCase{"[%1]a|[$2]b@1:0", "=[~3:x]", 0, 0, "[%1]a|[~3:x]b@1:0"},
        // Columns deleted: a cursor the walk passes rides to the token after the last one.
        EditCase{"a[%1][%2]b|c[$1][$2]d@0:0", "d", 1, 11, "a[][]b|c[$1][$2]d@0:3"},
        EditCase{"a[%1][%2]b|c[][]d@0:0", "d", 1, 11, "ab|cd@0:1"},
        EditCase{"ab@0:0", "d", 5, 9, "ab@0:2"},
        // A paste of a run across gaps.
        EditCase{"ab|cd@1:1", "+[%1]x[%2]", 0, 0, "a[]b|c[%1]x[%2]d@1:4"},
        // The end of a track inside a gap: nothing pads it.
        EditCase{"a[%1][%2]|b@1:1", "+[%3]", 0, 0, "a[%1][%2]|b[%3]@1:2"}));

TEST(Align, FillersArePlainNullEvents) {
    CZelCode code;
    FillTracks(code, {"ab", "[%1]c"});
    ASSERT_EQ(TrackText(code, 0), QStringLiteral("[]ab"));
    EXPECT_EQ(code.TokenAt(0, 0), CZelObj{});
    EXPECT_TRUE(code.TokenAt(0, 0).IsPlainNull());
    EXPECT_EQ(code.TokenAt(0, 1), (CZelObj{TYPE_NOTE, 0, QStringLiteral("a")}));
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
    RefSong song = RefFromState(notes + "|" + events + "@0:" + std::to_string(n));
    RefAlignAllTracks(song);
    EXPECT_EQ(State(song), fillers + notes + "|" + events + "@0:" + std::to_string(2 * n));
    CZelCode code;
    LoadState(code, notes + "|" + events + "@1:0");
    EXPECT_EQ(State(code), fillers + notes + "|" + events + "@1:0");

    // Undo the run through one edit: with the events gone every filler slot is Null only.
    code.DeleteColumns(0, code.WidthOfTrack(1));
    EXPECT_EQ(State(code), notes + "@1:0");
    song.cursor = TrackPos{0, 1};
    RefDeleteColumns(song, 0, RefColumnOf(song, 1, song.tracks[1].size()));
    EXPECT_EQ(State(song), notes + "@1:0");
}

// Inputs that leave the song as it was make no step: a plain Null typed or pasted where the
// realignment takes its row away again, a Delete at a track's end.
TEST(Align, InputsThatChangeNothingMakeNoStep) {
    const struct {
        const char* before;
        const char* line; // inserted at the cursor; null: Delete there
    } cases[] = {
        {"ab@0:1", "[]"},          {"ab|cd@1:2", "[]"},
        {"[%1]a|[]b@1:1", "[]"},   {"a[%1]b|c[$2]d@0:2", "[]"},
        {"[]ab|[%1]cd@0:0", "[]"}, {"ab@0:2", nullptr},
        {"ab@0:2", "[]"},          {"ab|c@1:1", "[][]"}, // at a track's end
    };
    for (const auto& c : cases) {
        CZelCode code;
        LoadState(code, c.before);
        const std::string before = State(code);
        CZelHistory history;
        const bool bStep = RecordInput(code, history, [&] {
            if (c.line)
                code.InsertTokensAtCursor(QString::fromUtf8(c.line));
            else
                code.DeleteColumns(0, 0);
        });
        EXPECT_EQ(TracksOfState(State(code)), TracksOfState(before)) << c.before;
        EXPECT_FALSE(bStep) << c.before;
        EXPECT_EQ(history.GetCount(), 0U) << c.before;
    }
}

// A plain Null typed where the realignment takes its row away changes nothing and makes no
// step; the step before it still undoes exactly.
TEST(Align, UndoAfterAnInputThatChangedNothing) {
    CZelCode code;
    LoadState(code, "a[%1]@0:0");
    CZelHistory history;
    ASSERT_TRUE(RecordInput(code, history, [&] { code.InsertTokensAtCursor(u"c[$2]x[][$105]"); }));
    ASSERT_EQ(State(code), "c[$2]x[$105]a[%1]@0:4");
    EXPECT_FALSE(RecordInput(code, history, [&] { code.InsertAtCursor(CZelObj{}); }));
    EXPECT_EQ(State(code), "c[$2]x[$105]a[%1]@0:4");
    CZelHeader header;
    history.Undo(code, header);
    EXPECT_EQ(State(code), "a[%1]@0:0");
    history.Redo(code, header);
    EXPECT_EQ(State(code), "c[$2]x[$105]a[%1]@0:4");
}

} // namespace
