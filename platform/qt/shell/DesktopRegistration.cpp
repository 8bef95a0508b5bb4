// Per-user desktop registration: files written only when they differ, caches refreshed by
// the desktop's own tools run with argument lists (never through a shell).
#include "platform/qt/shell/DesktopRegistration.h"

#include "platform/os/SystemDesktop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>

// Finds out whether the desktop can open a file type, and installs or removes the files that teach
// it to. HasDesktopEntryFor only reads: in each data folder it tries the cache first and then the
// entries themselves. Registering and unregistering share ChangeDesktopFiles, each giving it a
// test for a file already as wanted and a step that makes it so. That loop collects what changed,
// and the caches are refreshed once, after the last file.
QString UserDataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList DesktopDataFolders() {
    QStringList folders{UserDataHome()};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            folders.append(QDir::cleanPath(dir));
    // The first of equal folders is kept, so the user's stays in front. The paths were cleaned
    // before, so "/usr/share/" and "/usr/share" count as one.
    folders.removeDuplicates();
    return folders;
}

namespace {

// The values of the keys of a desktop entry's main group.
QString DesktopEntryValue(const QByteArray& entry, QByteArrayView key) {
    // Other groups of an entry, such as its actions, may use the same keys, so lines count only
    // while the main group is open.
    bool bMain = false;
    for (const QByteArray& raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Only blanks may stand between key and "=", so asking for "Name" passes over "Name[de]=".
        // The value begins after the first "=" and may contain more of them.
        if (line.startsWith('['))
            bMain = line == "[Desktop Entry]";
        else if (bMain && line.startsWith(key) && line.mid(key.size()).trimmed().startsWith('='))
            return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
    }
    return QString();
}

// An entry the desktop can open a file of strMimeType with.
bool EntryOpens(const QString& path, const QString& strMimeType, bool bListed) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 1 MiB is read, which bounds the cost of a huge file that merely has the right
    // ending.
    const QByteArray entry = file.read(1 << 20);
    const QString workDir = DesktopEntryValue(entry, "Path");
    if (!workDir.isEmpty() && !QFileInfo(workDir).isDir())
        return false;
    // An entry the cache names for the type is not asked for its MimeType again. Otherwise the
    // list is split, so that only a whole item matches and not the beginning of a longer type.
    return bListed || DesktopEntryValue(entry, "MimeType").split(u';').contains(strMimeType);
}

} // namespace

bool HasDesktopEntryFor(const QString& strMimeType) {
    for (const QString& folder : DesktopDataFolders()) {
        const QString apps = folder + QStringLiteral("/applications");
        if (!QFileInfo(apps).isDir())
            continue;
        // The cache names desktop file ids: "a-b.desktop" may stand for "a/b.desktop".
        QFile cache(apps + QStringLiteral("/mimeinfo.cache"));
        // A cache that is missing, or names only entries that do not open, settles nothing; the
        // scan below still runs.
        if (cache.open(QIODevice::ReadOnly)) {
            // The "=" belongs to the prefix, so that a type does not match a longer one that
            // starts with it.
            const QByteArray prefix = strMimeType.toUtf8() + '=';
            for (const QByteArray& line : cache.readAll().split('\n')) {
                if (!line.startsWith(prefix))
                    continue;
                // The list may end in ";": "a.desktop;b.desktop;" splits into three items, the
                // last one empty and skipped.
                for (const QByteArray& id : line.mid(prefix.size()).trimmed().split(';')) {
                    const QString name = QString::fromUtf8(id.trimmed());
                    // The id is tried as a plain file name first, then with every hyphen as a
                    // folder: "a-b-c.desktop" becomes "a/b/c.desktop". A mixed path such as
                    // "a/b-c.desktop" is left to the scan below.
                    if (!name.isEmpty() &&
                        (EntryOpens(apps + u'/' + name, strMimeType, true) ||
                         EntryOpens(apps + u'/' + QString(name).replace(u'-', u'/'), strMimeType,
                                    true)))
                        return true;
                }
            }
        }
        QDirIterator it(apps, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (EntryOpens(it.next(), strMimeType, false))
                return true;
    }
    return false;
}

namespace {

// A file that cannot be opened, as when it does not exist yet, counts as different and so gets
// written. Comparing sizes first saves reading a file that cannot match.
bool SameContents(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.size() == contents.size() && file.readAll() == contents;
}

bool WriteFile(const QString& path, const QByteArray& contents) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure halfway
    // leaves the earlier file as it was.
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
    // After a kill this waits for the process to end before its QProcess is destroyed. For a tool
    // that has finished or never started it returns at once.
    process.waitForFinished();
}

} // namespace

void RefreshDesktopCaches(const QString& strDataHome, bool bMime, bool bApplications) {
    const QString mime = strDataHome + QStringLiteral("/mime");
    // The tool is given the mime folder but reads the packages below it; without that folder it
    // has nothing to work on.
    if (bMime && QFileInfo(mime + QStringLiteral("/packages")).isDir())
        RunTool(QStringLiteral("update-mime-database"), {mime});
    const QString apps = strDataHome + QStringLiteral("/applications");
    if (bApplications && QFileInfo(apps).isDir())
        RunTool(QStringLiteral("update-desktop-database"), {apps});
}

namespace {

// Sorts changed files by the cache they belong to. A path under neither folder, such as an icon's,
// sets no flag, so a change to icons alone runs no tool.
struct Changes {
    bool m_bMime = false;
    bool m_bApplications = false;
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
        // A file already as wanted is a success but no change: registering the same files twice
        // leaves the caches alone the second time.
        if (isDone(path, file))
            continue;
        if (change(path, file)) {
            result.m_bChanged = true;
            changes.Note(file.m_strRelativePath);
        } else {
            // The loop goes on after a failure, so a result can have m_bOk false and m_bChanged
            // true together; the caches are then refreshed for the files that did change.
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

// Removal goes by path alone: the contents are not compared, so a file edited since it was
// registered is removed too.
RegistrationResult UnregisterDesktopFiles(const QString& strDataHome,
                                          const QList<DesktopFile>& files) {
    return ChangeDesktopFiles(
        strDataHome, files,
        [](const QString& path, const DesktopFile&) {
            // exists() follows a link and reports false when its target is gone. The second test
            // finds such a link, so that it is removed as well.
            return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
        },
        [](const QString& path, const DesktopFile&) { return QFile::remove(path); });
}
