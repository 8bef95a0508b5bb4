// Random songs against a slow, step-by-step rendering of the alignment passes, which
// recounts every slot on each pass: whole-song alignment, Null-slot removal and the
// alignment after an edit of one track must all give the same songs and cursors.
#include "align/Align.h"

#include "tests/align/AlignTestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// --- The reference: the passes exactly as they are described, without shortcuts. ---

void ReferenceRemoveNullSlots(CZelCode& code) {
    std::vector<int> nonNull; // C[k]
    for (const CZelTrack& track : code.m_Track) {
        std::size_t k = 0;
        for (const CZelObj& obj : track) {
            if (k == nonNull.size())
                nonNull.push_back(0);
            if (obj.m_nType != TYPE_NULL)
                ++nonNull[k];
            ++k;
        }
    }
    for (int t = 0; t < TRACK_COUNT; ++t) {
        CZelTrack& track = code.Track(t);
        std::size_t k = 0;
        for (POSITION p = track.GetHeadPosition(); p; ++k) {
            POSITION next = CZelTrack::NextOf(p);
            if (nonNull[k] == 0) {
                if (code.m_Cursor == TrackPos{p, t})
                    code.m_Cursor.m_pos = next;
                track.RemoveAt(p);
            }
            p = next;
        }
    }
}

void ReferenceAlignAllTracks(CZelCode& code) {
    for (bool bChanged = true; bChanged;) {
        std::vector<int> events; // E[k]
        std::vector<int> reach;  // N[k]
        for (const CZelTrack& track : code.m_Track) {
            std::size_t k = 0;
            for (const CZelObj& obj : track) {
                if (k == reach.size()) {
                    reach.push_back(0);
                    events.push_back(0);
                }
                ++reach[k];
                if (obj.IsEvent())
                    ++events[k];
                ++k;
            }
        }
        bChanged = false;
        for (CZelTrack& track : code.m_Track) {
            std::size_t k = 0;
            for (POSITION p = track.GetHeadPosition(); p; p = CZelTrack::NextOf(p), ++k) {
                if (events[k] > 0 && events[k] < reach[k]) {
                    if (p->IsNote()) {
                        track.InsertBefore(p, new CZelObj);
                        bChanged = true;
                    }
                    break;
                }
            }
        }
    }
    ReferenceRemoveNullSlots(code);
}

// The walk for one edited track, with the reference kinds in a vector that takes its new
// entries in the middle.
void ReferenceAlignTrack(CZelCode& code, int nTrackNo) {
    std::vector<bool> ref; // K[k]: true for an event
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u == nTrackNo)
            continue;
        std::size_t k = 0;
        for (const CZelObj& obj : code.Track(u)) {
            if (k == ref.size())
                ref.push_back(obj.IsEvent());
            ++k;
        }
    }
    CZelTrack& edited = code.Track(nTrackNo);
    std::size_t k = 0;
    for (POSITION p = edited.GetHeadPosition(); p && k < ref.size();) {
        if (ref[k] && p->IsNote()) {
            edited.InsertBefore(p, new CZelObj);
            ++k;
        } else if (!ref[k] && p->IsEvent()) {
            ref.insert(ref.begin() + static_cast<std::ptrdiff_t>(k), true);
            ++k;
            p = CZelTrack::NextOf(p);
        } else {
            ++k;
            p = CZelTrack::NextOf(p);
        }
    }
    for (int u = 0; u < TRACK_COUNT; ++u) {
        if (u == nTrackNo)
            continue;
        CZelTrack& track = code.Track(u);
        k = 0;
        for (POSITION p = track.GetHeadPosition(); p && k < ref.size(); ++k) {
            if (ref[k] && p->IsNote())
                track.InsertBefore(p, new CZelObj);
            else
                p = CZelTrack::NextOf(p);
        }
    }
    ReferenceRemoveNullSlots(code);
}

// --- Random songs. ---

struct Token {
    std::uint8_t nType;
    std::int32_t nIndex;
    QString strText;
};
using Song = std::vector<std::vector<Token>>; // TRACK_COUNT tracks

