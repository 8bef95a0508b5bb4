// Songs edited in place, as the editor does it (tokens typed, pasted and deleted in the
// middle, tokens given new values by the dialog): the song the edits leave must be the one
// the same tokens give when a song is built afresh from them, and the column arithmetic must
// be the walk's.
#include "align/Align.h"
#include "model/GapSong.h"

#include "tests/align/AlignTestUtil.h"
#include "tests/align/SongGenerator.h"

#include <gtest/gtest.h>

namespace {

// A few edits of track t through the body's operations, the cursor put anywhere first.
void Edit(CZelCode& code, int t, SongGenerator& gen) {
    for (int n = gen.Uniform(1, 4); n > 0; --n) {
        SetCursor(code, t, gen.Uniform(0, static_cast<int>(code.TrackLength(t))));
        const int r = gen.Uniform(0, 9);
        if (r < 4) {
            code.InsertAtCursor(gen.Token());
        } else if (r < 6) {
            const int lo = gen.Uniform(0, code.WidthOfTrack(t));
            code.DeleteColumns(lo, gen.Chance(50) ? lo : lo + gen.Uniform(1, 12));
        } else if (r < 8) {
            code.SetTokenAtCursor(gen.Chance(50) ? gen.Event() : gen.Note());
        } else {
            code.InsertTokensAtCursor(LineOf(gen.Run(gen.Uniform(1, 6), false)));
        }
    }
}

int WalkedColumn(const CZelCode& code) {
    int col = 0;
    std::size_t i = 0;
    code.ForEach(code.m_Cursor.m_nTrackNo, [&](const CZelObj& obj) {
        if (i++ < code.m_Cursor.m_nIndex)
            col += code.WidthOf(obj);
    });
    return col;
}

TEST(AlignInPlace, EditedSongEqualsTheSameSongBuiltAfresh) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SongGenerator gen(seed);
        CZelCode real;
        FillBody(real, gen.Song(12));
        for (int step = 0; step < 30; ++step) {
            const int t = gen.Uniform(0, TRACK_COUNT - 1);
            Edit(real, t, gen);
            // An aligned song is its own alignment: built afresh from its tokens (the values
            // of Nulls included) it stays as it is.
            CGapSong::Tracks tracks;
            for (int u = 0; u < TRACK_COUNT; ++u)
                tracks[static_cast<std::size_t>(u)] = real.Tokens(u);
            CGapSong fresh;
            fresh.Build(tracks);
            for (int u = 0; u < TRACK_COUNT; ++u)
                ASSERT_EQ(TracksText(std::array{fresh.Tokens(u)}),
                          TracksText(std::array{real.Tokens(u)}))
                    << "step " << step << ", track " << u;
            ASSERT_EQ(real.ColumnOf(), WalkedColumn(real)) << "step " << step;
        }
    }
}

} // namespace
