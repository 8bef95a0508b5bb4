// The song copied in steps (CSongSnapshot) gives exactly the writer's bytes, whatever the step
// size, on seeded random songs; the steps copy no more tokens than asked.
#include "format/SongSnapshot.h"

#include "format/ZelWriter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A number from 0 to n - 1.
int Pick(std::mt19937& rng, qsizetype n) {
    return static_cast<int>(rng() % static_cast<std::mt19937::result_type>(n));
}

// A random song: note cells, Null events, events with and without value texts (Japanese,
// characters code page 932 lacks), tracks of different lengths, some empty; a header with a
// comment holding CR LF.
void RandomSong(std::mt19937& rng, CZelHeader& header, CZelCode& code) {
    const QStringList values = {QString(), QStringLiteral("100"), QStringLiteral("ピアノ"),
                                QStringLiteral("a:b"), QStringLiteral("\U0001F3B5")};
    const QString notes = QStringLiteral("opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/");
    header.m_strTitle = QStringLiteral("曲 %1").arg(Pick(rng, 1000));
    header.m_strComment = QStringLiteral("一行目\r\n二行目");
    header.m_strBuilder = QStringLiteral("builder");
    header.m_nTimeBase = Pick(rng, 1000);
    header.m_bRhythm = Pick(rng, 2) == 0;
    // Filled as the reader fills a song.
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const int nTokens = Pick(rng, 4) == 0 ? 0 : Pick(rng, 300);
        QString line;
        for (int i = 0; i < nTokens; ++i) {
            switch (Pick(rng, 5)) {
            case 0:
                line += QStringLiteral("[]");
                break;
            case 1: {
                const QString& value = values[Pick(rng, values.size())];
                line += QStringLiteral("[%1%2%3]")
                            .arg(QStringLiteral("%$#").at(Pick(rng, 3)))
                            .arg(Pick(rng, 200) - 20)
                            .arg(value.isEmpty() ? QString() : u':' + value);
                break;
            }
            default:
                line += notes.at(Pick(rng, notes.size()));
            }
        }
        code.AppendTokens(t, line);
    }
    code.AlignAll();
}

TEST(SongSnapshotTest, StepsGiveTheWritersBytes) {
    std::mt19937 rng(20261216);
    for (int nSong = 0; nSong < 200; ++nSong) {
        CZelHeader header;
        CZelCode code;
        RandomSong(rng, header, code);
        const QByteArray expected = SongBytes(header, code);
        for (const std::size_t nStep : {std::size_t{0}, std::size_t{1}, std::size_t{7},
                                        static_cast<std::size_t>(Pick(rng, 500) + 1)}) {
            CSongSnapshot snapshot(header);
            int nSteps = 0;
            std::size_t nBefore = 0;
            while (!snapshot.Step(code, nStep)) {
                ++nSteps;
                ASSERT_LE(snapshot.TokenCount() - nBefore, nStep) << "song " << nSong;
                nBefore = snapshot.TokenCount();
                ASSERT_LT(nSteps, 100000);
            }
            ASSERT_EQ(snapshot.Bytes(), expected) << "song " << nSong << ", step " << nStep;
        }
    }
}

TEST(SongSnapshotTest, EmptySongAndTheStepLimit) {
    CZelHeader header;
    CZelCode code;
    CSongSnapshot empty(header);
    EXPECT_TRUE(empty.Step(code, 1));
    EXPECT_EQ(empty.Bytes(), SongBytes(header, code));

    FillTracks(code, {"[%1]bc", "", "[%8]de"});
    CSongSnapshot snapshot(header);
    EXPECT_FALSE(snapshot.Step(code, 2));
    EXPECT_EQ(snapshot.TokenCount(), 2U);
    EXPECT_FALSE(snapshot.Step(code, 2)); // c, then [%8] of track 2
    EXPECT_EQ(snapshot.TokenCount(), 4U);
    EXPECT_TRUE(snapshot.Step(code, 2));
    EXPECT_EQ(snapshot.TokenCount(), 6U);
    EXPECT_TRUE(snapshot.IsComplete());
    EXPECT_EQ(snapshot.Bytes(), SongBytes(header, code));
}

} // namespace