struct Cursor {
    int nTrackNo;
    int nIndex;
};

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    // Each song has its own mix of notes, Null events and other events, so that some are
    // mostly notes, some mostly Nulls, and runs of one kind occur.
    void NewMix() {
        m_nNotePercent = Uniform(0, 100);
        m_nNullPercent = Uniform(0, 100);
    }

    Token RandomToken() {
        if (Chance(m_nNotePercent))
            return {TYPE_NOTE, 0, QString(QChar::fromLatin1("abcxyzAX-/"[Uniform(0, 9)]))};
        if (Chance(m_nNullPercent)) {
            if (Chance(90))
                return {TYPE_NULL, 0, {}};
            return {TYPE_NULL, Uniform(1, 9), QStringLiteral("t")}; // a Null from the dialog
        }
        const auto nType = static_cast<std::uint8_t>(Uniform(TYPE_KERNEL, TYPE_SYSTEM));
        return {nType, Uniform(0, 127), Chance(30) ? QStringLiteral("v") : QString()};
    }

    Song RandomSong() {
        NewMix();
        Song song(TRACK_COUNT);
        const int nMaxLength = Uniform(0, 14);
        const int nEmptyPercent = Uniform(0, 80);
        for (auto& track : song) {
            if (Chance(nEmptyPercent))
                continue;
            const int n = Uniform(0, nMaxLength);
            for (int i = 0; i < n; ++i)
                track.push_back(RandomToken());
        }
        return song;
    }

    Cursor RandomCursor(const Song& song, int nTrackNo) {
        const auto& track = song[static_cast<std::size_t>(nTrackNo)];
        return {nTrackNo, Uniform(0, static_cast<int>(track.size()))};
    }
    Cursor RandomCursor(const Song& song) {
        return RandomCursor(song, Uniform(0, TRACK_COUNT - 1));
    }

    // Inserts and deletes a few tokens, single ones and runs, as typing and pasting do.
    void Edit(std::vector<Token>& track) {
        for (int nEdits = Uniform(1, 4); nEdits > 0; --nEdits) {
            const int nSize = static_cast<int>(track.size());
            if (nSize > 0 && Chance(40)) {
                const int at = Uniform(0, nSize - 1);
                const int n = Uniform(1, std::min(3, nSize - at));
                track.erase(track.begin() + at, track.begin() + at + n);
            } else {
                const int at = Uniform(0, nSize);
                std::vector<Token> run;
                for (int n = Chance(70) ? 1 : Uniform(2, 6); n > 0; --n)
                    run.push_back(RandomToken());
                track.insert(track.begin() + at, run.begin(), run.end());
            }
        }
    }

private:
    std::mt19937 m_rng;
    int m_nNotePercent = 50;
    int m_nNullPercent = 50;
};

void Build(CZelCode& code, const Song& song, Cursor cursor) {
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t) {
        for (const Token& token : song[static_cast<std::size_t>(t)]) {
            auto* p = new CZelObj;
            p->Set(token.nType, token.nIndex, token.strText);
            code.Track(t).AddTail(p);
        }
    }
    SetCursor(code, cursor.nTrackNo, cursor.nIndex);
}

Song Read(const CZelCode& code) {
    Song song(TRACK_COUNT);
    for (int t = 0; t < TRACK_COUNT; ++t)
        for (const CZelObj& obj : code.Track(t))
            song[static_cast<std::size_t>(t)].push_back({obj.m_nType, obj.m_nIndex, obj.m_strText});
    return song;
}

// The two rules every aligned song obeys, checked on their own terms.
void ExpectAligned(const CZelCode& code) {
    std::vector<int> reach, events, nonNull;
    for (const CZelTrack& track : code.m_Track) {
        std::size_t k = 0;
        for (const CZelObj& obj : track) {
            if (k == reach.size()) {
                reach.push_back(0);
                events.push_back(0);
                nonNull.push_back(0);
            }
            ++reach[k];
            events[k] += obj.IsEvent() ? 1 : 0;
            nonNull[k] += obj.m_nType != TYPE_NULL ? 1 : 0;
            ++k;
        }
    }
    for (std::size_t k = 0; k < reach.size(); ++k) {
        EXPECT_TRUE(events[k] == 0 || events[k] == reach[k]) << "mixed slot " << k;
        EXPECT_GT(nonNull[k], 0) << "Null slot " << k;
    }
}

