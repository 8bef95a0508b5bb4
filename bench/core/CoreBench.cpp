// Timing of the song core on generated songs: open (read and align), save (write into
// memory, and into a file as the editor's Save writes it, with the checks of the file's
// state), alignment alone and the edit cycle of one keystroke, from 10 KB to 10 MB; the
// growth from 1 MB to 10 MB and the cost of the worst case, measured in turns; and opening the
// hostile files that must still open quickly. Only the operation itself is
// timed; making and freeing the songs around it is not.
#include "align/Align.h"
#include "bench/common/SongGen.h"
#include "bench/core/CoreSong.h"
#include "bench/core/EditBench.h"
#include "bench/core/RecoveryBench.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "platform/Archive.h"
#include "platform/os/SystemFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// Page faults of the process so far: memory the system hands over while an operation runs.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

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

// One opening, timed. The previous song is freed before the next is made (untimed), as when
// a song is closed and another opened: the heap is then in the same state each time.
double TimeOpen(const QByteArray& bytes, std::unique_ptr<BenchSong>& pSong) {
    pSong.reset();
    pSong = std::make_unique<BenchSong>();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(OpenSong(bytes, *pSong));
    return SecondsSince(start);
}

double TimeSave(const BenchSong& song) {
    const auto start = Clock::now();
    QByteArray saved = SongBytes(song.header, song.code);
    const double seconds = SecondsSince(start);
    benchmark::DoNotOptimize(saved.data());
    return seconds;
}

// One keystroke: a note typed before a note in the middle of track 1 (or at its end), with the
// realignment it makes as it goes, and the cursor column the view asks for. Every keystroke gets a
// freshly opened song (untimed), since typing in the middle changes the song everywhere after the
// cursor.
constexpr int kEditTrack = 1;
double TimeEdit(const QByteArray& bytes, bool bAtEnd, std::unique_ptr<BenchSong>& pSong) {
    pSong.reset();
    pSong = std::make_unique<BenchSong>();
    OpenSong(bytes, *pSong);
    CZelCode& code = pSong->code;
    if (bAtEnd)
        code.m_Cursor = TrackPos{code.TrackLength(kEditTrack), kEditTrack};
    else
        CursorToMiddleNote(code, kEditTrack);
    const auto start = Clock::now();
    code.InsertAtCursor(u"c");
    benchmark::DoNotOptimize(code.ColumnOf());
    return SecondsSince(start);
}

void Open(benchmark::State& state, const QByteArray& bytes) {
    WarmUp(bytes);
    std::unique_ptr<BenchSong> pSong;
    long nFaults = 0;
    for (auto _ : state) {
        const long nBefore = MinorFaults();
        state.SetIterationTime(TimeOpen(bytes, pSong));
        nFaults += MinorFaults() - nBefore;
    }
    SetSongCounters(state, bytes, *pSong);
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(nFaults), benchmark::Counter::kAvgIterations);
}

void Save(benchmark::State& state, const QByteArray& bytes) {
    BenchSong song;
    OpenSong(bytes, song);
    TimeSave(song); // warm-up
    long nFaults = 0;
    for (auto _ : state) {
        const long nBefore = MinorFaults();
        state.SetIterationTime(TimeSave(song));
        nFaults += MinorFaults() - nBefore;
    }
    SetSongCounters(state, bytes, song);
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(nFaults), benchmark::Counter::kAvgIterations);
}

// The song's bytes written into its file as Save writes them (a new file made like the old
// one, synced and renamed over it; with a second hard link, in place after a backup), then the
// file's state and the hash of the bytes remembered; wall time, the disk's part included.
void SaveFile(benchmark::State& state, const QByteArray& bytes, bool bHardLink) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.zel"));
    if (WriteFileKeepingIdentity(path, bytes) != 0 ||
        (bHardLink && !QFile::link(path, dir.filePath(QStringLiteral("link.zel"))))) {
        state.SkipWithError("the temporary folder takes no song");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int error = WriteFileKeepingIdentity(path, bytes);
        const FileState after = StatFile(path);
        benchmark::DoNotOptimize(ContentHash(bytes));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (error != 0 || !after.bExists)
            state.SkipWithError("the song could not be written");
    }
}

// The checks that tell another program's change: the file's state, and the content hash that
// a file of the old size but a new time needs.
void DiskCheck(benchmark::State& state, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.zel"));
    WriteFileKeepingIdentity(path, bytes);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(StatFile(path));
        benchmark::DoNotOptimize(ContentHash(bytes));
        state.SetIterationTime(SecondsSince(start));
    }
}

void AlignAll(benchmark::State& state, const QByteArray& bytes) {
    WarmUp(bytes);
    std::unique_ptr<BenchSong> pSong;
    double mixed = 0;
    {
        // The tracks as the file has them, kept aside for the count: the timed songs keep
        // nothing the editor would not.
        BenchSong read;
        read.code.KeepLinesAsRead();
        LoadSongBytes(bytes, read.header, read.code);
        std::array<std::vector<CZelObj>, TRACK_COUNT> tracks;
        for (int t = 0; t < TRACK_COUNT; ++t)
            tracks[static_cast<std::size_t>(t)] = *read.code.TokensAsRead(t);
        mixed = MixedSlotPercent(tracks);
    }
    for (auto _ : state) {
        pSong.reset();
        pSong = std::make_unique<BenchSong>();
        LoadSongBytes(bytes, pSong->header, pSong->code);
        const auto start = Clock::now();
        AlignAllTracks(pSong->code);
        state.SetIterationTime(SecondsSince(start));
    }
    SetSongCounters(state, bytes, *pSong);
    state.counters["mixed_slots_pct"] = mixed;
}

