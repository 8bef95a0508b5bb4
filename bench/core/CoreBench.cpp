// Timing of the song core on generated songs: open (read and align), save (write into
// memory), alignment alone and the edit cycle of one keystroke, from 10 KB to 10 MB; and
// opening the hostile files that must still open quickly. Only the operation itself is
// timed; making and freeing the songs around it is not.
#include "align/Align.h"
#include "bench/common/SongGen.h"
#include "bench/core/CoreSong.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kSeed = 20240611;

// The time the benchmark's own thread spends on the CPU: equal to the wall time on an idle
// machine, and not inflated when other processes share the two cores.
struct Clock {
    using time_point = double;
    static double now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

double SecondsSince(double start) {
    return Clock::now() - start;
}

// Songs are generated once and shared by every benchmark that uses them.
const QByteArray& Cached(const std::string& key, const std::function<QByteArray()>& make) {
    static std::map<std::string, QByteArray> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, make()).first;
    return it->second;
}

const QByteArray& Saved(std::size_t nBytes) {
    return Cached("saved" + std::to_string(nBytes),
                  [nBytes] { return songgen::SavedSong(nBytes, kSeed); });
}

const QByteArray& Independent(std::size_t nBytes) {
    return Cached("independent" + std::to_string(nBytes),
                  [nBytes] { return songgen::IndependentSong(nBytes, kSeed); });
}

void SetSongCounters(benchmark::State& state, const QByteArray& bytes, const BenchSong& song) {
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["tokens"] = static_cast<double>(TokenCount(song.code));
}

// One opening before the timed ones, so that every run measures a process that has held a
// song of this size before (the first opening in a fresh process also pays for the system
// handing over its memory; see docs/performance.md).
void WarmUp(const QByteArray& bytes) {
    BenchSong song;
    OpenSong(bytes, song);
}

// Every iteration frees the previous song before it makes the next one (untimed), as when a
// song is closed and another opened: the heap is then in the same state each time.
void Open(benchmark::State& state, const QByteArray& bytes) {
    WarmUp(bytes);
    std::unique_ptr<BenchSong> pSong;
    for (auto _ : state) {
        pSong.reset();
        pSong = std::make_unique<BenchSong>();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(OpenSong(bytes, *pSong));
        state.SetIterationTime(SecondsSince(start));
    }
    SetSongCounters(state, bytes, *pSong);
}

void Save(benchmark::State& state, const QByteArray& bytes) {
    BenchSong song;
    OpenSong(bytes, song);
    benchmark::DoNotOptimize(SongBytes(song.header, song.code).size()); // warm-up
    for (auto _ : state) {
        const auto start = Clock::now();
        QByteArray saved = SongBytes(song.header, song.code);
        state.SetIterationTime(SecondsSince(start));
        benchmark::DoNotOptimize(saved.data());
    }
    SetSongCounters(state, bytes, song);
}

void AlignAll(benchmark::State& state, const QByteArray& bytes) {
    WarmUp(bytes);
    std::unique_ptr<BenchSong> pSong;
    double mixed = 0;
    for (auto _ : state) {
        pSong.reset();
        pSong = std::make_unique<BenchSong>();
        LoadSongBytes(bytes, pSong->header, pSong->code);
        mixed = MixedSlotPercent(pSong->code);
        const auto start = Clock::now();
        AlignAllTracks(pSong->code);
        state.SetIterationTime(SecondsSince(start));
    }
    SetSongCounters(state, bytes, *pSong);
    state.counters["mixed_slots_pct"] = mixed;
}

// One keystroke: a note typed before a note in the middle of track 1 (or at its end), the
// realignment, and the cursor column the view asks for. Every keystroke gets a fresh copy of
// the song, since typing in the middle changes the song everywhere after the cursor.
void EditCycle(benchmark::State& state, const QByteArray& bytes, bool bAtEnd) {
    WarmUp(bytes);
    constexpr int kTrack = 1;
    std::size_t nBefore = 0;
    std::size_t nAfter = 0;
    std::unique_ptr<BenchSong> pSong;
    for (auto _ : state) {
        // The song is opened afresh for every keystroke, after the previous one is gone.
        pSong.reset();
        pSong = std::make_unique<BenchSong>();
        OpenSong(bytes, *pSong);
        CZelCode& code = pSong->code;
        nBefore = TokenCount(code);
        if (bAtEnd)
            code.m_Cursor = TrackPos{nullptr, kTrack};
        else
            CursorToMiddleNote(code, kTrack);
        const auto start = Clock::now();
        code.InsertAtCursor(u"c");
        AlignTrack(code, kTrack);
        benchmark::DoNotOptimize(code.ColumnOf());
        state.SetIterationTime(SecondsSince(start));
        nAfter = TokenCount(code);
    }
    state.counters["tokens_before"] = static_cast<double>(nBefore);
    state.counters["tokens_after"] = static_cast<double>(nAfter);
}

struct Size {
    const char* name;
    std::size_t bytes;
    int editIterations; // each keystroke needs a fresh copy of the song
};
constexpr Size kSizes[] = {{"10KB", 10'000, 400},
                           {"100KB", 100'000, 200},
                           {"1MB", 1'000'000, 40},
                           {"10MB", 10'000'000, 8}};

void Register() {
    const auto add = [](const std::string& name, auto fn) {
        return benchmark::RegisterBenchmark(name.c_str(), fn)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    for (const Size& size : kSizes) {
        const std::size_t n = size.bytes;
        add(std::string("open/saved/") + size.name,
            [n](benchmark::State& s) { Open(s, Saved(n)); });
        add(std::string("save/saved/") + size.name,
            [n](benchmark::State& s) { Save(s, Saved(n)); });
        add(std::string("align_all/saved/") + size.name,
            [n](benchmark::State& s) { AlignAll(s, Saved(n)); });
        add(std::string("edit_cycle/middle/") + size.name, [n](benchmark::State& s) {
            EditCycle(s, Saved(n), false);
        })->Iterations(size.editIterations);
        add(std::string("edit_cycle/end/") + size.name, [n](benchmark::State& s) {
            EditCycle(s, Saved(n), true);
        })->Iterations(size.editIterations);
    }
    add("open/independent/1MB", [](benchmark::State& s) { Open(s, Independent(1'000'000)); });
    add("align_all/independent/1MB",
        [](benchmark::State& s) { AlignAll(s, Independent(1'000'000)); });

    // Files that must open in well under a second.
    const auto accept = [&add](const std::string& name, std::function<QByteArray()> make) {
        add("accept/" + name, [name, make](benchmark::State& s) {
            Open(s, Cached(name, make));
        })->Iterations(3);
    };
    accept("mixed_slots_50000", [] { return songgen::MixedSlotsSong(50'000, kSeed); });
    accept("saved_20MB", [] { return songgen::SavedSong(20'000'000, kSeed); });
    accept("one_line_10MB", [] { return songgen::OneLineSong(10'000'000, kSeed); });
    accept("brackets_1M_no_magic", [] { return songgen::BracketFlood(1'000'000); });
    accept("brackets_1M_in_line", [] { return songgen::BracketLineSong(1'000'000); });
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
