// Seeded random track lines and whole-song token lists, for the random tests of the undo
// history: songs with notes, rests, plain Nulls, Nulls with a number and other events.
#pragma once

#include "model/ZelCode.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

struct SongToken {
    std::uint8_t nType;
    std::int32_t nIndex;
    QString strText;
    bool operator==(const SongToken&) const = default;
};

// Every token of every track, the tracks separated by a Null numbered -2.
std::vector<SongToken> AllTokens(const CZelCode& code);

// A track line of fewer than nPieces pieces.
QString RandomTrack(std::mt19937& rng, int nPieces);

// Nulls with a number or a text, which only the event dialog makes: some of the song's Null
// events take them.
void MarkNulls(CZelCode& code, std::mt19937& rng);
