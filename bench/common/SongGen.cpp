// The song generators of the benchmarks. Everything is drawn from one seeded generator of
// our own, so a seed gives the same bytes with any compiler and standard library.
#include "bench/common/SongGen.h"

#include <array>
#include <string>
#include <vector>

namespace songgen {
namespace {

constexpr int kTracks = 19;
// A pitch is an index into this string: 0 is "o", 12 is "a", 24 is "A" and 47 is "X".
constexpr std::string_view kAlphabet = "opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/";
constexpr int kPitches = 48; // the letters; "-" and "/" follow them

// SplitMix64: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint32_t nSeed) : m_state(0x9E3779B97F4A7C15ULL ^ nSeed) {}
    std::uint64_t Next() {
        // The state moves by an odd constant and wraps at 64 bits, so any seed will do, 0
        // included, and no state repeats before all 2^64 have been used.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Takes one draw whatever the result. Since all draws come from one sequence, adding, dropping
    // or reordering a call changes every byte generated after it for the same seed.
    bool OneIn(int n) { return Below(n) == 0; }

private:
    std::uint64_t m_state;
};

using Lines = std::array<std::string, kTracks>;

QByteArray Header(std::string_view title) {
    QByteArray text = "TZEL;\r\n\r\n[Program]\r\nVersion=ZELEdit ver1.0.1.4\r\n\r\n"
                      "[FileData]\r\nBuilder=bench\r\nTitle=";
    text.append(title.data(), static_cast<qsizetype>(title.size()));
    // The doubled backslashes put the characters \r\n into the comment's value as text; a real
    // line break there would end the entry. [Code] comes last because the track lines are appended
    // right behind it.
    text += "\r\nComment=generated\\r\\nfor the benchmarks\r\nDevice=GM\r\nTimeBase=480\r\n\r\n"
            "[SoundTest]\r\nTrack=0\r\nOctave=3\r\nRhythm=0\r\nProgram=0\r\n\r\n[Code]\r\n";
    return text;
}

QByteArray Assemble(std::string_view title, const Lines& lines) {
    QByteArray text = Header(title);
    qsizetype size = text.size();
    // Five bytes cover a two-digit track number, "=" and CR LF; tracks 0 to 9 need only four, so
    // the reserve is slightly generous.
    for (const std::string& line : lines)
        size += static_cast<qsizetype>(line.size()) + 5;
    text.reserve(size);
    // All 19 lines are written, also those of tracks without tokens, which become "5=" and a line
    // end.
    for (int t = 0; t < kTracks; ++t) {
        text += QByteArray::number(t);
        text += '=';
        const std::string& line = lines[static_cast<std::size_t>(t)];
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        text += "\r\n";
    }
    return text;
}

std::string Event(char marker, int nIndex, int nValue = -1) {
    std::string text = "[";
    text += marker;
    text += std::to_string(nIndex);
    // A negative value means none: Event('%', 3) gives "[%3]", while a value of 0 is written, as
    // in "[$64:0]".
    if (nValue >= 0) {
        text += ':';
        text += std::to_string(nValue);
    }
    text += ']';
    return text;
}

// An event a player track would hold in the middle of a page: controllers, velocity, octave.
std::string PlayerEvent(Rng& rng) {
    switch (rng.Below(6)) {
    case 0:
        return Event('$', 7, 60 + rng.Below(68)); // volume
    case 1:
        return Event('$', 10, rng.Below(128)); // pan
    case 2:
        return Event('$', 11, 40 + rng.Below(88)); // expression
    case 3:
        return Event('%', 5, 40 + rng.Below(88)); // velocity
    case 4:
        return Event('%', 4, rng.Below(8)); // octave
    default:
        return Event('$', 64, rng.OneIn(2) ? 127 : 0); // sustain pedal
    }
}

// An event of the system track: tempo changes and delta time.
std::string SystemEvent(Rng& rng) {
    return rng.OneIn(3) ? Event('%', 18, 120) : Event('#', 30, 60 + rng.Below(120));
}

// One note cell: a melody walks over the pitches with holds and rests, a rhythm track hits
// a few drum keys.
class Voice {
public:
    // The starting pitch lies in 12 to 35, the middle half of the range. A rhythm voice draws one
    // too, though its notes ignore it, so creating a voice costs one draw for either kind.
    explicit Voice(bool bRhythm, Rng& rng) : m_bRhythm(bRhythm), m_nPitch(12 + rng.Below(24)) {}
    char Next(Rng& rng) {
        if (m_bRhythm)
            return rng.OneIn(2) ? '/' : "acdf"[rng.Below(4)];
        // Of twelve outcomes two give "-", one gives "/" and nine move the melody. The pitch
        // survives the first three, so the walk goes on from where it was.
        const int r = rng.Below(12);
        if (r < 2)
            return '-';
        if (r < 3)
            return '/';
        // A step is -3 to +3 and is clamped to the letters: from 46, +3 gives 49 and becomes 47.
        // Without the upper limit the index could reach "-" and "/" or pass the end of the
        // alphabet.
        m_nPitch += rng.Below(7) - 3;
        if (m_nPitch < 0)
            m_nPitch = 0;
        if (m_nPitch >= kPitches)
            m_nPitch = kPitches - 1;
        return kAlphabet[static_cast<std::size_t>(m_nPitch)];
    }

private:
    bool m_bRhythm;
    int m_nPitch;
};

bool IsRhythmTrack(int t) {
    return t >= 16;
}

} // namespace

// Builds all tracks side by side, one slot at a time, so they stay aligned; nTotal tracks the size
// of the finished file and decides when each track stops.
QByteArray SavedSong(std::size_t nBytes, std::uint32_t nSeed) {
    Rng rng(nSeed);
    // The system track, 6 to 12 melody tracks and two or three rhythm tracks. Track 0 and
    // track 1 run to the end; the others stop somewhere in the second half of the song.
    std::array<bool, kTracks> reaching{};
    // These limits are compared with nTotal, the size of the whole file, not with the length of
    // the track's own line.
    std::array<std::size_t, kTracks> endAt{};
    std::vector<Voice> voices;
    const int nMelody = 6 + rng.Below(7);
    for (int t = 0; t < kTracks; ++t) {
        const bool bActive =
            t == 0 || t <= nMelody || t == 16 || t == 17 || (t == 18 && rng.OneIn(2));
        reaching[static_cast<std::size_t>(t)] = bActive;
        const auto nPercent = static_cast<std::size_t>(50 + rng.Below(51));
        // Dividing first keeps the product small: 10,000,000 bytes at 75 % give 100,000 * 75. The
        // remainder below 100 bytes is dropped.
        endAt[static_cast<std::size_t>(t)] = t <= 1 ? nBytes : nBytes / 100 * nPercent;
        // Idle tracks get a voice as well, because voices is indexed by track number.
        voices.emplace_back(IsRhythmTrack(t), rng);
    }

    Lines lines;
    // The title has to be the one passed to Assemble below, or the estimate is off by the
    // difference in length.
    std::size_t nTotal = static_cast<std::size_t>(Header("saved").size()) + kTracks * 5;
    // One slot: every track that still reaches it gets a token from make(t).
    const auto slot = [&](auto make) {
        for (int t = 0; t < kTracks; ++t) {
            const auto i = static_cast<std::size_t>(t);
            if (!reaching[i])
                continue;
            const std::string token = make(t);
            lines[i] += token;
            nTotal += token.size();
        }
        // Limits are checked only after the whole slot is written, so a track never drops out
        // halfway through one. A track that has stopped does not come back.
        for (std::size_t i = 0; i < kTracks; ++i)
            if (reaching[i] && nTotal >= endAt[i])
                reaching[i] = false;
    };
    const auto noteSlot = [&] {
        slot([&](int t) {
            if (t == 0)
                return std::string(1, '-');
            return std::string(1, voices[static_cast<std::size_t>(t)].Next(rng));
        });
    };

    for (int nPage = 0; nTotal < nBytes; ++nPage) {
        slot([&](int t) -> std::string {
            if (t == 0)
                return "[%8]";
            if (nPage == 0)
                return Event('%', 3, rng.Below(128)); // program
            return rng.OneIn(4) ? PlayerEvent(rng) : "[]";
        });
        if (nPage == 0)
            slot([&](int t) { return t == 0 ? std::string("[#30:120]") : Event('$', 7, 100); });
        // A page has 32 to 96 note slots, fewer when the size is reached first.
        const int nNoteSlots = 32 + rng.Below(65);
        for (int i = 0; i < nNoteSlots && nTotal < nBytes; ++i) {
            if (rng.OneIn(8)) {
                // A change in one to three tracks; the others hold fillers.
                std::vector<int> live;
                // This list cannot be empty: the loop runs only while nTotal is below nBytes, and
                // tracks 0 and 1 stop no earlier than that. Below(0) would divide by zero.
                for (int t = 0; t < kTracks; ++t)
                    if (reaching[static_cast<std::size_t>(t)])
                        live.push_back(t);
                std::array<bool, kTracks> changing{};
                // The same track may be picked twice, so three picks can mark just one. At least
                // one is marked, which keeps the slot from being all "[]".
                for (int n = 1 + rng.Below(3); n > 0; --n)
                    changing[static_cast<std::size_t>(
                        live[static_cast<std::size_t>(rng.Below(static_cast<int>(live.size())))])] =
                        true;
                slot([&](int t) -> std::string {
                    if (!changing[static_cast<std::size_t>(t)])
                        return "[]";
                    return t == 0 ? SystemEvent(rng) : PlayerEvent(rng);
                });
            }
            noteSlot();
        }
        slot([](int t) { return std::string(t == 0 ? "[%9]" : "[]"); });
    }
    return Assemble("saved", lines);
}

QByteArray IndependentSong(std::size_t nBytes, std::uint32_t nSeed) {
    Rng rng(nSeed);
    Lines lines;
    // Each track gets its share of the bytes; lengths differ from 80 % to 100 % of track 0.
    std::array<int, kTracks> weight{};
    int nWeights = 0;
    for (std::size_t i = 0; i < kTracks; ++i) {
        weight[i] = i == 0 ? 100 : 80 + rng.Below(21);
        nWeights += weight[i];
    }
    // nBytes must exceed the header's size, since this unsigned subtraction would otherwise wrap
    // to a huge body.
    const std::size_t nBody = nBytes - static_cast<std::size_t>(Header("independent").size());
    for (int t = 0; t < kTracks; ++t) {
        const auto i = static_cast<std::size_t>(t);
        // With a body of 1,000,000 and weights adding up to 1720, a unit is 581 bytes: track 0
        // gets 58,100 and a track of weight 80 gets 46,480.
        const std::size_t nShare =
            nBody / static_cast<std::size_t>(nWeights) * static_cast<std::size_t>(weight[i]);
        Voice voice(IsRhythmTrack(t), rng);
        std::string& line = lines[i];
        // The last token may overshoot the share, but tokens are at most 9 characters long, so 16
        // spare bytes avoid a reallocation.
        line.reserve(nShare + 16);
        while (line.size() < nShare) {
            if (rng.Below(100) < 20) {
                const int r = rng.Below(10);
                line += r == 0   ? std::string("[]")
                        : r == 1 ? std::string(rng.OneIn(2) ? "[%8]" : "[%9]")
                        : t == 0 ? SystemEvent(rng)
                                 : PlayerEvent(rng);
            } else {
                line += t == 0 ? '-' : voice.Next(rng);
            }
        }
    }
    return Assemble("independent", lines);
}

QByteArray MixedSlotsSong(std::size_t nSlots, std::uint32_t nSeed) {
    Rng rng(nSeed);
    Lines lines;
    // One melody voice serves tracks 0 to 15 and one rhythm voice the rest, so a walk continues
    // from track to track within a slot.
    std::array<Voice, 2> voices{Voice(false, rng), Voice(true, rng)};
    for (std::size_t k = 0; k < nSlots; ++k) {
        std::array<bool, kTracks> event{};
        int nEvents = 0;
        for (bool& b : event) {
            b = rng.OneIn(2);
            nEvents += b ? 1 : 0;
        }
        // A slot of only notes or only events is not mixed; flipping one random track leaves 1 or
        // 18 events.
        if (nEvents == 0 || nEvents == kTracks) {
            const auto i = static_cast<std::size_t>(rng.Below(kTracks));
            event[i] = !event[i];
        }
        for (int t = 0; t < kTracks; ++t) {
            const auto i = static_cast<std::size_t>(t);
            if (event[i])
                lines[i] += PlayerEvent(rng);
            else
                lines[i] += voices[IsRhythmTrack(t) ? 1 : 0].Next(rng);
        }
    }
    return Assemble("mixed", lines);
}

QByteArray OneLineSong(std::size_t nBytes, std::uint32_t nSeed) {
    Rng rng(nSeed);
    Lines lines;
    Voice voice(false, rng);
    std::string& line = lines[1];
    line.reserve(nBytes + 16);
    // nBytes counts this line alone; the header and the 18 empty track lines come on top.
    while (line.size() < nBytes)
        line += rng.Below(100) < 12 ? PlayerEvent(rng) : std::string(1, voice.Next(rng));
    return Assemble("one line", lines);
}

QByteArray BracketFlood(std::size_t nCount) {
    return QByteArray(static_cast<qsizetype>(nCount), '[');
}

QByteArray BracketLineSong(std::size_t nCount) {
    Lines lines;
    // No bracket is ever closed, so the line holds no complete event.
    lines[0].assign(nCount, '[');
    return Assemble("brackets", lines);
}

} // namespace songgen
