// The gap model: a note typed at the start, in the middle and at the end of track 1 of the
// generated 1 MB and 10 MB songs and at the start of the hostile songs (the splice and its
// realignment, and the cursor's column the view then asks for), building the song from what
// the reader gives, and the bytes per token the gap model holds after building. The token lists
// it replaced are gone; their figures stand in budgets.py as fixed limits. Each keystroke gets a
// freshly opened song (untimed): the first key after opening is the one that may remove a track's
// spacer Nulls; "key_again" rows type one key after another into one song. The streaming build from
// the lines of token text is measured for its time and for its peak of heap per token: every heap
// block counts (HeapCount.cpp).
#include "bench/common/SongGen.h"
#include "bench/core/CoreSong.h"
#include "bench/core/HeapCount.h"
#include "format/ZelReader.h"
#include "model/GapSong.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr int kEditTrack = 1;

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const QByteArray& Saved(std::size_t nBytes) {
    static std::map<std::size_t, QByteArray> cache;
    auto it = cache.find(nBytes);
    if (it == cache.end())
        it = cache.emplace(nBytes, songgen::SavedSong(nBytes, kSeed)).first;
    return it->second;
}

// The hostile shapes: tracks written without regard to each other, 50,000 slots of 19 tracks
// each mixed before alignment, one long line.
const QByteArray& Independent() {
    static const QByteArray bytes = songgen::IndependentSong(1'000'000, kSeed);
    return bytes;
}
const QByteArray& MixedSlots() {
    static const QByteArray bytes = songgen::MixedSlotsSong(50'000, kSeed);
    return bytes;
}
const QByteArray& OneLine() {
    static const QByteArray bytes = songgen::OneLineSong(1'000'000, kSeed);
    return bytes;
}
const QByteArray& OneLine10MB() {
    static const QByteArray bytes = songgen::OneLineSong(10'000'000, kSeed);
    return bytes;
}

// The tracks of the opened song (Build aligns them again, which leaves them as they are).
CGapSong::Tracks ReaderTracks(const QByteArray& bytes) {
    CZelHeader header;
    CZelCode code;
    LoadSongBytes(bytes, header, code);
    code.AlignAll();
    CGapSong::Tracks tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks[static_cast<std::size_t>(t)] = code.Tokens(t);
    return tracks;
}

enum class Where { Start, Middle, End };

// The cursor's index for a keystroke in track 1 of an opened song.
std::size_t EditIndex(CZelCode& code, Where where) {
    switch (where) {
    case Where::Start:
        code.m_Cursor = TrackPos{0, kEditTrack};
        break;
    case Where::Middle:
        CursorToMiddleNote(code, kEditTrack);
        break;
    case Where::End:
        code.m_Cursor = TrackPos{code.TrackLength(kEditTrack), kEditTrack};
        break;
    }
    return code.m_Cursor.m_nIndex;
}

void GapKey(benchmark::State& state, const QByteArray& bytes, Where where) {
    BenchSong opened;
    OpenSong(bytes, opened);
    const std::size_t nIndex = EditIndex(opened.code, where);
    const CGapSong::Tracks tracks = ReaderTracks(bytes);
    const std::vector<ZelToken> note{{TYPE_NOTE, 0, QStringLiteral("c")}};
    std::unique_ptr<CGapSong> pSong;
    for (auto _ : state) {
        pSong.reset();
        pSong = std::make_unique<CGapSong>();
        pSong->Build(tracks);
        const double start = Now();
        const std::size_t nCursor = pSong->Splice(kEditTrack, nIndex, 0, note);
        benchmark::DoNotOptimize(pSong->ColumnOf(kEditTrack, nCursor));
        state.SetIterationTime(Now() - start);
    }
}

// Keys typed one after the other into one song: the cost once the first key has removed what
// the opened song's spacer Nulls left.
void GapKeyAgain(benchmark::State& state, const QByteArray& bytes, Where where) {
    BenchSong opened;
    OpenSong(bytes, opened);
    const std::size_t nIndex = EditIndex(opened.code, where);
    CGapSong song;
    song.Build(ReaderTracks(bytes));
    const std::vector<ZelToken> note{{TYPE_NOTE, 0, QStringLiteral("c")}};
    song.Splice(kEditTrack, nIndex, 0, note);
    for (auto _ : state) {
        const double start = Now();
        const std::size_t nCursor = song.Splice(kEditTrack, nIndex, 0, note);
        benchmark::DoNotOptimize(song.ColumnOf(kEditTrack, nCursor));
        state.SetIterationTime(Now() - start);
    }
    state.counters["columns"] = static_cast<double>(song.ColumnCount(kEditTrack));
}

// Undo and redo of a typed note (after the first key, which removes the spacer Nulls), and the
// bytes its step holds.
void GapUndo(benchmark::State& state, const QByteArray& bytes, Where where, bool bRedo) {
    BenchSong opened;
    OpenSong(bytes, opened);
    const std::size_t nIndex = EditIndex(opened.code, where);
    CGapSong song;
    song.Build(ReaderTracks(bytes));
    const std::vector<ZelToken> note{{TYPE_NOTE, 0, QStringLiteral("c")}};
    song.Splice(kEditTrack, nIndex, 0, note);
    CGapSong::Step step;
    song.Splice(kEditTrack, nIndex, 0, note, nIndex + 1, &step);
    const std::size_t nBytes = step.Bytes();
    for (auto _ : state) {
        double start = Now();
        song.Undo(step);
        if (bRedo) {
            start = Now();
            song.Redo(step);
        } else {
            state.SetIterationTime(Now() - start);
            song.Redo(step);
            continue;
        }
        state.SetIterationTime(Now() - start);
    }
    state.counters["step_bytes"] = static_cast<double>(nBytes);
}

void GapBuild(benchmark::State& state, const QByteArray& bytes) {
    const CGapSong::Tracks tracks = ReaderTracks(bytes);
    std::size_t nTokens = 0;
    std::unique_ptr<CGapSong> pSong;
    for (auto _ : state) {
        pSong.reset();
        pSong = std::make_unique<CGapSong>();
        const double start = Now();
        pSong->Build(tracks);
        state.SetIterationTime(Now() - start);
    }
    for (int t = 0; t < GAP_TRACKS; ++t)
        nTokens += pSong->TrackLength(t);
    state.counters["tokens"] = static_cast<double>(nTokens);
    state.counters["gaps"] = static_cast<double>(pSong->GapCount());
    state.counters["long_gaps"] = static_cast<double>(pSong->LongGapCount());
    state.counters["bytes_per_token"] =
        static_cast<double>(pSong->MemoryBytes()) / static_cast<double>(nTokens);
}

// Each track's tokens as one line of token text, as the reader hands lines over.
std::vector<QString> TrackLines(const QByteArray& bytes) {
    const CGapSong::Tracks tracks = ReaderTracks(bytes);
    std::vector<QString> lines;
    for (const std::vector<ZelToken>& track : tracks) {
        std::u16string line;
        for (const ZelToken& token : track)
            AppendZelTokenText(token, line);
        lines.push_back(QString::fromStdU16String(line));
    }
    return lines;
}

// BeginBuild, AppendTokens for each track's line, EndBuild: the time, and the peak of heap
// the song takes meanwhile (the lines are the reader's, not counted), per token.
void GapStreamBuild(benchmark::State& state, const QByteArray& bytes) {
    const std::vector<QString> lines = TrackLines(bytes);
    std::size_t nPeak = 0;
    std::size_t nKept = 0;
    std::size_t nTokens = 0;
    std::unique_ptr<CGapSong> pSong;
    for (auto _ : state) {
        pSong.reset();
        const std::size_t nBase = ResetHeapPeak();
        const double start = Now();
        pSong = std::make_unique<CGapSong>();
        pSong->BeginBuild();
        for (int t = 0; t < GAP_TRACKS; ++t)
            pSong->AppendTokens(t, lines[static_cast<std::size_t>(t)]);
        pSong->EndBuild();
        state.SetIterationTime(Now() - start);
        nPeak = HeapPeak() - nBase;
        nKept = HeapLive() - nBase;
    }
    for (int t = 0; t < GAP_TRACKS; ++t)
        nTokens += pSong->TrackLength(t);
    const auto perToken = [nTokens](std::size_t n) {
        return static_cast<double>(n) / static_cast<double>(nTokens);
    };
    state.counters["tokens"] = static_cast<double>(nTokens);
    state.counters["peak_bytes_per_token"] = perToken(nPeak);
    state.counters["kept_bytes_per_token"] = perToken(nKept);
}

void Register() {
    const auto add = [](const std::string& name, auto fn) {
        return benchmark::RegisterBenchmark(name.c_str(), fn)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    struct Size {
        const char* name;
        std::size_t bytes;
        int iterations;
    };
    const Size sizes[] = {{"1MB", 1'000'000, 20}, {"10MB", 10'000'000, 5}};
    const std::pair<const char*, Where> places[] = {
        {"start", Where::Start}, {"middle", Where::Middle}, {"end", Where::End}};
    // The hostile songs: a note typed at the start of track 1, the first key after opening.
    struct Hostile {
        const char* name;
        const QByteArray& (*make)();
        int iterations;
    };
    const Hostile hostile[] = {{"independent/1MB", &Independent, 10},
                               {"mixed_slots_50000", &MixedSlots, 10},
                               {"one_line/1MB", &OneLine, 10},
                               {"one_line/10MB", &OneLine10MB, 3}};
    for (const Hostile& song : hostile) {
        const auto make = song.make;
        add(std::string("gap/key/start/") + song.name, [make](benchmark::State& s) {
            GapKey(s, make(), Where::Start);
        })->Iterations(song.iterations);
        add(std::string("gap/key_again/start/") + song.name, [make](benchmark::State& s) {
            GapKeyAgain(s, make(), Where::Start);
        })->Iterations(song.iterations * 3);
    }
    for (const Size& size : sizes) {
        const std::size_t n = size.bytes;
        add(std::string("gap/build/") + size.name, [n](benchmark::State& s) {
            GapBuild(s, Saved(n));
        })->Iterations(size.iterations / 4 + 1);
        add(std::string("gap/stream_build/") + size.name, [n](benchmark::State& s) {
            GapStreamBuild(s, Saved(n));
        })->Iterations(size.iterations / 4 + 1);
        for (const auto& [name, where] : places) {
            const Where w = where;
            add(std::string("gap/key/") + name + "/" + size.name, [n, w](benchmark::State& s) {
                GapKey(s, Saved(n), w);
            })->Iterations(size.iterations);
            add(std::string("gap/key_again/") + name + "/" + size.name, [n,
                                                                         w](benchmark::State& s) {
                GapKeyAgain(s, Saved(n), w);
            })->Iterations(size.iterations * 5);
            add(std::string("gap/undo/") + name + "/" + size.name, [n, w](benchmark::State& s) {
                GapUndo(s, Saved(n), w, false);
            })->Iterations(size.iterations * 5);
            add(std::string("gap/redo/") + name + "/" + size.name, [n, w](benchmark::State& s) {
                GapUndo(s, Saved(n), w, true);
            })->Iterations(size.iterations * 5);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
