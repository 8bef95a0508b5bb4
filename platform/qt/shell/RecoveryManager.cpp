// Following the documents: when a copy falls due, taking it in steps, handing it to the
// worker, removing it when the document is saved or closed.
#include "platform/qt/shell/RecoveryManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <algorithm>

namespace {

// Copies started anew because the document kept changing between steps; the next one takes
// the rest at once, so that a copy is never put off for ever.
constexpr int kMaxRestarts = 8;
constexpr int kMaxIntervalSeconds = 24 * 60 * 60;
constexpr int kDefaultIntervalSeconds = 30;

} // namespace

int RecoveryIntervalSeconds(const QSettings& settings) {
    bool bOk = false;
    const int nSeconds =
        settings.value(QStringLiteral("Recovery/IntervalSeconds")).toString().trimmed().toInt(&bOk);
    if (!bOk || nSeconds < 0)
        return kDefaultIntervalSeconds;
    return std::min(nSeconds, kMaxIntervalSeconds);
}

CRecoveryManager::CRecoveryManager(const QString& strFolder, int nIntervalMs,
                                   SnapshotFactory makeSnapshot, QObject* pParent)
    : QObject(pParent), m_strFolder(strFolder), m_nIntervalMs(std::max(nIntervalMs, 0)),
      m_makeSnapshot(std::move(makeSnapshot)),
      m_pFolder(std::make_shared<CRecoveryFolder>(strFolder)) {
    m_strOwner = m_pFolder->Owner();
    // One thread: copies and removals happen in the order they were asked for.
    m_worker.setMaxThreadCount(1);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &CRecoveryManager::OnStep);
    // The lock is taken now, so that a start at the same moment does not offer this editor's
    // songs (it has none yet, but its lock says it runs).
    m_worker.start([folder = m_pFolder]() { folder->Open(nullptr); });
}

CRecoveryManager::~CRecoveryManager() {
    m_stepTimer.stop();
    for (const auto& pEntry : m_entries) {
        Entry& entry = *pEntry;
        entry.m_pDoc->SetChangeListener({});
        entry.m_pDue.reset();
        if (!entry.m_pDoc->IsModified()) {
            DropCopy(entry);
            continue;
        }
        // Ending with a song still modified (the session ended without the prompts): its
        // copy holds every change, for the next start.
        if (!entry.m_nCopiedChanges || *entry.m_nCopiedChanges != entry.m_nChanges) {
            entry.m_pSnapshot = m_makeSnapshot(*entry.m_pDoc);
            if (entry.m_pSnapshot && entry.m_pSnapshot->Step(*entry.m_pDoc, true))
                QueueWrite(entry);
        }
    }
    m_worker.waitForDone();
}

CRecoveryManager::Entry* CRecoveryManager::FindEntry(int nId) const {
    for (const auto& pEntry : m_entries)
        if (pEntry->m_nId == nId)
            return pEntry.get();
    return nullptr;
}

void CRecoveryManager::SyncDocuments(const std::vector<CDocument*>& docs) {
    // Closed ones are not followed again while their windows go.
    std::erase_if(m_closing, [&docs](CDocument* pDoc) {
        return std::find(docs.begin(), docs.end(), pDoc) == docs.end();
    });
    // Gone: closed, by the user's choice after the prompt, or unmodified.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (std::find(docs.begin(), docs.end(), (*it)->m_pDoc) != docs.end()) {
            ++it;
            continue;
        }
        Entry& entry = **it;
        entry.m_pDoc = nullptr; // destroyed already
        DropCopy(entry);
        it = m_entries.erase(it);
    }
    for (CDocument* pDoc : docs) {
        if (std::find(m_closing.begin(), m_closing.end(), pDoc) != m_closing.end())
            continue;
        const bool bKnown =
            std::any_of(m_entries.begin(), m_entries.end(),
                        [pDoc](const auto& pEntry) { return pEntry->m_pDoc == pDoc; });
        if (bKnown)
            continue;
        auto pEntry = std::make_unique<Entry>();
        Entry* entry = pEntry.get();
        entry->m_pDoc = pDoc;
        entry->m_nId = ++m_nNextId;
        entry->m_pDue = std::make_unique<QTimer>();
        entry->m_pDue->setSingleShot(true);
        connect(entry->m_pDue.get(), &QTimer::timeout, this, [this, entry]() { OnDue(*entry); });
        m_entries.push_back(std::move(pEntry));
        pDoc->SetChangeListener([this, entry]() { OnChanged(*entry); });
        if (pDoc->IsModified())
            OnChanged(*entry);
    }
    // A save tells the documents' list; the flag is read again in case nothing else told.
    for (const auto& pEntry : m_entries)
        if (!pEntry->m_pDoc->IsModified())
            DropCopy(*pEntry);
}

void CRecoveryManager::OnChanged(Entry& entry) {
    ++entry.m_nChanges;
    if (!entry.m_pDoc->IsModified()) {
        DropCopy(entry);
        return;
    }
    // Due one interval after the first change since the last copy began: later changes do
    // not put it off (a copy being taken starts anew and takes them in).
    if (!entry.m_pDue->isActive() && !entry.m_pSnapshot)
        entry.m_pDue->start(m_nIntervalMs);
}

void CRecoveryManager::OnDue(Entry& entry) {
    if (!entry.m_pDoc->IsModified()) {
        DropCopy(entry);
        return;
    }
    if (entry.m_bWriting) {
        entry.m_bCopyAfter = true;
        return;
    }
    StartSnapshot(entry);
}

