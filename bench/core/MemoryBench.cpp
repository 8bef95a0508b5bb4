// Heap used per token when a song is opened: the peak during reading and alignment, and what
// the open song keeps. Every heap block of the process is counted (Qt's text buffers come from
// malloc, not from operator new), by the counting allocator of HeapCount.cpp. A block counts
// with its real chunk size.
//
// The undo history: notes typed in a 1 MB song through the editing commands, against the
// same notes put in without a history; the difference is what the steps hold. 10,000 notes
// at the end of track 1, and 10,000 in its middle, where each note moves every later column
// of the track one gap on and realigns the gaps it touched (a step keeps the edit, the region
// as it was and the rows the realignment removed).
#include "align/Align.h"
#include "bench/common/BenchView.h"
#include "bench/common/SongGen.h"
#include "bench/core/CoreSong.h"
#include "bench/core/HeapCount.h"
#include "document/ZelEditDoc.h"
#include "edit/SongEditor.h"
#include "format/ZelReader.h"
#include "platform/Clipboard.h"
#include "view/SongViewCore.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kSeed = 20240611;

// Opens bytes with only the empty program around it: the file's bytes as the document's
// stream hands them over, the song, nothing else. Gives the peak and the kept heap.
void Measure(benchmark::State& state, const QByteArray& bytes) {
    {
        // The string table and the note alphabet belong to the empty program.
        BenchSong warm;
        OpenSong(songgen::SavedSong(1000, kSeed), warm);
    }
    std::size_t nPeak = 0;
    std::size_t nKept = 0;
    std::size_t nTokens = 0;
    for (auto _ : state) {
        const std::size_t nBase = ResetHeapPeak();
        auto pSong = std::make_unique<BenchSong>();
        {
            const QByteArray file(bytes.constData(), bytes.size()); // what reading the file holds
            OpenSong(file, *pSong);
        }
        nPeak = HeapPeak() - nBase;
        nKept = HeapLive() - nBase;
        nTokens = TokenCount(pSong->code);
        pSong.reset();
    }
    const auto perToken = [nTokens](std::size_t n) {
        return static_cast<double>(n) / static_cast<double>(nTokens);
    };
    state.counters["tokens"] = static_cast<double>(nTokens);
    state.counters["peak_bytes_per_token"] = perToken(nPeak);
    state.counters["kept_bytes_per_token"] = perToken(nKept);
    state.counters["peak_MB"] = static_cast<double>(nPeak) / 1e6;
}

std::size_t g_nOwnBytes = 0;

// The heap (and system memory) that typing nNotes notes in the middle of track 1 adds, with
// the history recording each as a step or without one.
std::size_t TypingGrowth(const QByteArray& bytes, int nNotes, bool bHistory, bool bAtEnd) {
    CZelEditDoc doc;
    CZelCode& code = doc.m_Code;
    LoadSongBytes(bytes, doc.m_Header, code);
    AlignAllTracks(code);
    const std::size_t nLength = code.TrackLength(1);
    code.m_Cursor = TrackPos{bAtEnd ? nLength : nLength / 2, 1};
    CBenchView view(&doc);
    CMemoryClipboard clipboard;
    CSongEditor editing(view, &clipboard);
    // The first keystroke makes the scratch room of the realignment (and after opening may
    // remove a track's spacer Nulls, one larger step); it counts for neither.
    editing.OnChar('c');
    doc.m_History.Clear();
    const std::size_t nBase = HeapLive();
    for (int i = 0; i < nNotes; ++i) {
        if (bHistory) {
            editing.OnChar('c');
        } else {
            code.InsertAtCursor(u"c");
            doc.m_nAnchorCol = code.ColumnOf();
        }
    }
    if (bHistory)
        g_nOwnBytes = doc.m_History.MemoryBytes();
    return HeapLive() - nBase;
}

void MeasureHistory(benchmark::State& state, const QByteArray& bytes, int nNotes, bool bAtEnd) {
    std::size_t nWith = 0;
    std::size_t nWithout = 0;
    for (auto _ : state) {
        nWithout = TypingGrowth(bytes, nNotes, false, bAtEnd);
        nWith = TypingGrowth(bytes, nNotes, true, bAtEnd);
    }
    const std::size_t nHistory = nWith > nWithout ? nWith - nWithout : 0;
    state.counters["steps"] = nNotes;
    state.counters["history_MB"] = static_cast<double>(nHistory) / 1e6;
    state.counters["MB_per_10000_steps"] = static_cast<double>(nHistory) / nNotes * 10000 / 1e6;
    state.counters["bytes_per_step"] = static_cast<double>(nHistory) / nNotes;
    state.counters["own_bytes_per_step"] = static_cast<double>(g_nOwnBytes) / nNotes;
}

} // namespace

int main(int argc, char** argv) {
    const auto add = [](const char* name, QByteArray bytes) {
        benchmark::RegisterBenchmark(name, [bytes](benchmark::State& s) { Measure(s, bytes); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    add("memory/saved/1MB", songgen::SavedSong(1'000'000, kSeed));
    add("memory/saved/10MB", songgen::SavedSong(10'000'000, kSeed));
    add("memory/independent/1MB", songgen::IndependentSong(1'000'000, kSeed));
    const QByteArray history = songgen::SavedSong(1'000'000, kSeed);
    benchmark::RegisterBenchmark(
        "memory/history/10000_notes_mid_track/1MB",
        [history](benchmark::State& s) { MeasureHistory(s, history, 10000, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "memory/history/10000_notes_at_end/1MB",
        [history](benchmark::State& s) { MeasureHistory(s, history, 10000, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
