// The recovery tests' helpers, and the application object their timers need.
#include "tests/recovery/RecoveryTestSupport.h"

#include "platform/qt/shell/RecoveryFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the recovery tests a running Qt core application and the file and waiting helpers they
// share. The environment registered below creates the application before the first test and
// destroys it after the last, so WaitUntil has an event loop to turn. PutSong and WriteDeadLock
// both write through WriteFile, and PutSong also works out the size and hash its record states for
// the copy.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_arg0[16] = "recovery_tests";
    // QCoreApplication refers to argc and argv for its whole life, so they are members, declared
    // before m_app and thus destroyed after it.
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

} // namespace

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

void PutSong(const QString& folder, const QString& owner, int nId, const QByteArray& bytes,
             const QString& strPathName) {
    RecoveryRecord record;
    record.m_strPathName = strPathName;
    record.m_strTitle = strPathName.section(u'/', -1);
    record.m_nProcessId = 1;
    record.m_timeCopied = QDateTime::currentDateTimeUtc();
    record.m_strCopyName = QStringLiteral("%1-%2-1.zel").arg(owner).arg(nId);
    record.m_nCopySize = bytes.size();
    record.m_copyHash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    WriteFile(folder + u'/' + record.m_strCopyName, bytes);
    WriteFile(folder + QStringLiteral("/%1-%2.rec").arg(owner).arg(nId),
              RecoveryRecordFormat::Encode(record));
}

void WriteDeadLock(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    ASSERT_TRUE(process.waitForStarted());
    // The id is read before the wait for the end, while QProcess still has it; the lock is written
    // after that wait, so it names a process that is gone.
    const qint64 pid = process.processId();
    ASSERT_TRUE(process.waitForFinished());
    WriteFile(path, QByteArray::number(pid) + "\nzeledit\n" + QSysInfo::machineHostName().toUtf8() +
                        '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
                        '\n');
}

bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs) {
    QDeadlineTimer deadline(nTimeoutMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    // Asked once more, so a condition that came true during the last round of events still counts;
    // it must therefore bear repeated calls.
    return condition();
}
