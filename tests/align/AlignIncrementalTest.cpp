// The realignment that starts where an edit changed its track, on thousands of random songs
// edited in place through the track's own operations (one token, a run, removals, a change
// of kind), against the realignment that reads every track from slot 0 (LegacyAlign) and
// against aligning the whole song anew.
#include "align/Align.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/align/LegacyAlign.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

class Random {
public:
    explicit Random(unsigned seed) : m_rng(seed) {}
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    void NewMix() {
        m_nNotePercent = Uniform(10, 100);
        m_nNullPercent = Uniform(0, 100);
    }

    CZelObj* NewToken() {
        auto* p = new CZelObj;
        if (Chance(m_nNotePercent))
            p->Set(TYPE_NOTE, 0, QString(QChar::fromLatin1("abcxyz"[Uniform(0, 5)])));
        else if (Chance(m_nNullPercent))
            p->Set(TYPE_NULL, 0, {});
        else
            p->Set(static_cast<std::uint8_t>(Uniform(TYPE_KERNEL, TYPE_SYSTEM)), Uniform(0, 9), {});
        return p;
    }

private:
    std::mt19937 m_rng;
    int m_nNotePercent = 50;
    int m_nNullPercent = 50;
};

POSITION At(const CZelTrack& track, int nIndex) {
    POSITION p = track.GetHeadPosition();
    for (int i = 0; i < nIndex; ++i)
        p = CZelTrack::NextOf(p);
    return p;
}

// A random song, aligned as a song is after opening.
void MakeSong(CZelCode& code, Random& rnd) {
    code.Clear();
    rnd.NewMix();
    const int nMaxLength = rnd.Uniform(0, 40);
    const int nEmptyPercent = rnd.Uniform(0, 60);
    for (int t = 0; t < TRACK_COUNT; ++t) {
        if (rnd.Chance(nEmptyPercent))
            continue;
        for (int n = rnd.Uniform(0, nMaxLength); n > 0; --n)
            code.Track(t).AddTail(rnd.NewToken());
    }
    code.m_Cursor = TrackPos{code.Track(0).GetHeadPosition(), 0};
    AlignAllTracks(code);
}

// Edits track t in place as the editing commands do: tokens typed or pasted, tokens deleted,
// now and then a token that changes kind (an event dialog).
void EditTrack(CZelCode& code, int t, Random& rnd) {
    CZelTrack& track = code.Track(t);
    rnd.NewMix();
    for (int nEdits = rnd.Uniform(1, 3); nEdits > 0; --nEdits) {
        const int nSize = static_cast<int>(track.GetCount());
        const int nWhat = rnd.Uniform(1, 100);
        if (nSize > 0 && nWhat <= 35) {
            const int at = rnd.Uniform(0, nSize - 1);
            const int n = rnd.Uniform(1, std::min(3, nSize - at));
            if (rnd.Chance(50)) {
                for (int i = 0; i < n; ++i)
                    track.RemoveAt(At(track, at));
            } else {
                std::vector<CZelTrack::Change> changes;
                for (int i = 0; i < n; ++i)
                    changes.push_back({static_cast<std::size_t>(at + i), 0, true});
                track.ApplyChanges(changes, nullptr);
            }
        } else if (nSize > 0 && nWhat <= 40) {
            CZelObj* p = At(track, rnd.Uniform(0, nSize - 1));
            p->m_nType = p->IsNote() ? TYPE_KERNEL : TYPE_NOTE;
        } else if (nWhat <= 75) {
            track.InsertBefore(At(track, rnd.Uniform(0, nSize)), rnd.NewToken());
        } else {
            std::vector<CZelObj*> run;
            for (int n = rnd.Uniform(1, 6); n > 0; --n)
                run.push_back(rnd.NewToken());
            track.InsertRunBefore(At(track, rnd.Uniform(0, nSize)), run);
        }
    }
    code.m_Cursor = TrackPos{At(track, rnd.Uniform(0, static_cast<int>(track.GetCount()))), t};
}

