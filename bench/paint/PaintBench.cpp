// Timing of one full paint of the song view (OnDraw into a 1280x800 image, window background
// included) on a generated 1 MB song: at its start, and scrolled to its end with the caret at
// the end of a track, where every visible track is walked from its head to the right edge.
// And the full keystroke: a key event sent to the song view's window (offscreen), its
// editing core, the realignment and the repaint of the 1280x800 client area, at 100 KB and 1 MB.
// And printing the whole 1 MB song: laying it out on A4 pages, and the pages drawn one at a time
// into a PDF (its bytes counted, not kept), with the growth of the peak resident memory.
// And a paint of events whose values are ten million characters long, and a paint of the one
// row a key at the end of a track changes.
#include "align/Align.h"
#include "bench/common/SongGen.h"
#include "document/ZelEditDoc.h"
#include "format/ZelReader.h"
#include "platform/qt/draw/CellImages.h"
#include "platform/qt/draw/PainterDC.h"
#include "view/ZelImageView.h"
#include "view/ZelPrintView.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <sys/resource.h>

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
        p->m_Code.CursorToStart();
        return p;
    }();
    return *pDoc;
}

void Paint(benchmark::State& state, CZelImageView& view) {
    QImage image(kViewSize, QImage::Format_RGB32);
    // Fonts are looked up once per description and the pictures of boxes made once, as in
    // the editor; the paints timed make none (pictures_made 0).
    view.Render(image);
    const std::uint64_t nMade = CCellImages::MadeCount();
    for (auto _ : state) {
        view.Render(image);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["pictures_made"] = benchmark::Counter(
        static_cast<double>(CCellImages::MadeCount() - nMade), benchmark::Counter::kAvgIterations);
}

void BM_PaintAtStart(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    doc.m_Code.CursorToStart();
    doc.m_nAnchorCol = 0;
    CZelImageView view(&doc, kViewSize);
    Paint(state, view);
}

void BM_PaintAtEnd(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    // The caret at the end of track 1, which runs to the end of the song.
    doc.m_Code.m_Cursor = TrackPos{doc.m_Code.TrackLength(1), 1};
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
    CZelImageView view(&doc, kViewSize);
    QImage image(kViewSize, QImage::Format_RGB32);
    view.Render(image);
    // Where the horizontal bar's right end puts the view.
    const SCROLLINFO si = view.ScrollRecord(SB_HORZ);
    view.ScrollState().ScrollTo(SB_HORZ, si.nMax - si.nPage + 1);
    std::size_t nTokens = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        nTokens += doc.m_Code.TrackLength(t);
    state.counters["columns"] = si.nMax;
    state.counters["tokens"] = static_cast<double>(nTokens);
    Paint(state, view);
}

// What a key at the end of a track repaints: the same view as BM_PaintAtEnd, a paint clipped
// to the cursor's row from a few columns left of the caret to the right edge, as the window
// paints what a typed note changed.
void BM_PaintRowAtEnd(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    doc.m_Code.m_Cursor = TrackPos{doc.m_Code.TrackLength(1), 1};
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
    CZelImageView view(&doc, kViewSize);
    QImage image(kViewSize, QImage::Format_RGB32);
    view.Render(image);
    const SCROLLINFO si = view.ScrollRecord(SB_HORZ);
    view.ScrollState().ScrollTo(SB_HORZ, si.nMax - si.nPage + 1);
    view.Render(image);
    const CViewGeometry g = view.Geometry();
    const int nCol = doc.m_Code.ColumnOf();
    const QRect rcRow(g.ColumnX(nCol - 4), g.RowTop(1), kViewSize.width(), g.RowHeight());
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(rcRow);
        painter.fillRect(rcRow, ToQColor(VIEW_WINDOW_COLOR));
        CPainterDC dc(painter);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["row_pixels"] = rcRow.width() * rcRow.height();
}

// A4 with margins of 10 mm, as zeltool render --pdf prints.
void SetA4(QPdfWriter& writer) {
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// Counts what is written to it and keeps nothing.
class CCountingDevice : public QIODevice {
public:
    qint64 m_nBytes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 nLen) override {
        m_nBytes += nLen;
        return nLen;
    }
};

double PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PrintLayout1MB(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    CCountingDevice device;
    device.open(QIODevice::WriteOnly);
    QPdfWriter writer(&device);
    SetA4(writer);
    CZelPrintView view(&doc, QStringLiteral("song.zel"));
    int nPages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(nPages = view.Paginate(writer));
    state.counters["pages"] = nPages;
}

void BM_PrintPdf1MB(benchmark::State& state) {
    CZelEditDoc& doc = Song();
    double dBytes = 0;
    int nPages = 0;
    const double dRssBefore = PeakRssMB();
    for (auto _ : state) {
        CCountingDevice device;
        device.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&device);
            SetA4(writer);
            CZelPrintView view(&doc, QStringLiteral("song.zel"));
            view.Print(writer);
            nPages = view.PageCount();
        }
        dBytes = static_cast<double>(device.m_nBytes);
    }
    state.counters["pages"] = nPages;
    state.counters["pdf_MB"] = dBytes / (1 << 20);
    state.counters["peak_rss_growth_MB"] = PeakRssMB() - dRssBefore;
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The song view's window, counting its paints.
class CCountingView : public CZelEditView {
public:
    using CZelEditView::CZelEditView;
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent* pEvent) override {
        ++m_nPaints;
        CZelEditView::paintEvent(pEvent);
    }
};

