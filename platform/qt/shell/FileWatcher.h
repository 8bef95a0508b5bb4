// CDocFileWatcher: watches the files of the open documents for changes by other programs and
// has the document manager tell the user (CDocManager::CheckDiskFiles) when the editor is in
// front: at once, or when it gets the focus back.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class CDocManager;

class CDocFileWatcher : public QObject {
    Q_OBJECT
public:
    explicit CDocFileWatcher(CDocManager* pManager, QObject* pParent = nullptr);

    // The files watched (the paths of the documents, as far as they exist).
    QStringList WatchedFiles() const { return m_watcher.files(); }

private:
    // Watches the documents' files: a file replaced by rename (an atomic save, sed -i) is a
    // new file that needs watching again.
    void SyncFiles();
    // Checks now when the editor is in front and no dialog is open; else later.
    void CheckWhenInFront();

    CDocManager* m_pManager;
    QFileSystemWatcher m_watcher;
    QTimer m_settle; // a program writing a file sends many changes: look once they settle
    bool m_bPending = false;
};
