// Edits of a block (columns of several tracks at once) on seeded random songs, against the
// token lists: the expected song is every track's tokens with the block's edit made on them,
// aligned from scratch. Undo must give back the song before, redo the song after.
#include "history/ZelHistory.h"
#include "model/ZelCode.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using Tracks = std::array<std::vector<CZelObj>, TRACK_COUNT>;

// Source of the random songs and edits. All draws come from one engine, so adding, removing or
// reordering a draw changes every song after it. The standard fixes the engine's numbers but not
// those of the distribution, so song n may differ between standard libraries.
class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    // Both bounds are included.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // The draw is 1 to 100, so 0 percent never succeeds and 100 percent always does.
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    CZelObj Token() {
        // Decided before the Null draw, so the Null rate applies only to what is left: with both
        // at 50, half of the tokens are notes, a quarter Nulls and a quarter other events.
        if (Chance(m_nNotePercent))
            return {TYPE_NOTE, 0, QString(QChar::fromLatin1("abcxyz-/"[Uniform(0, 7)]))};
        if (Chance(m_nNullPercent)) {
            // Two of the six equally likely values give a Null with a number or a text; the other
            // four give the default token.
            switch (Uniform(0, 5)) {
            case 0:
                return {TYPE_NULL, Uniform(1, 9), {}};
            case 1:
                return {TYPE_NULL, 0, QStringLiteral("t")};
            default:
                return {};
            }
        }
        // Draws a number between the two constants, so each value from TYPE_KERNEL to TYPE_SYSTEM
        // must be a valid event type.
        const auto nType = static_cast<std::uint8_t>(Uniform(TYPE_KERNEL, TYPE_SYSTEM));
        return {nType, Uniform(0, 20), Chance(20) ? QStringLiteral("v") : QString()};
    }
    std::vector<CZelObj> Run(int n) {
        std::vector<CZelObj> run;
        for (int i = 0; i < n; ++i)
            run.push_back(Token());
        return run;
    }
    Tracks Song() {
        // The rates are drawn once per song, which gives songs made mostly of notes as well as
        // songs full of events. They stay in force after this call, so runs pasted later have the
        // same mix as the song.
        m_nNotePercent = Uniform(20, 90);
        m_nNullPercent = Uniform(0, 80);
        // May be 0, which gives a song with no tokens at all. Besides that, about a quarter of the
        // tracks are left empty.
        const int nMax = Uniform(0, 60);
        Tracks tracks;
        for (auto& track : tracks)
            if (!Chance(25))
                track = Run(Uniform(0, nMax));
        return tracks;
    }

private:
    std::mt19937 m_rng;
    int m_nNotePercent = 50;
    int m_nNullPercent = 50;
};

QString TextOf(const std::vector<CZelObj>& tokens) {
    std::u16string text;
    for (const CZelObj& obj : tokens)
        obj.AppendTokenTo(text);
    return QString::fromStdU16String(text);
}

// Builds a song the plain way, as the reference for the block edits. AlignAll must come last,
// because where a track needs Nulls depends on the events of the other tracks.
void Fill(CZelCode& code, const Tracks& tracks) {
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t)
        code.AppendTokens(t, TextOf(tracks[static_cast<std::size_t>(t)]));
    code.AlignAll();
}

Tracks TracksOf(const CZelCode& code) {
    Tracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = code.Tokens(t);
    return tracks;
}

// Songs are compared as this text, so a failed check prints readable track lines instead of raw
// tokens.
std::string Show(const Tracks& tracks) {
    QString text;
    for (int t = 0; t < TRACK_COUNT; ++t)
        text += QString::number(t) + u'=' + TextOf(tracks[static_cast<std::size_t>(t)]) + u'\n';
    return text.toStdString();
}

// The width of a token, as the grid has it.
int Width(const CZelObj& obj) {
    // Nulls count as events here: in "a[]b" the a is column 0, the Null columns 1 to 5 and the b
    // column 6.
    return obj.IsNote() ? 1 : 5;
}

