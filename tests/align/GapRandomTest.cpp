// The gap model against the reference on seeded random songs: every song is built by both
// (CGapSong::Build against the reference's sweep), then edited by splices of every kind, each
// followed by the gap model's realignment and by the reference's realignment of the edited
// track. Every token of every track (values of Nulls included), the cursor and the grid
// arithmetic must agree.
#include "model/GapSong.h"
#include "tests/align/GapTestUtil.h"
#include "tests/align/SongGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The shapes of song the sessions start from: tracks of one mix, the hostile ones where a
// track's events stand alone in their gaps (one long line; tracks written without regard to
// each other), and one track of events beside tracks of notes, a few of them with an event
// now and then (columns standing alone that an edit makes share a gap, and back).
enum class GapShape { Mixed, OneLine, Independent, LoneEvents };

// SongGenerator's tokens (Nulls with numbers and texts too), in songs of the gap model's
// shapes: built directly, not read from a file.
class Generator : public SongGenerator {
public:
    using SongGenerator::SongGenerator;

    CGapSong::Tracks Song(int nMaxLength, GapShape shape = GapShape::Mixed) {
        NewMix();
        CGapSong::Tracks tracks;
        if (shape == GapShape::OneLine) {
            // Mostly notes, each event alone between two of them, and now and then a run.
            m_nNotePercent = Uniform(70, 95);
            tracks[static_cast<std::size_t>(Uniform(0, 2))] = Run(nMaxLength);
            return tracks;
        }
        if (shape == GapShape::LoneEvents) {
            m_nNotePercent = Uniform(60, 95);
            tracks[static_cast<std::size_t>(Uniform(0, 2))] = Run(nMaxLength);
            for (auto& track : tracks) {
                if (!track.empty() || Chance(40))
                    continue;
                m_nNotePercent = Chance(20) ? 97 : 100;
                track = Run(Uniform(nMaxLength / 2, nMaxLength));
            }
            return tracks;
        }
        if (shape == GapShape::Independent) {
            for (auto& track : tracks) {
                NewMix();
                m_nNotePercent = std::max(m_nNotePercent, 50);
                track = Run(Uniform(nMaxLength * 4 / 5, nMaxLength));
            }
            return tracks;
        }
        const int nMax = Uniform(0, nMaxLength);
        const int nEmptyPercent = Uniform(0, 80);
        for (auto& track : tracks) {
            if (Chance(nEmptyPercent))
                continue;
            track = Run(Uniform(0, nMax));
            if (Chance(4)) // a column longer than the bit planes hold
                for (int i = Uniform(60, 140); i > 0; --i)
                    track.insert(track.begin() + static_cast<std::ptrdiff_t>(track.size() / 2),
                                 Event());
            if (Chance(20)) // Nulls the file put at the track's end
                for (int i = Uniform(1, 3); i > 0; --i)
                    track.push_back(Chance(70) ? ZelToken{} : Event());
        }
        if (nMaxLength >= 5000) {
            // One track of mostly notes, longer than a page of the gap table.
            const int nNotes = m_nNotePercent;
            m_nNotePercent = 80;
            const std::vector<ZelToken> run = Run(nMaxLength);
            tracks[1].insert(tracks[1].end(), run.begin(), run.end());
            m_nNotePercent = nNotes;
        }
        return tracks;
    }
};

// One edit: a splice of the edited track and where the cursor stands after it.
struct Edit {
    std::size_t nIndex = 0;
    std::size_t nRemove = 0;
    std::vector<ZelToken> tokens;
    std::size_t nCursor = 0;
};

