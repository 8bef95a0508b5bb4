// Seeded random songs and tokens for the alignment tests: mixes of notes, Nulls (plain, and
// with numbers and texts as the event dialog makes them) and other events, in the shapes the
// song body treats apart (long columns, Nulls at track ends, one track alone with events,
// one long line, tracks written without regard to each other).
#pragma once

#include "model/ZelCode.h"
#include "model/ZelObj.h"

#include <QString>
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

enum class SongShape { Mixed, LoneEvents, OneLine, Independent };

class SongGenerator {
public:
    explicit SongGenerator(unsigned seed) : m_rng(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    // Each song and each edit has its own mix, so that some are mostly notes, some mostly
    // Nulls, and runs of one kind occur.
    void NewMix() {
        m_nNotePercent = Uniform(0, 100);
        m_nNullPercent = Uniform(0, 100);
    }

    CZelObj Note() {
        return {TYPE_NOTE, 0, QString(QChar::fromLatin1("abcxyzAX-/"[Uniform(0, 9)]))};
    }
    // bValuedNulls: Nulls with a number or a text too (the dialog's; no file carries them).
    CZelObj Event(bool bValuedNulls = true) {
        if (Chance(m_nNullPercent)) {
            switch (bValuedNulls ? Uniform(0, 9) : 9) {
            case 0:
                return {TYPE_NULL, Uniform(1, 9), {}};
            case 1:
                return {TYPE_NULL, 0, QStringLiteral("t")};
            case 2:
                return {TYPE_NULL, Uniform(-3, 3), QStringLiteral("u")};
            default:
                return {};
            }
        }
        const auto nType = static_cast<std::uint8_t>(Uniform(TYPE_KERNEL, TYPE_SYSTEM));
        return {nType, Uniform(0, 127), Chance(30) ? QStringLiteral("v") : QString()};
    }
    CZelObj Token(bool bValuedNulls = true) {
        return Chance(m_nNotePercent) ? Note() : Event(bValuedNulls);
    }
    std::vector<CZelObj> Run(int n, bool bValuedNulls = true) {
        std::vector<CZelObj> run;
        for (int i = 0; i < n; ++i)
            run.push_back(Token(bValuedNulls));
        return run;
    }

    using Tracks = std::array<std::vector<CZelObj>, TRACK_COUNT>;

    // A song as a file may hold it (no Null carries a number or text), not aligned.
    Tracks Song(int nMaxLength, SongShape shape = SongShape::Mixed) {
        NewMix();
        Tracks tracks;
        switch (shape) {
        case SongShape::OneLine:
            // Mostly notes, each event alone between two of them, and now and then a run.
            m_nNotePercent = Uniform(70, 95);
            tracks[static_cast<std::size_t>(Uniform(0, 2))] = Run(nMaxLength, false);
            return tracks;
        case SongShape::Independent:
            for (auto& track : tracks) {
                NewMix();
                m_nNotePercent = std::max(m_nNotePercent, 50);
                track = Run(Uniform(nMaxLength * 4 / 5, nMaxLength), false);
            }
            return tracks;
        case SongShape::LoneEvents: {
            // One track holds events, the others notes only.
            const auto nEvents = static_cast<std::size_t>(Uniform(0, 3));
            for (std::size_t t = 0; t < 4; ++t) {
                const int n = Uniform(0, nMaxLength);
                for (int i = 0; i < n; ++i)
                    tracks[t].push_back(t == nEvents ? Token(false) : Note());
            }
            return tracks;
        }
        case SongShape::Mixed:
            break;
        }
        const int nMax = Uniform(0, nMaxLength);
        const int nEmptyPercent = Uniform(0, 80);
        for (auto& track : tracks) {
            if (Chance(nEmptyPercent))
                continue;
            track = Run(Uniform(0, nMax), false);
            if (Chance(4)) // a column longer than 64 rows
                for (int i = Uniform(60, 140); i > 0; --i)
                    track.insert(track.begin() + static_cast<std::ptrdiff_t>(track.size() / 2),
                                 Event(false));
            if (Chance(20)) // Nulls the file put at the track's end
                for (int i = Uniform(1, 3); i > 0; --i)
                    track.push_back(Chance(70) ? CZelObj{} : Event(false));
        }
        return tracks;
    }

    SongShape Shape() {
        const int r = Uniform(1, 100);
        return r <= 70   ? SongShape::Mixed
               : r <= 80 ? SongShape::LoneEvents
               : r <= 90 ? SongShape::OneLine
                         : SongShape::Independent;
    }

protected:
    std::mt19937 m_rng;
    int m_nNotePercent = 50;
    int m_nNullPercent = 50;
};

// The file form of a track: a line of token texts.
inline QString LineOf(const std::vector<CZelObj>& track) {
    std::u16string text;
    for (const CZelObj& obj : track)
        obj.AppendTokenTo(text);
    return QString::fromStdU16String(text);
}

// Fills a song body as the reader does.
inline void FillBody(CZelCode& code, const SongGenerator::Tracks& tracks) {
    code.Clear();
    for (int t = 0; t < TRACK_COUNT; ++t)
        code.AppendTokens(t, LineOf(tracks[static_cast<std::size_t>(t)]));
    code.AlignAll();
    code.CursorToStart();
}
