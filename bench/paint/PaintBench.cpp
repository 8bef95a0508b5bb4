// Timing of one full paint of the song view (OnDraw into a 1280x800 image, window background
// included) on a generated 1 MB song: at its start, and scrolled to its end with the caret at
// the end of a track, where every visible track is walked from its head to the right edge.
#include "align/Align.h"
#include "bench/common/SongGen.h"
#include "format/ZelReader.h"
#include "model/document/ZelEditDoc.h"
#include "view/ZelImageView.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr std::size_t kSongBytes = 1 << 20;
const QSize kViewSize(1280, 800);

// The song as the editor opens it: read, aligned, the cursor on the first token of track 0.
CZelEditDoc& Song() {
    static CZelEditDoc* pDoc = [] {
        auto* p = new CZelEditDoc;
        const QByteArray bytes = songgen::SavedSong(kSongBytes, kSeed);
        LoadSongBytes(bytes, p->m_Header, p->m_Code);
        AlignAllTracks(p->m_Code);
        p->m_Code.m_Cursor = TrackPos{p->m_Code.Track(0).GetHeadPosition(), 0};
        return p;
    }();
    return *pDoc;
}

void Paint(benchmark::State& state, CZelImageView& view) {
    QImage image(kViewSize, QImage::Format_RGB32);
    view.Render(image); // fonts are looked up once per description, as in the editor
    for (auto _ : state) {
        view.Render(image);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}

void BM_PaintAtStart(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    doc.m_Code.m_Cursor = TrackPos{doc.m_Code.Track(0).GetHeadPosition(), 0};
    doc.m_nAnchorCol = 0;
    CZelImageView view(&doc, kViewSize);
    Paint(state, view);
}

void BM_PaintAtEnd(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    // The caret at the end of track 1, which runs to the end of the song.
    doc.m_Code.m_Cursor = TrackPos{nullptr, 1};
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
    CZelImageView view(&doc, kViewSize);
    QImage image(kViewSize, QImage::Format_RGB32);
    view.Render(image);
    // Where the horizontal bar's right end puts the view.
    const SCROLLINFO si = view.ScrollRecord(SB_HORZ);
    view.m_nFirstCol = si.nMax - si.nPage + 1;
    std::size_t nTokens = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        nTokens += doc.m_Code.Track(t).GetCount();
    state.counters["columns"] = si.nMax;
    state.counters["tokens"] = static_cast<double>(nTokens);
    Paint(state, view);
}

BENCHMARK(BM_PaintAtStart)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PaintAtEnd)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application object, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
