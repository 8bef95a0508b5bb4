// A block paste: 19 lines of 1,000 tokens each (copied from the middle of every track of the
// song) pasted into all 19 tracks at the middle of track 0 of the generated 1 MB song, with the
// undo record kept as the document keeps it; also the undo of that paste. Each paste gets a
// freshly opened song (untimed).
#include "align/Align.h"
#include "bench/common/SongGen.h"
#include "format/ZelReader.h"
#include "model/GapSong.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr std::size_t kTokens = 1000;

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const QByteArray& Song() {
    static const QByteArray bytes = songgen::SavedSong(std::size_t{1} << 20, kSeed);
    return bytes;
}

std::unique_ptr<CZelCode> Open() {
    auto pCode = std::make_unique<CZelCode>();
    CZelHeader header;
    LoadSongBytes(Song(), header, *pCode);
    AlignAllTracks(*pCode);
    pCode->PlaceCursor(0, pCode->WidthOfTrack(0) / 2);
    return pCode;
}

// Per track, kTokens tokens from its middle, as token text.
std::vector<QString> BlockLines(const CZelCode& code) {
    std::vector<QString> lines;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        std::u16string text;
        std::size_t i = code.TrackLength(t) / 2;
        std::size_t n = 0;
        code.ForEachFrom(t, i, [&](const CZelObj& obj) {
            obj.AppendTokenTo(text);
            return ++n < kTokens;
        });
        lines.push_back(QString::fromStdU16String(text));
    }
    return lines;
}

void BlockPaste(benchmark::State& state, bool bUndo) {
    const std::vector<QString> lines = BlockLines(*Open());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CZelCode> pCode = Open();
        std::vector<CGapSong::Step> log;
        pCode->SetRecorder(&log);
        if (bUndo)
            pCode->InsertBlockAtCursor(lines);
        state.ResumeTiming();
        const double t0 = Now();
        if (bUndo)
            pCode->Undo(log.back());
        else
            pCode->InsertBlockAtCursor(lines);
        benchmark::DoNotOptimize(pCode->ColumnOf());
        state.SetIterationTime(Now() - t0);
        state.PauseTiming();
        pCode->SetRecorder(nullptr);
        pCode.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BlockPaste, paste, false)
    ->Name("block/paste_19x1000_tokens/1MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlockPaste, undo, true)
    ->Name("block/undo_paste_19x1000_tokens/1MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
