// Seeded song files for the benchmarks: songs shaped like the ones the editor saves, at a
// chosen size, and the hostile shapes a file can take.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace songgen {

// A song as the editor saves it: aligned (every slot all notes or all events, no slot of Null
// events alone), pages framed by [%8] and [%9] in track 0, programs and controllers at page
// starts, "[]" fillers, a dozen tracks of different lengths. About nBytes long.
QByteArray SavedSong(std::size_t nBytes, std::uint32_t nSeed);

// The same vocabulary, but all 19 tracks written without regard to each other: before
// alignment almost every slot is mixed. About nBytes long.
QByteArray IndependentSong(std::size_t nBytes, std::uint32_t nSeed);

// nSlots slots that are all mixed: in every slot some of the 19 tracks hold an event and the
// others a note.
QByteArray MixedSlotsSong(std::size_t nSlots, std::uint32_t nSeed);

// A song whose whole body is one track line of about nBytes of tokens.
QByteArray OneLineSong(std::size_t nBytes, std::uint32_t nSeed);

// nCount "[" characters and nothing else (not a song: the magic is missing).
QByteArray BracketFlood(std::size_t nCount);

// The magic, a header, and a line of track 0 made of nCount "[" characters.
QByteArray BracketLineSong(std::size_t nCount);

} // namespace songgen