Edit RandomEdit(Generator& gen, const std::vector<ZelToken>& track, int nEventCols) {
    const auto nLength = static_cast<int>(track.size());
    Edit edit;
    const auto at = static_cast<std::size_t>(gen.Uniform(0, nLength));
    switch (gen.Uniform(0, 6)) {
    case 0: // a typed note
        edit = {at, 0, {gen.Note()}, at + 1};
        break;
    case 1: // an event from the dialog
        edit = {at, 0, {gen.Event()}, at + 1};
        break;
    case 2: // a paste
        gen.NewMix();
        edit = {at, 0, gen.Run(gen.Uniform(2, 30)), 0};
        edit.nCursor = at + edit.tokens.size();
        break;
    case 3: { // Delete of a range of columns: the tokens overlapping it go
        std::int64_t width = 0;
        for (const ZelToken& token : track)
            width += token.IsNote() ? 1 : nEventCols;
        const std::int64_t lo = gen.Uniform(0, static_cast<int>(width));
        const std::int64_t hi = lo + gen.Uniform(1, 40);
        std::int64_t start = 0;
        std::size_t first = track.size();
        std::size_t last = track.size();
        for (std::size_t i = 0; i < track.size(); ++i) {
            const std::int64_t end = start + (track[i].IsNote() ? 1 : nEventCols);
            if (end > lo && start < hi) {
                first = std::min(first, i);
                last = i + 1;
            }
            start = end;
        }
        if (first == track.size())
            last = first;
        edit = {first, last - first, {}, first};
        break;
    }
    case 4: // Backspace
        edit = at > 0 ? Edit{at - 1, 1, {}, at - 1} : Edit{0, 0, {}, 0};
        break;
    case 5: // Delete at the cursor
        edit = {at, at < track.size() ? 1U : 0U, {}, at};
        break;
    default: // the dialog changes one token; the cursor stays on it
        edit = at < track.size() ? Edit{at, 1, {gen.Event()}, at} : Edit{at, 0, {}, at};
        break;
    }
    // Now and then the cursor stands anywhere in the track.
    if (gen.Chance(15))
        edit.nCursor = static_cast<std::size_t>(
            gen.Uniform(0, static_cast<int>(track.size() - edit.nRemove + edit.tokens.size())));
    return edit;
}

// The grid arithmetic of both, at random places.
void ExpectSameGrid(Generator& gen, const RefSong& ref, const CGapSong& song) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::size_t n = ref.tracks[static_cast<std::size_t>(t)].size();
        ASSERT_EQ(song.TrackLength(t), n) << "track " << t;
        const int nWidth = RefColumnOf(ref, t, n);
        ASSERT_EQ(song.WidthOfTrack(t), nWidth) << "track " << t;
        for (int k = 0; k < 3; ++k) {
            const int col = gen.Uniform(-2, nWidth + 2);
            const std::size_t i = RefPositionAt(ref, t, col);
            ASSERT_EQ(song.PositionAt(t, col), i) << "column " << col;
            ASSERT_EQ(song.ColumnOf(t, i), RefColumnOf(ref, t, i)) << "index " << i;
        }
    }
}

// The song as lines of token text, each track cut between tokens into a few lines, built by
// the streaming build; it must equal Build on what the token lists' reader makes of the same
// lines (the file form drops the numbers and texts of Nulls).
void ExpectStreamingBuildEqualsBuild(Generator& gen, const CGapSong::Tracks& tracks) {
    CGapSong streamed;
    streamed.BeginBuild();
    CGapSong::Tracks lists;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::u16string line;
        const auto flush = [&] {
            streamed.AppendTokens(t, QStringView(line));
            SplitTokenLine(QStringView(line), lists[static_cast<std::size_t>(t)]);
            line.clear();
        };
        for (const ZelToken& token : tracks[static_cast<std::size_t>(t)]) {
            AppendZelTokenText(token, line);
            if (gen.Chance(3))
                flush();
        }
        flush();
    }
    streamed.EndBuild();
    CGapSong built;
    built.Build(lists);
    const CGapSong::Tracks got = ReadTracks(streamed);
    if (got != ReadTracks(built))
        ADD_FAILURE() << "streamed: " << TracksText(got) << "\n" << TracksText(ReadTracks(built));
    for (int t = 0; t < TRACK_COUNT; ++t)
        ASSERT_EQ(streamed.WidthOfTrack(t), built.WidthOfTrack(t)) << "track " << t;
}

// ForEachFrom from a random index of each track, for a random number of tokens, against the
// whole track.
void ExpectForEachFrom(Generator& gen, const CGapSong& song, const CGapSong::Tracks& tracks) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::vector<ZelToken>& all = tracks[static_cast<std::size_t>(t)];
        const auto nFrom = static_cast<std::size_t>(gen.Uniform(0, static_cast<int>(all.size())));
        const auto nTake = static_cast<std::size_t>(gen.Uniform(1, 60));
        std::vector<ZelToken> got;
        song.ForEachFrom(t, nFrom, [&](const ZelToken& token) {
            got.push_back(token);
            return got.size() < nTake;
        });
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(nFrom);
        ASSERT_EQ(got, std::vector<ZelToken>(first, first + static_cast<std::ptrdiff_t>(std::min(
                                                                nTake, all.size() - nFrom))))
            << "track " << t << " from " << nFrom;
    }
}