void EditCycle(benchmark::State& state, const QByteArray& bytes, bool bAtEnd) {
    std::unique_ptr<BenchSong> pSong;
    OpenSong(bytes, *(pSong = std::make_unique<BenchSong>())); // warm-up
    const std::size_t nBefore = TokenCount(pSong->code);
    for (auto _ : state)
        state.SetIterationTime(TimeEdit(bytes, bAtEnd, pSong));
    state.counters["tokens_before"] = static_cast<double>(nBefore);
    state.counters["tokens_after"] = static_cast<double>(TokenCount(pSong->code));
}

// The cost of one song against another's (the 10 MB song against the 1 MB one, the worst case
// against the realistic song). The second song's operation runs between runs on the first, in
// turns, so that the shared machine's slower and faster spells (they last seconds and change
// the speed of everything by up to a half) weigh on both alike. "ratio" is the median of the
// turns' ratios of the second song's time to the first song's mean time.
void InTurns(benchmark::State& state, const std::function<double(bool bSecond)>& time) {
    constexpr int kFirstRuns = 10; // half before the second song's run, half after
    time(false);
    time(true);
    std::vector<double> ratios;
    for (auto _ : state) {
        double first = 0;
        for (int i = 0; i < kFirstRuns / 2; ++i)
            first += time(false);
        const double second = time(true);
        for (int i = 0; i < kFirstRuns / 2; ++i)
            first += time(false);
        ratios.push_back(second * kFirstRuns / first);
        state.SetIterationTime(first + second);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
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
        add(std::string("save_file/saved/") + size.name,
            [n](benchmark::State& s) { SaveFile(s, Saved(n), false); });
        add(std::string("save_file_in_place/saved/") + size.name,
            [n](benchmark::State& s) { SaveFile(s, Saved(n), true); });
        add(std::string("disk_check/saved/") + size.name,
            [n](benchmark::State& s) { DiskCheck(s, Saved(n)); });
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

    // Ratios of one song's cost to another's, measured in turns; each lambda makes the timed
    // operation for the pair of songs.
    const auto turns = [&add](const std::string& name, auto first, auto second, auto make) {
        add(name, [first, second, make](benchmark::State& s) {
            InTurns(s, make(first(), second()));
        })->Iterations(5);
    };
    const auto small = [] { return std::cref(Saved(1'000'000)); };
    const auto large = [] { return std::cref(Saved(10'000'000)); };
    const auto worst = [] { return std::cref(Independent(1'000'000)); };
    const auto open = [](const QByteArray& a, const QByteArray& b) {
        auto pSong = std::make_shared<std::unique_ptr<BenchSong>>();
        return [&a, &b, pSong](bool bSecond) { return TimeOpen(bSecond ? b : a, *pSong); };
    };
    const auto save = [](const QByteArray& a, const QByteArray& b) {
        auto pA = std::make_shared<BenchSong>();
        auto pB = std::make_shared<BenchSong>();
        OpenSong(a, *pA);
        OpenSong(b, *pB);
        return [pA, pB](bool bSecond) { return TimeSave(bSecond ? *pB : *pA); };
    };
    const auto edit = [](bool bAtEnd) {
        return [bAtEnd](const QByteArray& a, const QByteArray& b) {
            auto pSong = std::make_shared<std::unique_ptr<BenchSong>>();
            return [&a, &b, bAtEnd, pSong](bool bSecond) {
                return TimeEdit(bSecond ? b : a, bAtEnd, *pSong);
            };
        };
    };
    turns("growth/open", small, large, open);
    turns("growth/save", small, large, save);
    turns("growth/edit_cycle/middle", small, large, edit(false));
    turns("growth/edit_cycle/end", small, large, edit(true));
    turns("worst_case/open", small, worst, open);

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

    // The editing commands through the view's handlers (EditBench.cpp).
    RegisterEditBenchmarks(
        "1MB", []() -> const QByteArray& { return Saved(1'000'000); }, 40);
    // The recovery copy of a modified song (RecoveryBench.cpp).
    RegisterRecoveryBenchmarks("1MB", []() -> const QByteArray& { return Saved(1'000'000); });
    RegisterRecoveryBenchmarks("10MB", []() -> const QByteArray& { return Saved(10'000'000); });
}

} // namespace

// "--write-song saved|independent BYTES FILE" writes a generated song instead of measuring,
// to time tools such as "zeltool check" on it in a fresh process.
int WriteSong(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string shape = argv[2];
    const auto nBytes = static_cast<std::size_t>(std::stoull(argv[3]));
    const QByteArray bytes = shape == "independent" ? songgen::IndependentSong(nBytes, kSeed)
                                                    : songgen::SavedSong(nBytes, kSeed);
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--write-song")
        return WriteSong(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
