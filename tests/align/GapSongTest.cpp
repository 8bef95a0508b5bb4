// The gap model on the cases its rules turn on: fillers that are not stored, tracks ending
// inside a gap, edits whose realignment must follow each edit, long columns. Each result is
// also checked against the reference alignment on plain vectors.
#include "model/GapSong.h"
#include "tests/align/GapTestUtil.h"

#include <gtest/gtest.h>

namespace {

// An aligned song in both forms: the gap model and the reference.
struct Both {
    RefSong ref;
    CGapSong gap;
    explicit Both(const CGapSong::Tracks& tracks) : ref(AlignedRef(tracks)) { gap.Build(tracks); }
    // Replaces nRemove tokens from nIndex with the tokens of text in track t, cursor after
    // them; returns the gap model's cursor after checking it and the tracks against the
    // reference.
    std::size_t Splice(int t, std::size_t nIndex, std::size_t nRemove, const std::string& text) {
        const std::vector<ZelToken> tokens = TestTokens(text);
        ref = SplicedRef(ref, t, nIndex, nRemove, tokens, nIndex + tokens.size());
        const std::size_t nCursor = gap.Splice(t, nIndex, nRemove, tokens);
        EXPECT_EQ(TracksText(ReadTracks(gap)), TracksText(ref.tracks));
        EXPECT_EQ(nCursor, ref.cursor.m_nIndex);
        return nCursor;
    }
    std::string Text() const { return TracksText(ReadTracks(gap)); }
};

struct BuildCase {
    std::initializer_list<std::string> tracks;
    const char* aligned;
};

TEST(GapSong, BuildAlignsLikeAlignAllTracks) {
    const BuildCase cases[] = {
        {{"", ""}, ""},
        {{"ab", "[%1]c"}, "[]ab|[%1]c"},
        {{"a[%1]", "[%2]"}, "[]a[%1]|[%2]"},
        {{"a[]b"}, "ab"},
        {{"[]a", "[]b"}, "a|b"},
        {{"[]a", "[%1]b"}, "[]a|[%1]b"},
        // A plain Null before a note is a filler; at a track's end it is the file's and stays
        // where another track holds an event in its row.
        {{"[%1][]a", "[$1][$2][#3]b"}, "[%1][][]a|[$1][$2][#3]b"},
        {{"a[]", "b[%1]c"}, "a[]|b[%1]c"},
        {{"a[][]", "b[%1]c"}, "a[]|b[%1]c"},
        // A track ending inside a gap is not padded.
        {{"[%1][%2][%3]", "[%4]a"}, "[%1][%2][%3]|[%4][][]a"},
        {{"x[%1][]y", "x[][%2]y", "x[][]y"}, "x[%1][]y|x[][%2]y|x[][]y"},
        // A Null with a number or text keeps them in a row that stays, and goes with its row.
        {{"[~3:x]a", "[%1]b"}, "[~3:x]a|[%1]b"},
        {{"[~3:x]a", "[]b"}, "a|b"},
    };
    for (const BuildCase& c : cases) {
        const CGapSong::Tracks tracks = TracksOf(c.tracks);
        Both both(tracks);
        EXPECT_EQ(both.Text(), c.aligned);
        EXPECT_EQ(both.Text(), TracksText(both.ref.tracks));
    }
}

struct EditCase {
    std::initializer_list<std::string> tracks;
    int nTrack;
    std::size_t nIndex;
    std::size_t nRemove;
    const char* insert;
    const char* after;
    std::size_t nCursor;
};

TEST(GapSong, SpliceRealignsLikeAlignTrack) {
    const EditCase cases[] = {
        // A typed note gets a filler in front; the old filler, alone in its row, goes.
        {{"[]y", "[%1]x"}, 0, 0, 0, "a", "[]ay|[%1]x", 2},
        // An event where the others hold notes gives them fillers.
        {{"ab", "cd"}, 0, 1, 0, "[%5]", "a[%5]b|c[]d", 2},
        // Deleting the only event of a row removes the row everywhere; the cursor rides on.
        {{"a[%1]b", "c[]d"}, 0, 1, 1, "", "ab|cd", 1},
        // Backspace over a note merges two gaps.
        {{"[%1]a[%2]b", "[$1]c[$2]d"}, 0, 1, 1, "", "[%1][%2]b|[$1][]c[$2]d", 1},
        // A paste of a run across gaps.
        {{"ab", "cd"}, 1, 1, 0, "[%1]x[%2]", "a[]b|c[%1]x[%2]d", 4},
        // The end of a track inside a gap: nothing pads it.
        {{"a[%1][%2]", "b"}, 1, 1, 0, "[%3]", "a[%1][%2]|b[%3]", 2},
        // The dialog's Null beside an event keeps its values.
        {{"[%1]a", "[]b"}, 1, 0, 1, "[~5:t]", "[%1]a|[~5:t]b", 1},
        // A Null put at a track's end, in a row where the others hold a note, goes.
        {{"a[]", "b[%1]c"}, 0, 2, 0, "[~2:]", "a[]|b[%1]c", 2},
    };
    for (const EditCase& c : cases) {
        Both both(TracksOf(c.tracks));
        EXPECT_EQ(both.Splice(c.nTrack, c.nIndex, c.nRemove, c.insert), c.nCursor);
        EXPECT_EQ(both.Text(), c.after);
    }
}

// Realigning after each edit is not the same as realigning once after both: the first
// realignment removes a row the second edit would have kept. So no realignment is put off.
TEST(GapSong, EachEditIsRealignedAtOnce) {
    const CGapSong::Tracks start = TracksOf({"x[%1][]y", "x[][%2]y", "x[][]y"});
    Both both(start);
    both.Splice(0, 0, 0, "c");
    EXPECT_EQ(both.Text(), "c[]x[%1]y|x[%2]y|x[]y");
    both.Splice(1, 0, 0, "d");
    const std::string eachTime = both.Text();

    CGapSong::Tracks once = start;
    once[0].insert(once[0].begin(), TracksOf({"c"})[0][0]);
    once[1].insert(once[1].begin(), TracksOf({"d"})[0][0]);
    EXPECT_NE(eachTime, TracksText(AlignedRef(once).tracks));
}

// The row a deleted event held alone goes from every track; undo puts it back where it was,
// with the Null the other track holds there.
TEST(GapSong, UndoPutsRemovedRowsBack) {
    CGapSong song;
    song.Build(TracksOf({"a[%1]b", "c[][$3]d"}));
    CGapSong::Step step;
    song.Splice(0, 1, 1, {}, 1, &step);
    EXPECT_EQ(TracksText(ReadTracks(song)), "a[]b|c[$3]d");
    EXPECT_EQ(song.Undo(step), 1U);
    EXPECT_EQ(TracksText(ReadTracks(song)), "a[%1][]b|c[][$3]d");
    EXPECT_EQ(song.Redo(step), 1U);
    EXPECT_EQ(TracksText(ReadTracks(song)), "a[]b|c[$3]d");
}

// Columns of more than 64 rows take the general path of the counts.
TEST(GapSong, LongColumns) {
    std::string longRun;
    std::string mixedRun;
    for (int i = 0; i < 100; ++i) {
        longRun += "[%" + std::to_string(i) + "]";
        mixedRun += i % 3 == 0 ? "[]" : "[$" + std::to_string(i) + "]";
    }
    const std::string t0 = "a" + longRun + "b" + longRun;
    const std::string t1 = "c" + mixedRun + "d";
    Both both(TracksOf({t0, t1, "efg"}));
    EXPECT_EQ(both.gap.TrackLength(0), both.ref.tracks[0].size());
    both.Splice(1, 50, 0, "q"); // a note inside the long column
    both.Splice(0, 1, 80, "");  // most of it deleted
    both.Splice(0, 0, 0, "r");  // everything moves a gap
    both.Splice(2, 1, 0, mixedRun);
    both.Splice(1, 3, 60, "[%1]s[%2]");
    for (int t = 0; t < 3; ++t)
        for (int col = -3; col < both.gap.WidthOfTrack(t) + 3; col += 7)
            EXPECT_EQ(both.gap.PositionAt(t, col), RefPositionAt(both.ref, t, col));
}

TEST(GapSong, ColumnsAndPositions) {
    // The grid of "ab[%3:x]c": columns 0, 1, 2 (the event, to 6) and 7.
    CGapSong song;
    song.Build(TracksOf({"ab[%3:x]c"}));
    EXPECT_EQ(song.ColumnOf(0, 2), 2);
    EXPECT_EQ(song.ColumnOf(0, 3), 7);
    EXPECT_EQ(song.ColumnOf(0, 4), 8);
    EXPECT_EQ(song.WidthOfTrack(0), 8);
    EXPECT_EQ(song.PositionAt(0, 4), 2U);
    EXPECT_EQ(song.PositionAt(0, 7), 3U);
    EXPECT_EQ(song.PositionAt(0, 8), 4U);
    EXPECT_EQ(song.PositionAt(0, -1), 0U);
    EXPECT_EQ(song.PositionAt(1, 5), 0U);
    EXPECT_EQ(song.ColumnOf(1, 0), 0);
    EXPECT_EQ(song.TokenAt(0, 2), (ZelToken{TYPE_KERNEL, 3, QStringLiteral("x")}));
}

} // namespace