// A song built by both, then nEdits random edits; returns the number of edits compared, and
// in pGaps the gaps the song had at the end.
int RandomSession(unsigned seed, int nMaxLength, int nEdits, std::size_t* pGaps = nullptr,
                  GapShape shape = GapShape::Mixed) {
    Generator gen(seed);
    const CGapSong::Tracks start = gen.Song(nMaxLength, shape);
    RefSong ref = AlignedRef(start);
    CGapSong song;
    song.Build(start);
    ExpectStreamingBuildEqualsBuild(gen, start);
    if (ReadTracks(song) != ref.tracks)
        ADD_FAILURE() << "built: " << TracksText(ReadTracks(song)) << "\n"
                      << TracksText(ref.tracks);
    if (::testing::Test::HasFailure())
        return 0;
    int nDone = 0;
    for (int step = 0; step < nEdits; ++step) {
        const int t = gen.Chance(70) ? gen.Uniform(0, 2) : gen.Uniform(0, TRACK_COUNT - 1);
        const Edit edit = RandomEdit(gen, ref.tracks[static_cast<std::size_t>(t)], ref.nEventCols);
        ref = SplicedRef(ref, t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor);

        const std::size_t nCursor =
            song.Splice(t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor);
        const CGapSong::Tracks got = ReadTracks(song);
        for (int u = 0; u < TRACK_COUNT; ++u)
            if (!got[static_cast<std::size_t>(u)].empty() && step % 3 == 0) {
                const auto i = static_cast<std::size_t>(
                    gen.Uniform(0, static_cast<int>(got[static_cast<std::size_t>(u)].size()) - 1));
                EXPECT_EQ(song.TokenAt(u, i), got[static_cast<std::size_t>(u)][i]);
            }
        const CGapSong::Tracks& want = ref.tracks;
        if (got != want) // the numbers and texts of Nulls too
            ADD_FAILURE() << TracksText(got) << "\n"
                          << TracksText(want) << "\nstep " << step << ", track " << t << ", splice "
                          << edit.nIndex << "-" << edit.nRemove << "+" << edit.tokens.size();
        EXPECT_EQ(nCursor, ref.cursor.m_nIndex) << "step " << step;
        if (step % 5 == 0)
            ExpectSameGrid(gen, ref, song);
        if (step % 4 == 1)
            ExpectForEachFrom(gen, song, got);
        if (::testing::Test::HasFailure())
            return nDone;
        ++nDone;
    }
    if (pGaps)
        *pGaps = song.GapCount();
    return nDone;
}

TEST(GapRandom, SessionsEqualTheReference) {
    int nEdits = 0;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        nEdits += RandomSession(seed, seed % 10 == 0 ? 120 : 25, 25);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(nEdits, 4000 * 25);
}

// The hostile shapes, short and longer than a page of the gap table.
TEST(GapRandom, OneLineAndIndependentTracks) {
    int nEdits = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const GapShape shape = seed % 2 == 0 ? GapShape::OneLine : GapShape::Independent;
        const int nLength = seed % 100 == 0 ? 6000 : seed % 10 == 0 ? 300 : 40;
        nEdits += RandomSession(seed + 700000, nLength, 20, nullptr, shape);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(nEdits, 600 * 20);
}

// Songs of more gaps than one page of the gap table holds.
TEST(GapRandom, LongSongs) {
    std::size_t nMostGaps = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::size_t nGaps = 0;
        RandomSession(seed + 900000, 9000, 30, &nGaps);
        nMostGaps = std::max(nMostGaps, nGaps);
        if (HasFailure())
            return;
    }
    EXPECT_GT(nMostGaps, 4096U); // a page of the table
}

} // namespace

namespace {

// The reference's tracks after an edit of one track: the state after a new step.
CGapSong::Tracks EditedLists(const CGapSong::Tracks& before, int t, const Edit& edit) {
    RefSong song;
    song.tracks = before;
    return SplicedRef(song, t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor).tracks;
}

// The tokens of each track that start left of the column ChangedFrom gives are the same
// before and after, in value and in column.
void ExpectChangedFrom(const CGapSong::Tracks& before, const CGapSong::Tracks& after,
                       const std::array<std::int64_t, GAP_TRACKS>& changedFrom,
                       const std::string& what) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::int64_t nFrom = changedFrom[static_cast<std::size_t>(t)];
        // The tokens starting left of nFrom, each with its column.
        const auto left = [nFrom](const std::vector<ZelToken>& track) {
            std::vector<std::pair<std::int64_t, ZelToken>> out;
            std::int64_t col = 0;
            for (const ZelToken& token : track) {
                if (col >= nFrom)
                    break;
                out.emplace_back(col, token);
                col += token.IsNote() ? 1 : 5;
            }
            return out;
        };
        if (left(before[static_cast<std::size_t>(t)]) != left(after[static_cast<std::size_t>(t)])) {
            ADD_FAILURE() << what << ": track " << t << " changed left of " << nFrom << "\n"
                          << TracksText(before) << "\n"
                          << TracksText(after);
            return;
        }
    }
}