constexpr unsigned SONGS = 1500;

TEST(AlignRandom, AlignAllTracksEqualsThePasses) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generator gen(seed);
        const Song song = gen.RandomSong();
        const Cursor cursor = gen.RandomCursor(song);
        CZelCode real, reference;
        Build(real, song, cursor);
        Build(reference, song, cursor);
        AlignAllTracks(real);
        ReferenceAlignAllTracks(reference);
        ASSERT_EQ(State(real), State(reference));
        ExpectAligned(real);
    }
}

TEST(AlignRandom, RemoveNullSlotsEqualsTheReference) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generator gen(seed + 100000);
        const Song song = gen.RandomSong();
        const Cursor cursor = gen.RandomCursor(song);
        CZelCode real, reference;
        Build(real, song, cursor);
        Build(reference, song, cursor);
        RemoveNullSlots(real);
        ReferenceRemoveNullSlots(reference);
        ASSERT_EQ(State(real), State(reference));
    }
}

// An aligned song, one of its tracks edited: aligning that track alone gives the song that
// aligning everything from scratch gives.
TEST(AlignRandom, AlignTrackAfterAnEditEqualsThePasses) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generator gen(seed + 200000);
        CZelCode base;
        Build(base, gen.RandomSong(), Cursor{0, 0});
        AlignAllTracks(base);
        Song song = Read(base);

        const int t = gen.Uniform(0, TRACK_COUNT - 1);
        gen.NewMix();
        gen.Edit(song[static_cast<std::size_t>(t)]);
        // Editing commands leave the cursor in the edited track; the rule for others holds
        // all the same.
        const Cursor cursor = gen.Chance(80) ? gen.RandomCursor(song, t) : gen.RandomCursor(song);

        CZelCode real, reference;
        Build(real, song, cursor);
        Build(reference, song, cursor);
        AlignTrack(real, t);
        ReferenceAlignAllTracks(reference);
        ASSERT_EQ(State(real), State(reference)) << "edited track " << t;
        ExpectAligned(real);
    }
}

// On songs whose other tracks are not aligned either, AlignTrack still does exactly the
// walk: fillers only where the reference kinds call for them.
TEST(AlignRandom, AlignTrackOnAnySongEqualsTheWalk) {
    for (unsigned seed = 1; seed <= SONGS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generator gen(seed + 400000);
        const Song song = gen.RandomSong();
        const int t = gen.Uniform(0, TRACK_COUNT - 1);
        const Cursor cursor = gen.RandomCursor(song);
        CZelCode real, reference;
        Build(real, song, cursor);
        Build(reference, song, cursor);
        AlignTrack(real, t);
        ReferenceAlignTrack(reference, t);
        ASSERT_EQ(State(real), State(reference)) << "track " << t;
    }
}

// Many edits in a row, each followed by AlignTrack, as in an editing session: the song
// stays what aligning from scratch would make of it.
TEST(AlignRandom, EditingSessionStaysEqualToThePasses) {
    for (unsigned seed = 1; seed <= SONGS / 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generator gen(seed + 300000);
        CZelCode real;
        Build(real, gen.RandomSong(), Cursor{0, 0});
        AlignAllTracks(real);
        for (int step = 0; step < 30; ++step) {
            Song song = Read(real);
            const int t = gen.Uniform(0, TRACK_COUNT - 1);
            gen.Edit(song[static_cast<std::size_t>(t)]);
            const Cursor cursor = gen.RandomCursor(song, t);
            CZelCode reference;
            Build(real, song, cursor);
            Build(reference, song, cursor);
            AlignTrack(real, t);
            ReferenceAlignAllTracks(reference);
            ASSERT_EQ(State(real), State(reference)) << "step " << step << ", track " << t;
        }
    }
}

} // namespace
