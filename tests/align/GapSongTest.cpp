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

namespace {

// The value-level text forms give what a token object gives, both ways.
TEST(ZelTokenText, ParseAndFormatLikeTheTokenObject) {
    const char16_t* texts[] = {u"c",      u"[]",          u"[%8]",    u"[$7:100]", u"[#0:a:b]",
                               u"[%-12]", u"[$+3:]",      u"[% 5:x]", u"[#]",      u"[%2147483648]",
                               u"[x1:y]", u"[",           u"[%",      u"ab",       u"-",
                               u"",       u"[$1:\u3042]", u"[%99:]]"};
    for (const char16_t* text : texts) {
        const QStringView view(text);
        SCOPED_TRACE(view.toString().toStdString());
        CZelObj obj;
        if (view.size() == 1 && view.front() != u'[') {
            // A one-character note: what the reader and the edit make of it.
            std::vector<CZelObj> made;
            SplitTokenLine(view, made);
            ASSERT_EQ(made.size(), 1U);
            obj = made.front();
        } else {
            obj.ParseToken(view);
        }
        const ZelToken token = ParseZelToken(view);
        EXPECT_EQ(token, (ZelToken{obj.m_nType, obj.m_nIndex, obj.m_strText}));
        EXPECT_EQ(ZelTokenText(token), obj.FormatToken());
        std::u16string appended = u"<";
        AppendZelTokenText(token, appended);
        std::u16string want = u"<";
        obj.AppendTokenTo(want);
        EXPECT_EQ(appended, want);
    }
    // A Null's number and text have no file form.
    EXPECT_EQ(ZelTokenText({TYPE_NULL, 4, QStringLiteral("t")}), QStringLiteral("[]"));
    EXPECT_EQ(ZelTokenText({7, 4, QString()}), QStringLiteral("[]"));
}

// The streaming build splits lines as the token lists' reader does, bad brackets and stray
// characters included, and aligns like Build; a track may come in several lines, split
// between tokens or in the middle of a column.
TEST(GapSong, StreamingBuildSplitsLinesLikeTheReader) {
    struct StreamCase {
        std::initializer_list<std::initializer_list<const char16_t*>> tracks;
        const char* aligned;
    };
    const StreamCase cases[] = {
        {{{u"ab[%1"}, {u"[$1]c"}}, "[]ab|[$1]c"}, // a "[" without "]" ends the line
        {{{u"a[%1]b["}, {u"cd"}}, "a[%1]b|c[]d"},
        {{{u"a?b c\u3042d"}, {u"xyz!"}}, "abcd|xyz"}, // other characters are skipped
        {{{u"[q1:y]a", u"[%1]"}, {u"[$2][$3]b"}}, "[][]a[%1]|[$2][$3]b"}, // unknown: a Null
        {{{u"a[%1]", u"[%2]b"}, {u"c", u"d"}}, "a[%1][%2]b|c[][]d"},      // a column over two lines
        {{{u"a[]", u"[]"}, {u"b[%1]c"}}, "a[]|b[%1]c"},
        {{{u"[%3:v:w]a]"}, {}}, "[%3:v:w]a"},
        {{{}, {u"", u"[", u"a"}}, "|a"},
    };
    for (const StreamCase& c : cases) {
        CGapSong::Tracks lists;
        CGapSong song;
        song.BeginBuild();
        int t = 0;
        for (const auto& lines : c.tracks) {
            for (const char16_t* line : lines) {
                SplitTokenLine(QStringView(line), lists[static_cast<std::size_t>(t)]);
                song.AppendTokens(t, QStringView(line));
            }
            ++t;
        }
        song.EndBuild();
        CGapSong built;
        built.Build(lists);
        const RefSong ref = AlignedRef(lists);
        EXPECT_EQ(TracksText(ReadTracks(song)), c.aligned);
        EXPECT_EQ(ReadTracks(song), ref.tracks);
        EXPECT_EQ(ReadTracks(song), ReadTracks(built));
        for (int u = 0; u < 2; ++u)
            EXPECT_EQ(song.WidthOfTrack(u),
                      RefColumnOf(ref, u, ref.tracks[static_cast<std::size_t>(u)].size()));
    }
}

// A build reports its progress up to the end of its stretch and marks every track changed.
TEST(GapSong, BuildsReportProgressAndChangeEverything) {
    struct Recorder : CProgress {
        std::vector<int> steps;
        void Begin(Job, const QString&) override {}
        void Step(int nDone) override { steps.push_back(nDone); }
        void End() override {}
    } progress;
    CGapSong song;
    song.ResetChanged();
    song.BeginBuild();
    std::u16string line;
    for (int i = 0; i < 40000; ++i)
        line += i % 3 == 0 ? u"[%1]" : u"a";
    song.AppendTokens(2, QStringView(line));
    song.EndBuild(CProgressRange(&progress, 100, 300));
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_TRUE(std::is_sorted(progress.steps.begin(), progress.steps.end()));
    EXPECT_GE(progress.steps.front(), 100);
    EXPECT_EQ(progress.steps.back(), 300);
    EXPECT_GT(progress.steps.size(), 2U);
    for (const std::int64_t nFrom : song.ChangedFrom())
        EXPECT_EQ(nFrom, 0);
    song.ResetChanged();
    for (const std::int64_t nFrom : song.ChangedFrom())
        EXPECT_EQ(nFrom, CGapSong::UNCHANGED);
}

// ForEachFrom walks from any index, fillers and the track's end included, and stops when
// told.
TEST(GapSong, ForEachFromWalksFromAnyIndex) {
    CGapSong song;
    song.Build(TracksOf({"[%1]a[%2][%3]b[%4]", "[$1][$2]c[$3][$4][$5]d"}));
    for (int t = 0; t < 3; ++t) {
        const std::vector<ZelToken> all = song.Tokens(t);
        for (std::size_t nFrom = 0; nFrom <= all.size() + 1; ++nFrom) {
            for (std::size_t nTake : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
                std::vector<ZelToken> got;
                song.ForEachFrom(t, nFrom, [&](const ZelToken& token) {
                    got.push_back(token);
                    return got.size() < nTake;
                });
                const std::size_t nFirst = std::min(nFrom, all.size());
                const std::size_t nLast = std::min(all.size(), nFirst + nTake);
                EXPECT_EQ(got,
                          std::vector<ZelToken>(all.begin() + static_cast<std::ptrdiff_t>(nFirst),
                                                all.begin() + static_cast<std::ptrdiff_t>(nLast)))
                    << "track " << t << " from " << nFrom << " take " << nTake;
            }
        }
    }
}

// The grid width of an event is the song's to set; every track has then changed.
TEST(GapSong, EventColumns) {
    CGapSong song;
    song.Build(TracksOf({"ab[%3:x]c"}));
    song.ResetChanged();
    song.SetEventCols(5);
    EXPECT_EQ(song.ChangedFrom()[0], CGapSong::UNCHANGED);
    song.SetEventCols(3);
    EXPECT_EQ(song.EventCols(), 3);
    EXPECT_EQ(song.ColumnOf(0, 3), 5);
    EXPECT_EQ(song.WidthOfTrack(0), 6);
    EXPECT_EQ(song.PositionAt(0, 4), 2U);
    EXPECT_EQ(song.ChangedFrom()[0], 0);
    EXPECT_EQ(song.ChangedFrom()[18], 0);
}

} // namespace