// A song window as the editor makes it, on a freshly opened song, its client area 1280x800,
// scrolled to the cursor before the first note at or after the middle of track 1, painted.
struct KeySession {
    CZelEditDoc doc;
    std::unique_ptr<CCountingView> pView;

    explicit KeySession(const QByteArray& bytes) {
        CZelCode& code = doc.m_Code;
        LoadSongBytes(bytes, doc.m_Header, code);
        AlignAllTracks(code);
        std::size_t i = code.TrackLength(1) / 2;
        code.ForEachFrom(1, i, [&i](const CZelObj& obj) {
            if (obj.IsNote())
                return false;
            ++i;
            return true;
        });
        code.m_Cursor = TrackPos{i, 1};
        doc.m_nAnchorCol = code.ColumnOf();
        pView = std::make_unique<CCountingView>(&doc);
        pView->resize(kViewSize.width() + pView->VerticalBar()->sizeHint().width(),
                      kViewSize.height() + pView->HorizontalBar()->sizeHint().height());
        pView->Core().ScrollState().ScrollTo(SB_HORZ, doc.m_nAnchorCol - 10);
        pView->show();
        // Shown and exposed, as a window the user types in; its first paint is done.
        QCoreApplication::processEvents();
        pView->repaint();
    }
};

// One typed note: the key press through the window's key mapping and handlers, then the
// window painted at once (what follows the key on screen).
void FullKeystroke(benchmark::State& state, std::size_t nBytes) {
    const QByteArray bytes = songgen::SavedSong(nBytes, kSeed);
    std::unique_ptr<KeySession> pSession;
    int nPaints = 0;
    int nModified = 0;
    for (auto _ : state) {
        pSession.reset();
        pSession = std::make_unique<KeySession>(bytes);
        CCountingView& view = *pSession->pView;
        const int nPaintsBefore = view.m_nPaints;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
        const double start = ThreadSeconds();
        QCoreApplication::sendEvent(&view, &press);
        view.repaint();
        state.SetIterationTime(ThreadSeconds() - start);
        nPaints += view.m_nPaints - nPaintsBefore;
        nModified += pSession->doc.IsModified() ? 1 : 0;
    }
    // Both 1 when each key went in and each repaint painted.
    state.counters["paints_per_key"] =
        benchmark::Counter(nPaints, benchmark::Counter::kAvgIterations);
    state.counters["edits_per_key"] =
        benchmark::Counter(nModified, benchmark::Counter::kAvgIterations);
    state.counters["client_width"] = pSession->pView->GetClientRect().Width();
    state.counters["client_height"] = pSession->pView->GetClientRect().Height();
}

void BM_FullKeystroke100KB(benchmark::State& state) {
    FullKeystroke(state, 100'000);
}

void BM_FullKeystroke1MB(benchmark::State& state) {
    FullKeystroke(state, 1'000'000);
}

// A view of events whose values hold ten million characters each: a box lays out only what
// it can show.
void BM_PaintHugeValues(benchmark::State& state) {
    static CZelEditDoc* pDoc = [] {
        auto* p = new CZelEditDoc;
        const QString value = QString(10'000'000, u'v');
        for (int t = 0; t < 3; ++t)
            p->m_Code.AppendTokens(t, QStringLiteral("[%1:") + value + QStringLiteral("]ab[$7:") +
                                          value + u']');
        AlignAllTracks(p->m_Code);
        p->m_Code.CursorToStart();
        return p;
    }();
    CZelImageView view(pDoc, kViewSize);
    Paint(state, view);
}

BENCHMARK(BM_PaintAtStart)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PaintAtEnd)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PaintRowAtEnd)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BM_PrintLayout1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_PrintPdf1MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PaintHugeValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullKeystroke100KB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FullKeystroke1MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    // Fonts and windows need an application object, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
