// CRecoveryManager: a recovery copy of every modified document, in the recovery folder
// (RecoveryFolder.h), so that a crash loses at most the last half minute of work.
//
// A copy is due one interval (30 s unless the settings say otherwise) after the first change
// since the last copy; later changes make the next one due. It is taken on the user-interface
// thread in steps, each a bounded part of the song, so that no keystroke waits for more than
// one step however large the song (a change between two steps starts the copy anew; after a
// few such starts the rest is taken at once). Encoding and writing happen on a worker thread
// of the manager's own, which also removes copies, in the order asked, so that a removal
// never overtakes the write before it. A document that is no longer modified (saved, or its
// changes undone) or that is closed loses its copy. A copy that cannot be written is reported
// once (the first failure after a success) and tried again at the next change: editing goes on.
#pragma once

#include "platform/Document.h"
#include "platform/qt/shell/RecoveryFolder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSettings;

// The copy of one document as it is being taken.
class CRecoverySnapshot {
public:
    virtual ~CRecoverySnapshot() = default;
    // Copies the next part of the document (the rest with bAll); true once the copy is whole.
    // On the user-interface thread.
    virtual bool Step(CDocument& doc, bool bAll) = 0;
    // The whole copy in the document's file format; on the worker, without the document.
    virtual QByteArray Bytes() const = 0;
};

// The interval of the settings, "Recovery/IntervalSeconds": 30 when it is not set or not a
// number of seconds, 0 (recovery off) when it says so, at most a day.
int RecoveryIntervalSeconds(const QSettings& settings);

class CRecoveryManager : public QObject {
    Q_OBJECT
public:
    using SnapshotFactory = std::function<std::unique_ptr<CRecoverySnapshot>(CDocument& doc)>;

    // nIntervalMs: from a change to its copy.
    CRecoveryManager(const QString& strFolder, int nIntervalMs, SnapshotFactory makeSnapshot,
                     QObject* pParent = nullptr);
    // Stops following the documents: those still modified keep their copies (brought up to
    // date), the others lose theirs; waits for the worker, then lets go of the folder's lock.
    ~CRecoveryManager() override;

    const QString& FolderPath() const { return m_strFolder; }
    // This editor's name in the folder (its songs are never offered to itself).
    const QString& Owner() const { return m_strOwner; }

    // The documents open now: follows those that are new, removes the copies of those gone
    // (closed) and of those no longer modified.
    void SyncDocuments(const std::vector<CDocument*>& docs);
    // A document the user closes (after the prompt): its copy goes now, even if the document
    // itself goes only later (its windows close once the event loop turns).
    void CloseDocument(CDocument* pDoc);
    // A document just restored from song (followed already): its copy is written now, and
    // song's files are removed once it is (they stay when it cannot be written).
    void AdoptRestored(CDocument* pDoc, const RecoveredSong& song);

    // Waits for everything asked of the worker so far, and takes in its results.
    void WaitForWorker();

Q_SIGNALS:
    // A copy could not be written; the first time after a success (or since the start).
    void copyFailed(const QString& strMessage);

private:
    struct Entry {
        CDocument* m_pDoc = nullptr;
        int m_nId = 0;
        int m_nSerial = 0; // of the last copy asked for
        std::unique_ptr<QTimer> m_pDue;
        std::unique_ptr<CRecoverySnapshot> m_pSnapshot;
        std::uint64_t m_nChanges = 0;                  // changes heard of
        std::uint64_t m_nSnapshotChanges = 0;          // m_nChanges when the copy being taken began
        std::optional<std::uint64_t> m_nCopiedChanges; // of the last copy taken
        int m_nRestarts = 0;
        bool m_bHasCopy = false;   // a copy was asked for and not removed since
        bool m_bWriting = false;   // the worker has a copy of it to write
        bool m_bCopyAfter = false; // a copy fell due while one was being written
    };
    Entry* FindEntry(int nId) const;
    void OnChanged(Entry& entry);
    void OnDue(Entry& entry);
    void StartSnapshot(Entry& entry);
    void OnStep();
    void QueueWrite(Entry& entry, std::optional<RecoveredSong> adopted = std::nullopt);
    void OnWritten(int nId, bool bOk, const QString& strError);
    void DropCopy(Entry& entry);

    QString m_strFolder;
    QString m_strOwner;
    int m_nIntervalMs;
    SnapshotFactory m_makeSnapshot;
    std::shared_ptr<CRecoveryFolder> m_pFolder; // used on the worker only
    QThreadPool m_worker;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::deque<int> m_stepQueue;       // documents whose copy is being taken
    std::vector<CDocument*> m_closing; // closed, still in the list until their windows go
    QTimer m_stepTimer;
    int m_nNextId = 0;
    bool m_bFailing = false;
};