// Editing sessions with undo and redo at random: every state equals the one the token lists
// had at that point of the history, and what changed lies right of ChangedFrom.
// One such session of 40 edits, undos and redos from a song of the shape; returns the undos.
int UndoSession(unsigned seed, int nMaxLength, GapShape shape) {
    int nUndos = 0;
    Generator gen(seed);
    CGapSong song;
    song.Build(gen.Song(nMaxLength, shape));
    std::vector<CGapSong::Tracks> states{ReadTracks(song)};
    std::vector<CGapSong::Step> steps;
    std::size_t nAt = 0; // steps done
    for (int step = 0; step < 40; ++step) {
        std::string what;
        const CGapSong::Tracks before = ReadTracks(song);
        song.ResetChanged();
        if (nAt > 0 && gen.Chance(35)) {
            EXPECT_EQ(song.Undo(steps[nAt - 1]), steps[nAt - 1].nIndex);
            --nAt;
            ++nUndos;
            what = "undo";
        } else if (nAt < steps.size() && gen.Chance(40)) {
            song.Redo(steps[nAt]);
            ++nAt;
            what = "redo";
        } else {
            steps.resize(nAt);
            states.resize(nAt + 1);
            const int t = gen.Chance(70) ? gen.Uniform(0, 2) : gen.Uniform(0, TRACK_COUNT - 1);
            const Edit edit = RandomEdit(gen, states[nAt][static_cast<std::size_t>(t)], 5);
            steps.emplace_back();
            song.Splice(t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor, &steps.back());
            states.push_back(EditedLists(states[nAt], t, edit));
            ++nAt;
            what = "edit";
        }
        const CGapSong::Tracks got = ReadTracks(song);
        if (got != states[nAt]) {
            ADD_FAILURE() << what << " at step " << step << "\n"
                          << TracksText(got) << "\n"
                          << TracksText(states[nAt]);
            return nUndos;
        }
        ExpectChangedFrom(before, got, song.ChangedFrom(), what);
        if (::testing::Test::HasFailure())
            return nUndos;
    }
    // The grid agrees after all that, too.
    RefSong ref;
    ref.tracks = states[nAt];
    ExpectSameGrid(gen, ref, song);
    return nUndos;
}

TEST(GapRandom, UndoAndRedoGiveTheSongsBack) {
    int nUndos = 0;
    for (unsigned seed = 1; seed <= 1900; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The sessions after the first 1,500 start from a hostile shape.
        const GapShape shape = seed <= 1500    ? GapShape::Mixed
                               : seed % 2 == 0 ? GapShape::OneLine
                                               : GapShape::Independent;
        nUndos += UndoSession(seed + 500000, seed % 10 == 0 ? 120 : 25, shape);
        if (HasFailure())
            return;
    }
    EXPECT_GT(nUndos, 10000);
}

// One track's events alone in their gaps beside tracks of notes: the edits, undos and redos
// that move such columns, make them share a gap with another track's and part them again.
TEST(GapRandom, EventsStandingAlone) {
    int nEdits = 0;
    int nUndos = 0;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int nLength = seed % 100 == 0 ? 3000 : seed % 10 == 0 ? 300 : 40;
        nEdits += RandomSession(seed + 800000, nLength, 20, nullptr, GapShape::LoneEvents);
        if (HasFailure())
            return;
        nUndos += UndoSession(seed + 850000, nLength / 2, GapShape::LoneEvents);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(nEdits, 500 * 20);
    EXPECT_GT(nUndos, 5000);
}

// The token index of note j of a track (its length when it has no note j).
std::size_t NoteIndex(const std::vector<ZelToken>& track, std::size_t j) {
    std::size_t nNotes = 0;
    for (std::size_t i = 0; i < track.size(); ++i)
        if (track[i].IsNote() && nNotes++ == j)
            return i;
    return track.size();
}

