// Watching the documents' files and checking them when the editor is in front.
#include "platform/qt/shell/FileWatcher.h"

#include "platform/DocManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QSet>

namespace {

// Each change restarts the timer, so changes at 0, 200 and 400 ms lead to one check at 700 ms.
constexpr int kSettleMs = 300;
constexpr int kRetryMs = 1000;

} // namespace

CDocFileWatcher::CDocFileWatcher(CDocManager* pManager, QObject* pParent)
    : QObject(pParent), m_pManager(pManager) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CDocFileWatcher::CheckWhenInFront);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // start() with a number also replaces the timer's interval. Other callers pass 0 or
        // kRetryMs, so the delay is given anew here.
        m_bPending = true;
        m_settle.start(kSettleMs);
    });
    // The folders too: a file deleted and written anew under its name shows there.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_bPending = true;
        m_settle.start(kSettleMs);
    });
    connect(m_pManager, &CDocManager::documentsChanged, this, &CDocFileWatcher::SyncFiles);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    // Coming to the front counts as a change in itself, so a check runs even if
                    // the watcher signalled nothing.
                    m_bPending = true;
                    m_settle.start(0);
                }
            });
    SyncFiles();
}

// Compares the paths wanted with those watched and touches only the differences. A deleted file
// drops out of the set while its folder stays, so its return raises directoryChanged and the check
// that follows adds it again.
void CDocFileWatcher::SyncFiles() {
    QSet<QString> files;
    QSet<QString> folders;
    for (const CDocument* pDocument : m_pManager->GetDocuments()) {
        const QString& path = pDocument->GetPathName();
        if (path.isEmpty())
            continue;
        if (QFileInfo::exists(path))
            files.insert(path);
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo(folder).isDir())
            folders.insert(folder);
    }
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    for (const QString& path : watched)
        if (!files.contains(path) && !folders.contains(path))
            m_watcher.removePath(path);
    for (const QString& path : files)
        if (!m_watcher.files().contains(path))
            m_watcher.addPath(path);
    for (const QString& path : folders)
        if (!m_watcher.directories().contains(path))
            m_watcher.addPath(path);
}

void CDocFileWatcher::CheckWhenInFront() {
    // Runs before the early returns, so a replaced file is watched again even while the check
    // itself must wait.
    SyncFiles();
    if (!m_bPending)
        return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive ||
        QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        // Back in front, the editor looks again (applicationStateChanged); a dialog closes
        // without telling: look again in a while.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            m_settle.start(kRetryMs);
        // m_bPending stays true here, so the next timeout still checks.
        return;
    }
    // Cleared before the check: a change signalled during it sets the flag again, and clearing
    // afterwards would lose that change.
    m_bPending = false;
    m_pManager->CheckDiskFiles();
    SyncFiles();
}
