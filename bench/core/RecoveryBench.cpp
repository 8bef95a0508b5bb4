// The recovery copy of a modified song: what the user-interface thread spends on it (the
// token texts copied in steps of SNAPSHOT_STEP_TOKENS, CSongSnapshot) and what the worker
// spends (encoding the copy). The longest step is what a keystroke can wait for.
#include "bench/core/RecoveryBench.h"

#include "bench/core/CoreSong.h"
#include "format/SongSnapshot.h"

#include <algorithm>
#include <ctime>

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct SnapshotTimes {
    double total = 0;   // all steps
    double longest = 0; // the longest step
    int steps = 0;
};

SnapshotTimes TimeSnapshot(const BenchSong& song, std::size_t nStepTokens) {
    SnapshotTimes times;
    const double start = ThreadSeconds();
    CSongSnapshot snapshot(song.header);
    times.longest = ThreadSeconds() - start;
    for (bool bDone = false; !bDone;) {
        const double stepStart = ThreadSeconds();
        bDone = snapshot.Step(song.code, nStepTokens);
        const double step = ThreadSeconds() - stepStart;
        times.longest = std::max(times.longest, step);
        ++times.steps;
    }
    times.total = ThreadSeconds() - start;
    benchmark::DoNotOptimize(snapshot.TokenCount());
    return times;
}

// Manual time: the longest step (or the whole copy in one step when nStepTokens is 0);
// counters: the whole copy's time on the thread, the number of steps.
void Snapshot(benchmark::State& state, const QByteArray& bytes, std::size_t nStepTokens) {
    BenchSong song;
    OpenSong(bytes, song);
    TimeSnapshot(song, nStepTokens); // warm-up
    double total = 0;
    int steps = 0;
    for (auto _ : state) {
        const SnapshotTimes times = TimeSnapshot(song, nStepTokens);
        state.SetIterationTime(times.longest);
        total += times.total;
        steps = times.steps;
    }
    state.counters["total_ms"] =
        benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["steps"] = steps;
    state.counters["tokens"] = static_cast<double>(TokenCount(song.code));
}

// The worker's part: the copy's lines encoded and joined.
void Bytes(benchmark::State& state, const QByteArray& bytes) {
    BenchSong song;
    OpenSong(bytes, song);
    CSongSnapshot snapshot(song.header);
    snapshot.Step(song.code, 0);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        QByteArray copy = snapshot.Bytes();
        state.SetIterationTime(ThreadSeconds() - start);
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

void RegisterRecoveryBenchmarks(const std::string& size, const SongSource& song) {
    const auto add = [](const std::string& name, auto fn) {
        return benchmark::RegisterBenchmark(name.c_str(), fn)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("recovery/step/" + size, [song](benchmark::State& s) {
        Snapshot(s, song(), SNAPSHOT_STEP_TOKENS);
    })->Iterations(10);
    add("recovery/whole/" + size, [song](benchmark::State& s) {
        Snapshot(s, song(), 0);
    })->Iterations(10);
    add("recovery/encode/" + size, [song](benchmark::State& s) {
        Bytes(s, song());
    })->Iterations(10);
}
