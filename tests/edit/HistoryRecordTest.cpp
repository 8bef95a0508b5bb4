// The undo history's record of a step: on thousands of seeded random songs, one step of one
// edit, or of two edits in different tracks (so that the second realigns over the first),
// each realigning as it goes. The step decides whether the song changed as the tokens do, and
// undo and redo give exactly the songs before and after it, Null events' numbers and texts
// included.
#include "history/ZelHistory.h"
#include "tests/edit/EditHost.h"
#include "tests/edit/RandomSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every token of every track (tracks separated by a Null -2) and the cursor by its index.
struct Snapshot {
    std::vector<SongToken> tokens;
    TrackPos cursor;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CZelCode& code) {
    return {AllTokens(code), code.m_Cursor};
}

// One edit in one track: at a token index (clamped to the track), a token text put in, or
// the token there deleted.
struct Edit {
    int nTrackNo;
    std::size_t nAt;
    QString strInsert; // empty: Delete
};

void Apply(CZelCode& code, const Edit& edit) {
    code.m_Cursor = TrackPos{std::min(edit.nAt, code.TrackLength(edit.nTrackNo)), edit.nTrackNo};
    if (edit.strInsert.isEmpty()) {
        const int nCol = code.ColumnOf();
        code.DeleteColumns(nCol, nCol);
    } else {
        code.InsertTokensAtCursor(edit.strInsert);
    }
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
    MarkNulls(code, rng);
}

TEST(HistoryRecord, StepsGiveBackTheSongsAroundThem) {
    constexpr unsigned kCases = 4000;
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

        CZelCode code;
        MakeSong(code, nSongSeed);
        const Snapshot before = Take(code);
        CZelHeader header;
        CSongStep step;
        step.SetBefore(code, 0, header);
        code.SetRecorder(step.Edits());
        for (const Edit& edit : edits)
            Apply(code, edit);
        code.SetRecorder(nullptr);
        step.SetAfter(code, 0, header);
        const Snapshot after = Take(code);
        const bool bChanged = step.ChangesSong();
        ASSERT_EQ(bChanged, after.tokens != before.tokens);
        if (!bChanged) {
            ++nNoChange;
            continue;
        }
        nTwoEdits += edits.size() == 2 ? 1U : 0U;
        CZelHistory history;
        history.Push(std::move(step));
        for (int nRound = 0; nRound < 2; ++nRound) {
            history.Undo(code, header);
            ASSERT_TRUE(Take(code) == before);
            history.Redo(code, header);
            ASSERT_TRUE(Take(code) == after);
        }
    }
    // Steps with two edits and inputs that change nothing, many times.
    EXPECT_GT(nTwoEdits, 500U);
    EXPECT_GT(nNoChange, 200U);
}

} // namespace