// A copy of the song built anew, token by token, with the cursor at the same place.
void Copy(const CZelCode& from, CZelCode& to) {
    to.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t) {
        for (const CZelObj& obj : from.Track(t)) {
            auto* p = new CZelObj;
            p->Set(obj.m_nType, obj.m_nIndex, obj.m_strText);
            to.Track(t).AddTail(p);
        }
    }
    SetCursor(to, from.m_Cursor.m_nTrackNo, CursorIndex(from));
}

// One edit of an aligned song, realigned in place; the same edit realigned by the reference
// walk and by aligning everything anew. Returns whether the realignment could start after
// slot 0.
bool CheckOneEdit(CZelCode& real, Random& rnd) {
    const int t = rnd.Uniform(0, TRACK_COUNT - 1);
    EditTrack(real, t, rnd);
    CZelCode legacyCopy;
    CZelCode fresh;
    Copy(real, legacyCopy);
    Copy(real, fresh);
    const bool bLate = real.Track(t).ChangedFrom() > 0;
    // The tracks that end before the first changed slot are neither read nor changed.
    std::array<std::uint64_t, TRACK_COUNT> versions{};
    std::array<std::size_t, TRACK_COUNT> counts{};
    for (int u = 0; u < TRACK_COUNT; ++u) {
        versions[static_cast<std::size_t>(u)] = real.Track(u).GetVersion();
        counts[static_cast<std::size_t>(u)] = real.Track(u).GetCount();
    }
    const std::size_t nFrom = real.Track(t).ChangedFrom();

    AlignTrack(real, t);
    legacy::AlignTrack(legacyCopy, t);
    AlignAllTracks(fresh);
    const std::string state = State(real);
    EXPECT_EQ(state, State(legacyCopy)) << "edited track " << t;
    EXPECT_EQ(state, State(fresh)) << "edited track " << t;
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u != t && counts[static_cast<std::size_t>(u)] <= nFrom) {
            EXPECT_EQ(real.Track(u).GetVersion(), versions[static_cast<std::size_t>(u)])
                << "track " << u << " ends before slot " << nFrom;
        }
    }
    return bLate;
}

TEST(AlignIncremental, OneEditEqualsTheFullPasses) {
    int nLate = 0;
    constexpr unsigned kSongs = 3000;
    for (unsigned seed = 1; seed <= kSongs; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random rnd(seed);
        CZelCode real;
        MakeSong(real, rnd);
        nLate += CheckOneEdit(real, rnd) ? 1 : 0;
        if (HasFailure())
            return;
    }
    // Many cases take the path that starts late (the others changed a kind in place, or
    // their first change was at slot 0).
    EXPECT_GT(nLate, static_cast<int>(kSongs) / 3);
}

// Sessions of edits in a row on one song, each realigned where it changed: the song never
// drifts from what the full passes make of it.
TEST(AlignIncremental, EditingSessionEqualsTheFullPasses) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random rnd(seed + 500000);
        CZelCode real;
        MakeSong(real, rnd);
        for (int step = 0; step < 20 && !HasFailure(); ++step)
            CheckOneEdit(real, rnd);
        if (HasFailure())
            return;
    }
}

// Realigning a song that nothing changed since it was aligned touches no track.
TEST(AlignIncremental, NothingChangedTouchesNothing) {
    Random rnd(7);
    CZelCode code;
    MakeSong(code, rnd);
    std::array<std::uint64_t, TRACK_COUNT> versions{};
    for (int u = 0; u < TRACK_COUNT; ++u)
        versions[static_cast<std::size_t>(u)] = code.Track(u).GetVersion();
    const std::string before = State(code);
    for (int t = 0; t < TRACK_COUNT; ++t)
        AlignTrack(code, t);
    EXPECT_EQ(State(code), before);
    for (int u = 0; u < TRACK_COUNT; ++u)
        EXPECT_EQ(code.Track(u).GetVersion(), versions[static_cast<std::size_t>(u)]);
}

} // namespace
