// Songs edited in place, as the editor does it (tokens inserted and removed in the middle,
// types changed on tokens that stand in tracks), then aligned: the tracks keep summaries
// between the calls, and the result must be that of the same song built afresh.
#include "align/Align.h"

#include "tests/align/AlignTestUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Drives one song through random edits and checks each alignment against a copy. The session's
// generator picks the tokens, edits and operations, while the edited song lives on from step to
// step, so whatever its tracks remember is carried along. Before each operation the song is copied
// token by token; both then get the same operation and must end in the same state.
class Session {
public:
    explicit Session(unsigned seed) : m_rng(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    CZelObj* RandomToken() {
        auto* p = new CZelObj;
        const int r = Uniform(0, 9);
        if (r < 5)
            p->Set(TYPE_NOTE, 0, QStringLiteral("a"));
        else if (r < 7)
            p->Set(TYPE_NULL, 0, QString());
        else
            p->Set(static_cast<std::uint8_t>(Uniform(TYPE_KERNEL, TYPE_SYSTEM)), 1, QString());
        return p;
    }

    // An index equal to the track's length walks off the last token and gives null, the end
    // position.
    POSITION At(const CZelTrack& track, int nIndex) {
        POSITION p = track.GetHeadPosition();
        for (int i = 0; i < nIndex; ++i)
            p = CZelTrack::NextOf(p);
        return p;
    }

    // A few changes to track t; the cursor, kept in track t, moves off a removed token.
    void Edit(CZelCode& code, int t) {
        CZelTrack& track = code.Track(t);
        for (int n = Uniform(1, 4); n > 0; --n) {
            const int nCount = static_cast<int>(track.GetCount());
            const int r = Uniform(0, 9);
            if (r < 4) {
                track.InsertBefore(At(track, Uniform(0, nCount)), RandomToken());
            } else if (r < 6 && nCount > 0) {
                POSITION p = At(track, Uniform(0, nCount - 1));
                // The cursor must step on before the removal, while the token is still linked to
                // its successor.
                if (code.m_Cursor.m_pos == p)
                    code.m_Cursor.m_pos = CZelTrack::NextOf(p);
                track.RemoveAt(p);
            } else if (r < 8 && nCount > 0) {
                CZelObj* p = At(track, Uniform(0, nCount - 1));
                // The kind changes through Set or by a plain write to the field; neither goes
                // through a call on the track.
                if (Uniform(0, 1))
                    p->Set(static_cast<std::uint8_t>(Uniform(0, 3)), 2, QString());
                else
                    p->m_nType = Uniform(0, 1) ? TYPE_NOTE : TYPE_NULL;
            } else {
                track.AddTail(RandomToken());
            }
        }
        code.m_Cursor = TrackPos{At(track, Uniform(0, static_cast<int>(track.GetCount()))), t};
    }

private:
    std::mt19937 m_rng;
};

// Tokens are only appended here, so the copy has no edits behind it. The cursor is carried over by
// index, because the new tokens have other addresses.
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

// Adds the widths of the tokens before the cursor: at index 2, those of tokens 0 and 1. A null
// cursor adds up the whole track.
int WalkedColumn(const CZelCode& code) {
    int col = 0;
    for (POSITION p = code.Track(code.m_Cursor.m_nTrackNo).GetHeadPosition();
         p != code.m_Cursor.m_pos; p = CZelTrack::NextOf(p))
        col += code.WidthOf(p);
    return col;
}

TEST(AlignInPlace, EditedSongAlignsLikeTheSameSongBuiltAfresh) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Session session(seed);
        CZelCode real;
        for (int t = 0; t < TRACK_COUNT; ++t)
            for (int n = session.Uniform(0, 12); n > 0; --n)
                real.Track(t).AddTail(session.RandomToken());
        AlignAllTracks(real);
        for (int step = 0; step < 30; ++step) {
            const int t = session.Uniform(0, TRACK_COUNT - 1);
            session.Edit(real, t);
            // Made anew in each step and filled before the operation, so both songs enter it with
            // equal tokens and cursor.
            CZelCode fresh;
            Copy(real, fresh);
            // Of ten draws, seven align the edited track, two align all and one only removes Null
            // slots, which can leave mixed slots for the next step to start from.
            const int nOp = session.Uniform(0, 9);
            if (nOp < 7) {
                AlignTrack(real, t);
                AlignTrack(fresh, t);
            } else if (nOp < 9) {
                AlignAllTracks(real);
                AlignAllTracks(fresh);
            } else {
                RemoveNullSlots(real);
                RemoveNullSlots(fresh);
            }
            ASSERT_EQ(State(real), State(fresh)) << "step " << step << ", track " << t;
            // The column is checked against a plain count, as the state comparison is a separate
            // check.
            ASSERT_EQ(real.ColumnOf(), WalkedColumn(real)) << "step " << step;
        }
    }
}

} // namespace
