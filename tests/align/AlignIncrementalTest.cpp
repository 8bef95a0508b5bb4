// The realignment that works from where an edit changed its track, on thousands of random
// songs edited through the body's operations (one token, a run, removals, new values), against
// the reference's realignment of the edited track, the list-based body's planned one
// (LegacyAlign) and aligning the whole song anew;
// and what the body reports as changed (the views repaint from there) covers every change.
#include "align/Align.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/align/LegacyAlign.h"
#include "tests/align/ReferenceAlign.h"
#include "tests/align/SongGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The column of the first token at which two states of a track differ; INT64_MAX when they
// are the same.
std::int64_t FirstChangedColumn(const RefSong& before, const RefSong& after, int t) {
    const auto& a = before.tracks[static_cast<std::size_t>(t)];
    const auto& b = after.tracks[static_cast<std::size_t>(t)];
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return INT64_MAX;
    return RefColumnOf(before, t, i);
}

// Edits the cursor's track of both as the editing commands do; the reference also without
// realigning, for the alignment from scratch.
void EditBoth(CZelCode& code, RefSong& ref, RefSong& raw, SongGenerator& gen) {
    const int t = code.m_Cursor.m_nTrackNo;
    gen.NewMix();
    const int nWhat = gen.Uniform(1, 100);
    if (nWhat <= 35) {
        const int lo = gen.Uniform(0, code.WidthOfTrack(t));
        const int hi = gen.Chance(30) ? lo : lo + gen.Uniform(1, 15);
        code.DeleteColumns(lo, hi);
        RefDeleteColumns(ref, lo, hi);
        RefDeleteColumns(raw, lo, hi, false);
    } else if (nWhat <= 45) {
        const CZelObj obj = gen.Chance(50) ? gen.Note() : gen.Event();
        code.SetTokenAtCursor(obj);
        RefSetTokenAtCursor(ref, obj);
        RefSetTokenAtCursor(raw, obj, false);
    } else if (nWhat <= 75) {
        const CZelObj obj = gen.Token();
        code.InsertAtCursor(obj);
        RefInsertAtCursor(ref, {obj});
        RefInsertAtCursor(raw, {obj}, false);
    } else {
        const QString line = LineOf(gen.Run(gen.Uniform(1, 6), false));
        std::vector<CZelObj> run;
        SplitTokenLine(line, run);
        code.InsertTokensAtCursor(line);
        RefInsertAtCursor(ref, run);
        RefInsertAtCursor(raw, run, false);
    }
}

// One edit of an aligned song: the body against the reference's realignment of the track and
// against aligning everything anew; every change lies at or after the column the body reports
// for its track. Returns whether the edited track was reported changed only after column 0.
// Tracks reported unchanged (or changed only from a later column) where they changed: counted
// apart, so that the alignment is compared on every song all the same.
struct MissedChanges {
    int nCount = 0;
    std::string strFirst;
};

bool CheckOneEdit(CZelCode& code, SongGenerator& gen, MissedChanges& missed) {
    const int t = gen.Chance(70) ? gen.Uniform(0, 3) : gen.Uniform(0, TRACK_COUNT - 1);
    SetCursor(code, t, gen.Uniform(0, static_cast<int>(code.TrackLength(t))));
    code.TakeChangedFrom();
    const RefSong before = RefFromCode(code);
    RefSong ref = before;
    RefSong raw = before;
    EditBoth(code, ref, raw, gen);
    RefSong legacyCopy = raw;
    legacy::AlignTrack(legacyCopy, t);
    RefAlignAllTracks(raw);
    const std::string state = State(code);
    EXPECT_EQ(state, State(ref)) << "edited track " << t;
    EXPECT_EQ(state, State(legacyCopy)) << "edited track " << t;
    EXPECT_EQ(state, State(raw)) << "edited track " << t;
    const std::array<std::int64_t, TRACK_COUNT> changed = code.TakeChangedFrom();
    for (int u = 0; u < TRACK_COUNT; ++u) {
        const std::int64_t nFirst = FirstChangedColumn(before, ref, u);
        if (changed[static_cast<std::size_t>(u)] <= nFirst)
            continue;
        if (missed.nCount++ == 0)
            missed.strFirst = "edited track " + std::to_string(t) + ": track " + std::to_string(u) +
                              " changed from column " + std::to_string(nFirst) +
                              ", reported from " +
                              std::to_string(changed[static_cast<std::size_t>(u)]) + "\n" +
                              State(before) + "\n" + State(ref);
    }
    const std::int64_t nFrom = changed[static_cast<std::size_t>(t)];
    return nFrom > 0 && nFrom != INT64_MAX;
}

TEST(AlignIncremental, OneEditEqualsTheFullPasses) {
    int nLate = 0;
    MissedChanges missed;
    constexpr unsigned kSongs = 3000;
    for (unsigned seed = 1; seed <= kSongs; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SongGenerator gen(seed);
        CZelCode code;
        FillBody(code, gen.Song(40, gen.Shape()));
        nLate += CheckOneEdit(code, gen, missed) ? 1 : 0;
        if (HasFailure())
            return;
    }
    EXPECT_EQ(missed.nCount, 0) << missed.strFirst;
    // Many edits change their track only from some column on: the views repaint from there.
    EXPECT_GT(nLate, static_cast<int>(kSongs) / 3);
}

// Sessions of edits in a row on one song, each realigned where it changed: the song never
// drifts from what the full passes make of it.
TEST(AlignIncremental, EditingSessionEqualsTheFullPasses) {
    MissedChanges missed;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SongGenerator gen(seed + 500000);
        CZelCode code;
        FillBody(code, gen.Song(40, gen.Shape()));
        for (int step = 0; step < 20 && !HasFailure(); ++step)
            CheckOneEdit(code, gen, missed);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(missed.nCount, 0) << missed.strFirst;
}

// Cursor motion and a Delete at a track's end change nothing: no track is reported changed.
TEST(AlignIncremental, NothingChangedTouchesNothing) {
    SongGenerator gen(7);
    CZelCode code;
    FillBody(code, gen.Song(40));
    code.TakeChangedFrom();
    const std::string before = State(code);
    for (int t = 0; t < TRACK_COUNT; ++t) {
        code.PlaceCursor(t, code.WidthOfTrack(t) / 2);
        code.MoveCursorRight();
        code.MoveCursorDown();
        code.CursorToTrackEnd();
        code.DeleteColumns(0, 0);
    }
    EXPECT_EQ(State(code).substr(0, before.rfind('@')), before.substr(0, before.rfind('@')));
    for (std::int64_t nFrom : code.TakeChangedFrom())
        EXPECT_EQ(nFrom, INT64_MAX);
}

} // namespace