// The tokens of a track overlapping columns [lo, hi): from the first ending after lo through
// the first ending at or after hi (DeleteColumns' walk).
std::pair<std::size_t, std::size_t> Span(const std::vector<CZelObj>& track, int lo, int hi) {
    // Both results start at the track's length, so a track ending at or before lo gives an empty
    // span at its end. For "a[%3:0]b" with lo 1 and hi 6 the tokens end at 1, 6 and 7: first
    // becomes 1 and end 2, which is the event alone. With lo 3 the result is the same, as a partly
    // covered token is taken whole.
    std::size_t first = track.size();
    std::size_t end = track.size();
    int nCol = 0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        const int nEnd = nCol + Width(track[i]);
        // Strictly greater, so a token that ends exactly at lo lies before the block and is kept.
        if (first == track.size() && nEnd > lo)
            first = i;
        if (nEnd >= hi) {
            end = i + 1;
            break;
        }
        nCol = nEnd;
    }
    // Matters only when hi is not above lo: for "abc" with both at 1, end is 1 while first is
    // still 3, and the pair becomes an empty span at 1.
    return {std::min(first, end), end};
}

// The index of the token covering column nCol, the track's length beyond it.
std::size_t At(const std::vector<CZelObj>& track, int nCol) {
    int nStart = 0;
    for (std::size_t i = 0; i < track.size(); ++i) {
        // After this addition nStart is the column where token i ends. For "a[%3:0]b" and column 3
        // the sums are 1 and 6, so index 1 is returned.
        nStart += Width(track[i]);
        if (nStart > nCol)
            return i;
    }
    return track.size();
}