void CRecoveryManager::StartSnapshot(Entry& entry) {
    entry.m_pSnapshot = m_makeSnapshot(*entry.m_pDoc);
    if (!entry.m_pSnapshot)
        return;
    entry.m_nSnapshotChanges = entry.m_nChanges;
    entry.m_nRestarts = 0;
    if (std::find(m_stepQueue.begin(), m_stepQueue.end(), entry.m_nId) == m_stepQueue.end())
        m_stepQueue.push_back(entry.m_nId);
    m_stepTimer.start();
}

void CRecoveryManager::OnStep() {
    while (!m_stepQueue.empty()) {
        Entry* entry = FindEntry(m_stepQueue.front());
        if (!entry || !entry->m_pSnapshot) {
            m_stepQueue.pop_front();
            continue;
        }
        if (entry->m_nChanges != entry->m_nSnapshotChanges) {
            // The document changed between two steps: what was copied is of no use.
            const int nRestarts = entry->m_nRestarts + 1;
            entry->m_pSnapshot = m_makeSnapshot(*entry->m_pDoc);
            entry->m_nSnapshotChanges = entry->m_nChanges;
            entry->m_nRestarts = nRestarts;
            if (!entry->m_pSnapshot) {
                m_stepQueue.pop_front();
                continue;
            }
        }
        if (entry->m_pSnapshot->Step(*entry->m_pDoc, entry->m_nRestarts >= kMaxRestarts)) {
            m_stepQueue.pop_front();
            QueueWrite(*entry);
            // A change the copy missed makes the next one due.
            if (entry->m_nChanges != entry->m_nSnapshotChanges)
                entry->m_pDue->start(m_nIntervalMs);
        }
        break; // one step per turn of the event loop
    }
    if (m_stepQueue.empty())
        m_stepTimer.stop();
}

void CRecoveryManager::QueueWrite(Entry& entry, std::optional<RecoveredSong> adopted) {
    RecoveryRecord record;
    record.m_strPathName = entry.m_pDoc->GetPathName();
    record.m_strTitle = entry.m_pDoc->GetTitle();
    record.m_strFileStamp = entry.m_pDoc->DiskFileStamp();
    record.m_nProcessId = QCoreApplication::applicationPid();
    record.m_timeCopied = QDateTime::currentDateTimeUtc();
    std::shared_ptr<const CRecoverySnapshot> snapshot(std::move(entry.m_pSnapshot));
    entry.m_nCopiedChanges = entry.m_nSnapshotChanges;
    entry.m_bHasCopy = true;
    entry.m_bWriting = true;
    const int nId = entry.m_nId;
    const int nSerial = ++entry.m_nSerial;
    m_worker.start([this, folder = m_pFolder, snapshot, record, nId, nSerial, adopted]() {
        QString error;
        const bool bOk = folder->WriteCopy(nId, nSerial, snapshot->Bytes(), record, &error);
        if (bOk && adopted)
            CRecoveryClaims::Discard(folder->Path(), *adopted);
        QMetaObject::invokeMethod(
            this, [this, nId, bOk, error]() { OnWritten(nId, bOk, error); }, Qt::QueuedConnection);
    });
}

void CRecoveryManager::OnWritten(int nId, bool bOk, const QString& strError) {
    if (bOk) {
        m_bFailing = false;
    } else if (!m_bFailing) {
        m_bFailing = true;
        Q_EMIT copyFailed(
            QStringLiteral("復元用のコピーを保存できません（%1: %2）。編集はそのまま続けられます。")
                .arg(m_strFolder, strError));
    }
    Entry* entry = FindEntry(nId);
    if (!entry)
        return;
    entry->m_bWriting = false;
    if (entry->m_bCopyAfter) {
        entry->m_bCopyAfter = false;
        OnDue(*entry);
    }
}

void CRecoveryManager::DropCopy(Entry& entry) {
    if (entry.m_pDue)
        entry.m_pDue->stop();
    entry.m_pSnapshot.reset();
    entry.m_bCopyAfter = false;
    entry.m_nCopiedChanges.reset();
    if (!entry.m_bHasCopy)
        return;
    entry.m_bHasCopy = false;
    m_worker.start([folder = m_pFolder, nId = entry.m_nId]() { folder->RemoveCopy(nId); });
}

void CRecoveryManager::CloseDocument(CDocument* pDoc) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [pDoc](const auto& pEntry) { return pEntry->m_pDoc == pDoc; });
    if (it == m_entries.end())
        return;
    pDoc->SetChangeListener({});
    DropCopy(**it);
    m_entries.erase(it);
    m_closing.push_back(pDoc);
}

void CRecoveryManager::AdoptRestored(CDocument* pDoc, const RecoveredSong& song) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [pDoc](const auto& pEntry) { return pEntry->m_pDoc == pDoc; });
    if (it == m_entries.end())
        return;
    Entry& entry = **it;
    entry.m_pDue->stop();
    entry.m_pSnapshot = m_makeSnapshot(*pDoc);
    if (!entry.m_pSnapshot || !entry.m_pSnapshot->Step(*pDoc, true))
        return;
    entry.m_nSnapshotChanges = entry.m_nChanges;
    QueueWrite(entry, song);
}

void CRecoveryManager::WaitForWorker() {
    m_worker.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
