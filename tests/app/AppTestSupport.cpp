// The application under test.
#include "tests/app/AppTestSupport.h"

#include "app/MainFrm.h"
#include "document/ZelEditDoc.h"
#include "platform/DocManager.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

namespace {

// Created before the first test, so that settings, desktop files and the editor's endpoint
// never touch those of the user who runs the tests.
class AppEnvironment : public ::testing::Environment {
public:
    // The XDG variables are set first because TestDataHome() and TestConfigHome() read their paths
    // back from them, and the application must find them in place when it starts.
    void SetUp() override {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
        // The running editor's endpoint of these tests: neither a real editor of the user
        // nor another test program running at the same time shares it.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(TestRuntimeDir()));
        QDir().mkpath(TestDataHome());
        QDir().mkpath(TestConfigHome());
        QDir().mkpath(TestRuntimeDir());
        // Qt expects the runtime directory to be accessible to its owner only, which is mode 0700.
        QFile::setPermissions(TestRuntimeDir(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // QApplication keeps references to argc and argv, so they are static and outlive this
        // function.
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        CZelEditApp::InitApplication(*m_app);
    }
    void TearDown() override { m_app.reset(); }

private:
    QString TestRuntimeDir() const { return m_home.filePath(QStringLiteral("runtime")); }
    QTemporaryDir m_home;
    std::unique_ptr<QApplication> m_app;
};

// The initializer runs before main(), which registers the environment in time for the first test.
// GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

QString TestDataHome() {
    return qEnvironmentVariable("XDG_DATA_HOME");
}
QString TestConfigHome() {
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

void FlushEvents() {
    // processEvents() alone may leave deleteLater() objects waiting, so they are sent explicitly.
    // Several rounds are made because handling one event can post others; work posted in the last
    // round may still be pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The condition is evaluated at least once more after the loop, so it should have no side effects,
// and a result that turns true just as time runs out still counts. The short sleep keeps the loop
// from spinning when no events are waiting.
bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs) {
    QDeadlineTimer deadline(nTimeoutMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

// A file that can't be opened gives the same result as an empty one.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed assertion leaves only this function; the calling test goes on unless it checks for the
// failure.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void AppTest::SetUp() {
    ASSERT_TRUE(m_work.isValid());
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_work.path());
    // Every test starts without settings.
    QSettings(QStringLiteral("Quennet"), QStringLiteral("ZelEdit")).clear();
    m_messages = std::make_unique<ScopedMessageLog>();
}

void AppTest::TearDown() {
    // The application stops while the message log still exists, so messages raised during closing
    // are recorded too.
    Stop();
    m_messages.reset();
    QDir::setCurrent(m_oldCurrent);
}

void AppTest::CopyTemplate() {
    ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("examples/default.zel")),
                            WorkPath(QStringLiteral("default.zel"))));
}

QString AppTest::CopySong(const QString& name, const QString& source) {
    const QString path = WorkPath(name);
    // QFile::copy() refuses to overwrite, so an earlier copy is removed first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(SourcePath(QStringLiteral("examples/") + source), path));
    // The copy inherits the permissions of its source, which may be read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString AppTest::WorkPath(const QString& name) const {
    return m_work.filePath(name);
}

// A false result still leaves m_app set until Stop().
bool AppTest::Start(const QStringList& args) {
    m_app = std::make_unique<CZelEditApp>();
    m_app->SetExecutablePath(QStringLiteral("/usr/bin/zeledit"));
    const bool bRun = m_app->InitInstance(args);
    FlushEvents();
    return bRun;
}

void AppTest::Stop() {
    if (!m_app)
        return;
    if (CDocManager* manager = m_app->GetDocManager())
        manager->CloseAllDocuments();
    // Deletions queued by closing documents are carried out while the application object still
    // exists; the second flush handles what its destruction queued.
    FlushEvents();
    m_app.reset();
    FlushEvents();
}

CMainFrame* AppTest::Frame() const {
    return m_app ? m_app->GetMainFrame() : nullptr;
}

CZelEditDoc* AppTest::ActiveDoc() const {
    return Frame() ? static_cast<CZelEditDoc*>(Frame()->GetActiveDocument()) : nullptr;
}

// Needs a main frame, so Start() must have created one.
void AppTest::Command(unsigned nID) {
    Frame()->OnCmdMsg(nID);
    FlushEvents();
}

QStringList AppTest::Messages() const {
    QStringList texts;
    for (const MessageLog::Entry& entry : m_messages->log.entries)
        texts << entry.text;
    return texts;
}
