// Per-user desktop registration: files written only when they differ, caches refreshed by
// the desktop's own tools run with argument lists (never through a shell).
#include "platform/qt/shell/DesktopRegistration.h"

#include "platform/os/SystemDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>

// Brings files below a data home to a wanted state, either present with given contents or absent,
// and has the desktop's tools refresh what changed. Registering and unregistering share one loop,
// ChangeDesktopFiles, and differ in the two steps they pass it: a test whether a file is already
// as wanted, and an action that makes it so. The loop goes on past a file that fails and gathers
// flags as it goes, so the tools run after the last file and not once per file.
QString UserDataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value falls through to the default. cleanPath also drops a trailing slash, so
    // "/x/data/" gives "/x/data" and the paths joined on later have single slashes.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

namespace {

bool SameContents(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.size() == contents.size() && file.readAll() == contents;
}

bool WriteFile(const QString& path, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file that commit() renames into place, so a write that fails
    // midway leaves the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void RunTool(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    QProcess process;
    process.setProgram(path);
    process.setArguments(args);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // The caches are a convenience for the desktop; a tool that hangs must not keep the
    // editor from starting.
    if (process.waitForStarted() && !process.waitForFinished(30000))
        process.kill();
    // After kill() this lets the process end before its QProcess is destroyed; after a normal
    // finish or a failed start it returns at once.
    process.waitForFinished();
}

} // namespace

void RefreshDesktopCaches(const QString& strDataHome, bool bMime, bool bApplications) {
    const QString mime = strDataHome + QStringLiteral("/mime");
    if (bMime && QFileInfo(mime + QStringLiteral("/packages")).isDir())
        RunTool(QStringLiteral("update-mime-database"), {mime});
    const QString apps = strDataHome + QStringLiteral("/applications");
    if (bApplications && QFileInfo(apps).isDir())
        RunTool(QStringLiteral("update-desktop-database"), {apps});
}

namespace {

struct Changes {
    bool m_bMime = false;
    bool m_bApplications = false;
    // The flags only go from false to true. A path under "icons/" sets neither, so it counts as a
    // change but starts no tool.
    void Note(const QString& strRelativePath) {
        m_bMime = m_bMime || strRelativePath.startsWith(QStringLiteral("mime/"));
        m_bApplications =
            m_bApplications || strRelativePath.startsWith(QStringLiteral("applications/"));
    }
};

using FileStep = std::function<bool(const QString& path, const DesktopFile& file)>;

// Changes each file that is not yet as wanted (isDone) through change, and refreshes the
// desktop's caches of what changed.
RegistrationResult ChangeDesktopFiles(const QString& strDataHome, const QList<DesktopFile>& files,
                                      const FileStep& isDone, const FileStep& change) {
    if (!HasXdgDesktop())
        return {false, false};
    RegistrationResult result;
    Changes changes;
    for (const DesktopFile& file : files) {
        const QString path = strDataHome + u'/' + file.m_strRelativePath;
        if (isDone(path, file))
            continue;
        if (change(path, file)) {
            result.m_bChanged = true;
            changes.Note(file.m_strRelativePath);
        } else {
            // The remaining files are still tried, so a result can have m_bOk false and m_bChanged
            // true together.
            result.m_bOk = false;
        }
    }
    if (result.m_bChanged)
        RefreshDesktopCaches(strDataHome, changes.m_bMime, changes.m_bApplications);
    return result;
}

} // namespace

RegistrationResult RegisterDesktopFiles(const QString& strDataHome,
                                        const QList<DesktopFile>& files) {
    return ChangeDesktopFiles(
        strDataHome, files,
        [](const QString& path, const DesktopFile& file) {
            return SameContents(path, file.m_contents);
        },
        [](const QString& path, const DesktopFile& file) {
            return WriteFile(path, file.m_contents);
        });
}

RegistrationResult UnregisterDesktopFiles(const QString& strDataHome,
                                          const QList<DesktopFile>& files) {
    return ChangeDesktopFiles(
        strDataHome, files,
        [](const QString& path, const DesktopFile&) {
            // exists() follows links and is false for a dangling one, so the link itself is tested
            // too; otherwise it would count as removed and stay behind.
            return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
        },
        [](const QString& path, const DesktopFile&) { return QFile::remove(path); });
}