// Edits where the pages of a built song's gap table meet (near gap k x PAGE_FILL of its
// longest track): notes typed and taken out one by one there, pastes that fill a page past
// its end, Deletes of a page's worth of tokens, undo and redo. Every state, and every
// cursor, against the reference; in nPagesGone the steps after which the table had fewer
// pages.
int PageSession(unsigned seed, GapShape shape, int& nPagesGone) {
    Generator gen(seed);
    CGapSong song;
    song.Build(gen.Song(gen.Uniform(2500, 4000), shape));
    std::vector<CGapSong::Tracks> states{ReadTracks(song)};
    std::vector<CGapSong::Step> steps;
    std::size_t nAt = 0;
    int nEdits = 0;
    for (int step = 0; step < 60; ++step) {
        const std::size_t nPages = song.GapPages();
        std::string what;
        if (nAt > 0 && gen.Chance(20)) {
            EXPECT_EQ(song.Undo(steps[nAt - 1]), steps[nAt - 1].nIndex);
            --nAt;
            what = "undo";
        } else if (nAt < steps.size() && gen.Chance(30)) {
            song.Redo(steps[nAt]);
            ++nAt;
            what = "redo";
        } else {
            const CGapSong::Tracks& tracks = states[nAt];
            int t = gen.Uniform(0, TRACK_COUNT - 1);
            if (gen.Chance(80))
                t = static_cast<int>(std::max_element(tracks.begin(), tracks.end(),
                                                      [](const auto& a, const auto& b) {
                                                          return a.size() < b.size();
                                                      }) -
                                     tracks.begin());
            const std::vector<ZelToken>& track = tracks[static_cast<std::size_t>(t)];
            const auto nNotes = static_cast<int>(std::count_if(
                track.begin(), track.end(), [](const ZelToken& x) { return x.IsNote(); }));
            constexpr int FILL = static_cast<int>(CGapTable::PAGE_FILL);
            const int nMeet =
                FILL * gen.Uniform(1, std::max(1, nNotes / FILL)) + gen.Uniform(-2, 2);
            const auto noteAt = [&](int j) {
                return NoteIndex(track, static_cast<std::size_t>(std::clamp(j, 0, nNotes)));
            };
            const std::size_t at =
                std::min(track.size(), noteAt(nMeet) + (gen.Chance(50) ? 1U : 0U));
            Edit edit;
            switch (gen.Uniform(0, 5)) {
            case 0:
            case 1: // a typed note
                edit = {at, 0, {gen.Note()}, at + 1};
                break;
            case 2: // Backspace
                edit = at > 0 ? Edit{at - 1, 1, {}, at - 1} : Edit{0, 0, {}, 0};
                break;
            case 3: // a long paste
                gen.NewMix();
                edit = {at, 0, gen.Run(gen.Uniform(100, 1500)), 0};
                edit.nCursor = at + edit.tokens.size();
                break;
            case 4: { // a Delete of about a page
                const std::size_t nFrom = noteAt(nMeet - gen.Uniform(0, 600));
                const std::size_t nTo = std::max(nFrom, noteAt(nMeet + gen.Uniform(0, 900)));
                edit = {nFrom, nTo - nFrom, {}, nFrom};
                break;
            }
            default: // Delete at the cursor
                edit = {at, at < track.size() ? 1U : 0U, {}, at};
                break;
            }
            RefSong ref;
            ref.tracks = tracks;
            ref = SplicedRef(ref, t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor);
            steps.resize(nAt);
            states.resize(nAt + 1);
            steps.emplace_back();
            EXPECT_EQ(
                song.Splice(t, edit.nIndex, edit.nRemove, edit.tokens, edit.nCursor, &steps.back()),
                ref.cursor.m_nIndex)
                << "step " << step;
            states.push_back(ref.tracks);
            ++nAt;
            ++nEdits;
            what = "edit of track " + std::to_string(t) + " at " + std::to_string(edit.nIndex);
        }
        if (ReadTracks(song) != states[nAt]) {
            ADD_FAILURE() << what << " at step " << step;
            return nEdits;
        }
        nPagesGone += song.GapPages() < nPages ? 1 : 0;
        if (step % 10 == 9) {
            RefSong ref;
            ref.tracks = states[nAt];
            ExpectSameGrid(gen, ref, song);
        }
        if (::testing::Test::HasFailure())
            return nEdits;
    }
    return nEdits;
}

TEST(GapRandom, EditsWherePagesMeet) {
    int nEdits = 0;
    int nPagesGone = 0;
    const GapShape shapes[] = {GapShape::OneLine, GapShape::LoneEvents, GapShape::Mixed};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        nEdits += PageSession(seed + 950000, shapes[seed % 3], nPagesGone);
        if (HasFailure())
            return;
    }
    EXPECT_GT(nEdits, 30 * 30);
    EXPECT_GT(nPagesGone, 10);
}

} // namespace