// Each round makes one random edit twice: by the block call on the song, and on plain token lists
// that are then aligned as a new song. Both must agree, and the recorded step must lead back and
// forth between the two states.
TEST(BlockEditTest, DeleteAndPasteEqualAligningTheEditedTracksFromScratch) {
    Generator gen(20270101);
    int nDeletes = 0;
    int nPastes = 0;
    for (int n = 0; n < 4000; ++n) {
        CZelCode code;
        Fill(code, gen.Song());
        const Tracks before = TracksOf(code);
        int nWidth = 0;
        for (int t = 0; t < TRACK_COUNT; ++t)
            nWidth = std::max(nWidth, code.WidthOfTrack(t));
        const int a = gen.Uniform(0, TRACK_COUNT - 1);
        // The block reaches up to six tracks above or below a and is cut at the first and last
        // track. The cursor is on b, so it can be at either edge of the block.
        const int b = std::clamp(a + gen.Uniform(-6, 6), 0, TRACK_COUNT - 1);
        const int nTrackLo = std::min(a, b);
        const int nTrackHi = std::max(a, b);
        // Up to two columns past the widest track, so that a cursor at a track's end is tested
        // too.
        code.PlaceCursor(b, gen.Uniform(0, nWidth + 2));
        const std::size_t nCursorWas = code.m_Cursor.m_nIndex;
        // Taken before the edit, for the cursor check after a paste. At the end of a track there
        // is no token to read; the default token stands in and makes that check skip.
        const CZelObj cursorToken = code.CursorAtEnd() ? CZelObj{} : code.TokenAt(code.m_Cursor);
        std::vector<CGapSong::Step> log;
        code.SetRecorder(&log);
        Tracks expected = before;
        if (gen.Chance(50)) {
            ++nDeletes;
            // lo can equal the song's width, where there is nothing to delete, and hi can reach
            // far past the end.
            const int lo = gen.Uniform(0, nWidth);
            const int hi = lo + gen.Uniform(1, 30);
            for (int t = nTrackLo; t <= nTrackHi; ++t) {
                auto& track = expected[static_cast<std::size_t>(t)];
                const auto [first, end] = Span(track, lo, hi);
                track.erase(track.begin() + static_cast<std::ptrdiff_t>(first),
                            track.begin() + static_cast<std::ptrdiff_t>(end));
            }
            code.DeleteBlock(nTrackLo, nTrackHi, lo, hi);
            // As DeleteColumns has it: a cursor on a token the walk visits (up to the last
            // deleted one) rides to the first token after them; else it keeps its token.
            const auto& track = before[static_cast<std::size_t>(b)];
            const std::size_t end = Span(track, lo, hi).second;
            // With an end of 4, a cursor on token 1 moves on to token 4, while a cursor on token 6
            // stays with it. Both are indexes into the track as it was before the edit.
            const std::size_t nOn = nCursorWas < end ? end : nCursorWas;
            // Plain Nulls are left out because aligning may remove or add them, so the cursor
            // cannot be expected to stay on one.
            if (nOn < track.size() && !track[nOn].IsPlainNull()) {
                ASSERT_FALSE(code.CursorAtEnd()) << n;
                EXPECT_EQ(code.TokenAt(code.m_Cursor), track[nOn]) << n;
            }
        } else {
            ++nPastes;
            // Read before the paste, because the tracks below the cursor's take their lines at
            // this column.
            const int nCol = code.ColumnOf();
            std::vector<QString> lines;
            for (int k = gen.Uniform(1, 8); k > 0; --k) {
                const std::vector<CZelObj> run =
                    gen.Chance(15) ? std::vector<CZelObj>{} : gen.Run(gen.Uniform(1, 12));
                // lines grows by one per round, even for an empty run, so every line has its own
                // track. Lines below the last track are still handed to the paste, to be counted
                // as left out.
                const int t = b + static_cast<int>(lines.size());
                if (t < TRACK_COUNT) {
                    auto& track = expected[static_cast<std::size_t>(t)];
                    // The cursor's own track inserts at the cursor's token; the others insert
                    // before the token covering the column, or at their end if they are shorter.
                    const std::size_t i = t == b ? nCursorWas : At(track, nCol);
                    track.insert(track.begin() + static_cast<std::ptrdiff_t>(i), run.begin(),
                                 run.end());
                }
                lines.push_back(TextOf(run));
            }
            const std::size_t nOut = code.InsertBlockAtCursor(lines);
            // With the cursor on track 17 of 19 and four lines, two fit and two are left out. The
            // min keeps the unsigned subtraction from wrapping when all lines fit.
            EXPECT_EQ(nOut, lines.size() -
                                std::min(lines.size(), static_cast<std::size_t>(TRACK_COUNT - b)));
            // The run goes in before the cursor's token, and the cursor must still be on that
            // token afterwards.
            if (!cursorToken.IsPlainNull()) {
                ASSERT_FALSE(code.CursorAtEnd()) << n;
                EXPECT_EQ(code.TokenAt(code.m_Cursor), cursorToken) << n;
            }
        }
        // Recording ends here, so the log holds only the step of the edit when it is used for undo
        // and redo.
        code.SetRecorder(nullptr);
        CZelCode reference;
        Fill(reference, expected);
        const Tracks after = TracksOf(code);
        ASSERT_EQ(Show(after), Show(TracksOf(reference))) << "song " << n << "\n" << Show(before);
        // However many tracks a block covers, it must be recorded as a single step. An edit may
        // also record none, and then there is nothing to undo.
        ASSERT_LE(log.size(), 1U);
        if (log.empty())
            continue;
        code.Undo(log.front());
        ASSERT_EQ(Show(TracksOf(code)), Show(before)) << "undo of song " << n;
        code.Redo(log.front());
        ASSERT_EQ(Show(TracksOf(code)), Show(after)) << "redo of song " << n;
        // The same step is applied a third time, so it must remain usable after both an undo and a
        // redo.
        code.Undo(log.front());
        ASSERT_EQ(Show(TracksOf(code)), Show(before)) << "second undo of song " << n;
    }
    // Guards the test itself: about half of the 4000 rounds should go each way, and a changed
    // generator must not quietly starve one kind.
    EXPECT_GT(nDeletes, 1000);
    EXPECT_GT(nPastes, 1000);
}

