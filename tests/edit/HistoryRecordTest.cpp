// The undo history's record of a realignment: kept apart as the change lists the alignment
// applied while a step is recorded and checked, and turned into the step's words only when
// the step keeps it. On thousands of seeded random songs and steps (one edit, or two edits
// with a realignment each, so that the second packs the first), one step is recorded twice
// on two copies of the song: once as the editor records it, once sealed (its realignment in
// words) before it is checked. Both must decide alike whether the song changed and what the
// step keeps, and undo and redo must give the same songs, the ones before and after the step.
#include "align/Align.h"
#include "model/ZelHistory.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/RandomSongs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every token of every track (tracks separated by a Null -2) and the cursor by its index.
struct Snapshot {
    std::vector<SongToken> tokens;
    int nCursorTrack = 0;
    std::size_t nCursor = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CZelCode& code) {
    Snapshot s;
    s.tokens = AllTokens(code);
    s.nCursorTrack = code.m_Cursor.m_nTrackNo;
    s.nCursor = code.Track(s.nCursorTrack).IndexOf(code.m_Cursor.m_pos);
    return s;
}

// One edit in one track and its realignment: at a token index (clamped to the track), a
// token text put in, or the token there deleted.
struct Edit {
    int nTrackNo;
    std::size_t nAt;
    QString strInsert; // empty: Delete
};

void Apply(CZelCode& code, const Edit& edit) {
    CZelTrack& track = code.Track(edit.nTrackNo);
    const std::size_t nAt = std::min(edit.nAt, track.GetCount());
    const CZelTrack::Nodes& nodes = track.GetSummary().nodes;
    code.m_Cursor = TrackPos{nAt < nodes.size() ? nodes[nAt] : nullptr, edit.nTrackNo};
    if (edit.strInsert.isEmpty()) {
        const int nCol = code.ColumnOf();
        code.DeleteColumns(nCol, nCol);
    } else {
        code.InsertTokensAtCursor(edit.strInsert);
    }
    AlignTrack(code, edit.nTrackNo);
}

// A song as the random generator makes it: aligned, with Nulls of its own, some with a number
// or a text.
void MakeSong(CZelCode& code, unsigned nSeed) {
    std::mt19937 rng(nSeed);
    QStringList tracks;
    const int nTracks = 1 + static_cast<int>(rng() % 6);
    for (int t = 0; t < nTracks; ++t)
        tracks.push_back(RandomTrack(rng, 30));
    SetSong(code, tracks);
    AlignAllTracks(code);
    MarkNulls(code, rng);
}

TEST(HistoryRecord, RealignmentKeptApartActsAsItsWords) {
    constexpr unsigned kCases = 4000;
    CZelRealigner realigner;
    realigner.pfnAlignTrack = &AlignTrack;
    realigner.pfnPlanAlignTrack = &PlanAlignTrack;
    std::map<CSongStep::Record, std::size_t> kept;
    std::size_t nTwoEdits = 0;
    std::size_t nNoChange = 0;
    for (unsigned nCase = 0; nCase < kCases; ++nCase) {
        SCOPED_TRACE(nCase);
        std::mt19937 rng(nCase);
        const unsigned nSongSeed = static_cast<unsigned>(rng());
        std::vector<Edit> edits(rng() % 4 == 0 ? 2 : 1);
        static const QString inserts[] = {u"a"_s, u"-"_s, u"[]"_s, u"[%2]"_s, u"ab[]"_s, QString()};
        for (Edit& edit : edits)
            edit = {static_cast<int>(rng() % 7), rng() % 40, inserts[rng() % std::size(inserts)]};

        // a: recorded as the editor records it; b: sealed before it is looked at.
        CZelCode codes[2];
        CZelHistory histories[2];
        std::optional<bool> changed[2];
        Snapshot before;
        Snapshot after;
        for (int n = 0; n < 2; ++n) {
            CZelCode& code = codes[n];
            MakeSong(code, nSongSeed);
            before = Take(code);
            histories[n].SetRealigner(realigner);
            histories[n].SetCompactFrom(0);
            CZelHeader header;
            CSongStep step;
            step.SetBefore(code, 0, header);
            code.SetRecorder(&step);
            for (const Edit& edit : edits)
                Apply(code, edit);
            code.SetRecorder(nullptr);
            step.SetAfter(code, 0, header);
            if (n == 1)
                step.Seal();
            after = Take(code);
            changed[n] = step.ChangesSong(code);
            if (*changed[n])
                histories[n].Push(std::move(step), code);
            else
                ASSERT_TRUE(Take(code).tokens == before.tokens);
        }
        ASSERT_EQ(changed[0], changed[1]);
        if (!*changed[0]) {
            ++nNoChange;
            continue;
        }
        ASSERT_EQ(histories[0].Step(0).Kept(), histories[1].Step(0).Kept());
        ++kept[histories[0].Step(0).Kept()];
        nTwoEdits += edits.size() == 2 ? 1U : 0U;
        for (int nRound = 0; nRound < 2; ++nRound) {
            for (int n = 0; n < 2; ++n) {
                CZelHeader header;
                histories[n].Undo(codes[n], header);
                ASSERT_TRUE(Take(codes[n]) == before) << "copy " << n;
                histories[n].Redo(codes[n], header);
                ASSERT_TRUE(Take(codes[n]) == after) << "copy " << n;
            }
        }
    }
    // Every kind of record, steps with two edits and inputs that change nothing, many times.
    EXPECT_GT(kept[CSongStep::Record::ALL], 1000U);
    EXPECT_GT(kept[CSongStep::Record::EDIT], 200U);
    EXPECT_GT(kept[CSongStep::Record::EDIT_AND_NULLS], 500U);
    EXPECT_GT(nTwoEdits, 500U);
    EXPECT_GT(nNoChange, 200U);
}

} // namespace
