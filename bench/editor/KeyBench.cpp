// What a keystroke costs the editor: the whole application (CZelEditApp, its main window
// 1380x880 with the song window maximized, a view of about 1340x780 full of notes) on the
// offscreen platform, a generated song opened from a file, and keys sent as press and release
// through QApplication with the event loop run until it is about to wait after each. The time
// is the CPU of the whole process (all threads: Qt's style and paint engine spread work over
// a thread pool) per key, "a" and Backspace in turns so that the song keeps its size. Beside
// it the paints of the song view, the paints of its scroll bars and the refreshes of the
// command states, per key, and the bytes the undo step of a typed note holds.
// ZEL_BENCH_KEY_PAIRS=N sets the pairs of keys per run (to profile).
#include "app/MainFrm.h"
#include "app/ZelEditApp.h"
#include "bench/common/SongGen.h"
#include "document/ZelEditDoc.h"
#include "platform/DocManager.h"
#include "widgets/ZelEditView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 20240611;

double ProcessSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the paint events of the widgets it watches and the pixels they paint.
class PaintCounter : public QObject {
public:
    int m_nPaints = 0;
    double m_nPixels = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint) {
            ++m_nPaints;
            for (const QRect& rc : static_cast<QPaintEvent*>(pEvent)->region())
                m_nPixels += static_cast<double>(rc.width()) * rc.height();
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// Runs the event loop until it has nothing left to do and is about to wait.
void RunUntilIdle() {
    QEventLoop loop;
    const QMetaObject::Connection idle =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(idle);
}

// The offscreen platform warns at every window it sizes; the figures would drown in it.
QtMessageHandler g_previousHandler = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

enum class Where { Start, Middle, End };

// The editor with one song open, the cursor placed in track 1 (which runs to the song's end)
// and the view scrolled to it.
class EditorSession {
public:
    EditorSession(std::size_t nBytes, Where where) {
        const QString path = m_dir.filePath(QStringLiteral("song.zel"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(songgen::SavedSong(nBytes, kSeed));
        file.close();
        QDir::setCurrent(m_dir.path());
        m_app = std::make_unique<CZelEditApp>();
        m_app->SetExecutablePath(QStringLiteral("/usr/bin/zeledit"));
        m_app->InitInstance({path});
        m_pFrame = m_app->GetMainFrame();
        m_pFrame->resize(1380, 880);
        m_pFrame->show();
        CMDIChildWnd* pChild = m_pFrame->GetActiveChild();
        pChild->showMaximized();
        m_pView = qobject_cast<CZelEditView*>(pChild->GetActiveView());
        m_pDoc = m_pView->GetDocument();
        RunUntilIdle();

        CZelCode& code = m_pDoc->m_Code;
        std::size_t i = 0;
        if (where == Where::End) {
            i = code.TrackLength(1);
        } else if (where == Where::Middle) {
            // The first note at or after the middle of the track.
            i = code.TrackLength(1) / 2;
            code.ForEachFrom(1, i, [&i](const CZelObj& obj) {
                if (obj.IsNote())
                    return false;
                ++i;
                return true;
            });
        }
        code.m_Cursor = TrackPos{i, 1};
        m_pDoc->m_nAnchorCol = code.ColumnOf();
        m_pView->Core().ScrollState().ScrollTo(SB_HORZ, std::max(0, m_pDoc->m_nAnchorCol - 10));
        m_pView->setFocus();
        m_pDoc->UpdateAllViews(nullptr);
        RunUntilIdle();

        m_pView->installEventFilter(&m_viewPaints);
        m_pView->HorizontalBar()->installEventFilter(&m_barPaints);
        m_pView->VerticalBar()->installEventFilter(&m_barPaints);
        // One key of each kind first: what is made on first use is not measured.
        Key(Qt::Key_A, QStringLiteral("a"));
        Key(Qt::Key_Backspace, QStringLiteral("\b"));
    }

    ~EditorSession() {
        m_pDoc->SetModifiedFlag(false);
        if (CDocManager* pManager = m_app->GetDocManager())
            pManager->CloseAllDocuments();
        RunUntilIdle();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunUntilIdle();
    }

    // A key pressed and released, as the window system delivers them.
    void Key(Qt::Key key, const QString& text) {
        QWidget* pFocus = QApplication::focusWidget();
        QWidget* pTarget = pFocus ? pFocus : m_pView;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(pTarget, &press);
        RunUntilIdle();
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(pTarget, &release);
        RunUntilIdle();
    }

    // The heap the undo step of the last key holds.
    std::size_t LastStepBytes() const {
        const CZelHistory& history = m_pDoc->m_History;
        return history.GetIndex() == 0 ? 0 : history.Step(history.GetIndex() - 1).MemoryBytes();
    }

    int ViewPaints() const { return m_viewPaints.m_nPaints; }
    double ViewPixels() const { return m_viewPaints.m_nPixels; }
    int BarPaints() const { return m_barPaints.m_nPaints; }
    int StateRefreshes() const { return m_pFrame->CommandStateUpdates(); }
    const CZelEditView& View() const { return *m_pView; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CZelEditApp> m_app;
    CMainFrame* m_pFrame = nullptr;
    CZelEditView* m_pView = nullptr;
    CZelEditDoc* m_pDoc = nullptr;
    PaintCounter m_viewPaints;
    PaintCounter m_barPaints;
};

void Keystroke(benchmark::State& state, std::size_t nBytes, Where where) {
    const QString oldCurrent = QDir::currentPath();
    {
        EditorSession session(nBytes, where);
        const int nViewPaints = session.ViewPaints();
        const double nViewPixels = session.ViewPixels();
        const int nBarPaints = session.BarPaints();
        const int nRefreshes = session.StateRefreshes();
        std::int64_t nKeys = 0;
        for (auto _ : state) {
            const double start = ProcessSeconds();
            session.Key(Qt::Key_A, QStringLiteral("a"));
            session.Key(Qt::Key_Backspace, QStringLiteral("\b"));
            state.SetIterationTime((ProcessSeconds() - start) / 2);
            nKeys += 2;
        }
        const auto perKey = [nKeys](int n) {
            return static_cast<double>(n) / static_cast<double>(nKeys);
        };
        state.counters["view_paints"] = perKey(session.ViewPaints() - nViewPaints);
        state.counters["bar_paints"] = perKey(session.BarPaints() - nBarPaints);
        state.counters["state_refreshes"] = perKey(session.StateRefreshes() - nRefreshes);
        // One more note, untimed, for its step.
        session.Key(Qt::Key_A, QStringLiteral("a"));
        state.counters["note_step_bytes"] = static_cast<double>(session.LastStepBytes());
        const CRect rc = session.View().GetClientRect();
        state.counters["client_width"] = rc.Width();
        state.counters["client_height"] = rc.Height();
        // What part of the client area a key repaints: 1 is all of it.
        state.counters["painted_share"] = (session.ViewPixels() - nViewPixels) /
                                          static_cast<double>(nKeys) /
                                          (static_cast<double>(rc.Width()) * rc.Height());
    }
    QDir::setCurrent(oldCurrent);
}

void RegisterAll() {
    const struct {
        const char* name;
        std::size_t nBytes;
        int nIterations;
    } sizes[] = {{"100KB", 100'000, 30}, {"1MB", 1'000'000, 30}, {"10MB", 10'000'000, 10}};
    const struct {
        const char* name;
        Where where;
    } places[] = {{"start", Where::Start}, {"middle", Where::Middle}, {"end", Where::End}};
    for (const auto& size : sizes)
        for (const auto& place : places)
            benchmark::RegisterBenchmark(
                (std::string("keystroke/") + size.name + "/" + place.name).c_str(),
                [nBytes = size.nBytes, where = place.where](benchmark::State& state) {
                    Keystroke(state, nBytes, where);
                })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(qEnvironmentVariableIntValue("ZEL_BENCH_KEY_PAIRS") > 0
                                 ? qEnvironmentVariableIntValue("ZEL_BENCH_KEY_PAIRS")
                                 : size.nIterations);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, desktop files and the running editor's endpoint of this program: neither the
    // user's nor another editor's.
    QTemporaryDir home;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    g_previousHandler = qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    CZelEditApp::InitApplication(app);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