// Small blocks whose result is known: over events and notes, over Nulls, into a shorter track.
TEST(BlockEditTest, Cases) {
    struct Case {
        const char* name;
        std::vector<const char*> song;
        int nTrackLo, nTrackHi, lo, hi; // a delete; hi < 0: a paste of lines at (nTrackLo, lo)
        std::vector<const char*> lines;
        std::vector<const char*> expected;
        std::size_t nLeftOut = 0;
    };
    // Aligning shapes several results. In the event column case, track 1 loses its event but gets
    // a Null, since track 0 still has an event there. In the shorter track case, the event lands
    // behind the single a, in columns 1 to 5, so track 0 gets a Null after its own a and "abcxd"
    // becomes "a[]bcxd".
    const Case cases[] = {
        {"delete notes of two tracks",
         {"abcd", "efgh", "ijkl"},
         0,
         1,
         1,
         3,
         {},
         {"ad", "eh", "ijkl"}},
        {"delete an event column of two tracks",
         {"a[%3:0]b", "c[$7:100]d", "e[]f"},
         1,
         2,
         1,
         6,
         {},
         {"a[%3:0]b", "c[]d", "e[]f"}},
        {"delete over Nulls: the Null row goes with the event",
         {"a[]b", "c[#0]d"},
         0,
         1,
         1,
         6,
         {},
         {"ab", "cd"}},
        {"delete reaching past a shorter track's end",
         {"abcdef", "ab", "abcdef"},
         0,
         1,
         1,
         4,
         {},
         {"aef", "a", "abcdef"}},
        {"paste into the cursor's track and the one below",
         {"abc", "def"},
         0,
         -1,
         1,
         -1,
         {"xy", "z"},
         {"axybc", "dzef"}},
        {"paste into a shorter track goes to its end",
         {"abcd", "a"},
         0,
         -1,
         3,
         -1,
         {"x", "[%3:0]"},
         {"a[]bcxd", "a[%3:0]"}},
        {"lines below the last track are left out", {}, 17, -1, 0, -1, {"a", "b", "c", "d"}, {}, 2},
    };
    for (const Case& c : cases) {
        CZelCode code;
        code.Clear();
        for (std::size_t t = 0; t < c.song.size(); ++t)
            code.AppendTokens(static_cast<int>(t), QString::fromUtf8(c.song[t]));
        code.AlignAll();
        std::size_t nLeftOut = 0;
        if (c.hi >= 0) {
            code.PlaceCursor(c.nTrackLo, c.lo);
            code.DeleteBlock(c.nTrackLo, c.nTrackHi, c.lo, c.hi);
        } else {
            code.PlaceCursor(c.nTrackLo, c.lo);
            std::vector<QString> lines;
            for (const char* line : c.lines)
                lines.push_back(QString::fromUtf8(line));
            nLeftOut = code.InsertBlockAtCursor(lines);
        }
        // Checks only the tracks a case lists. The last case lists none and tests just the number
        // of lines left out.
        for (std::size_t t = 0; t < c.expected.size(); ++t)
            EXPECT_EQ(TextOf(code.Tokens(static_cast<int>(t))).toStdString(), c.expected[t])
                << c.name << ", track " << t;
        EXPECT_EQ(nLeftOut, c.nLeftOut) << c.name;
    }
}

TEST(BlockEditTest, BlockTextIsARunOfTrackLines) {
    CZelCode code;
    code.Clear();
    code.AppendTokens(1, u"xab[%3:0]");
    code.AppendTokens(2, u"ycd[]");
    code.AppendTokens(3, u"z");
    code.AlignAll();
    // Columns 1 to 8 leave out the first note and take two notes plus an event of width 5. Track 3
    // has nothing in that range but still gets its line, so the number of lines equals the number
    // of tracks in the block.
    EXPECT_EQ(code.BlockText(1, 3, 1, 8).toStdString(), "1=ab[%3:0]\r\n2=cd[]\r\n3=\r\n");
}

} // namespace
