// The application's part of the recovery copies: the manager started for editing starts, the
// song copy it takes of a CZelEditDoc, and the offer of the songs of editors that are gone.
#include "app/ZelEditApp.h"

#include "app/MainFrm.h"
#include "document/ZelEditDoc.h"
#include "format/SongSnapshot.h"
#include "platform/DocManager.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/RecoveryManager.h"
#include "resources/ResourceIds.h"

#include <QGuiApplication>
#include <QSettings>
#include <QStatusBar>

namespace {

// More songs than a dialog can sensibly list wait for the next start.
constexpr std::size_t kMaxOfferedSongs = 50;

// The copy of a song: its token texts in steps here, the file's bytes on the worker.
class CSongRecoverySnapshot : public CRecoverySnapshot {
public:
    explicit CSongRecoverySnapshot(const CZelEditDoc& doc) : m_snapshot(doc.m_Header) {}
    bool Step(CDocument& doc, bool bAll) override {
        return m_snapshot.Step(static_cast<CZelEditDoc&>(doc).m_Code,
                               bAll ? 0 : SNAPSHOT_STEP_TOKENS);
    }
    QByteArray Bytes() const override { return m_snapshot.Bytes(); }

private:
    CSongSnapshot m_snapshot;
};

// Nobody could answer a dialog on a platform without a screen: the copies stay.
RecoveryChoice AskRecovery(const std::vector<RecoveredSong>& songs, QWidget* pParent) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal"))
        return {};
    CRecoveryDlg dlg(songs, pParent);
    return dlg.DoModal();
}

} // namespace

bool CZelEditApp::IsEditingStart(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FileDDE:
        return true;
    default:
        return false;
    }
}

void CZelEditApp::StartRecovery() {
    const int nSeconds = RecoveryIntervalSeconds(
        QSettings(QStringLiteral("Quennet"), LoadString(AFX_IDS_APP_TITLE)));
    if (nSeconds == 0)
        return;
    m_pRecovery = std::make_unique<CRecoveryManager>(
        CRecoveryFolder::DefaultPath(), nSeconds * 1000,
        [](CDocument& doc) -> std::unique_ptr<CRecoverySnapshot> {
            const auto* song = dynamic_cast<const CZelEditDoc*>(&doc);
            return song ? std::make_unique<CSongRecoverySnapshot>(*song) : nullptr;
        });
    connect(m_pDocManager.get(), &CDocManager::documentsChanged, m_pRecovery.get(),
            [this]() { m_pRecovery->SyncDocuments(m_pDocManager->GetDocuments()); });
    connect(m_pDocManager.get(), &CDocManager::documentClosing, m_pRecovery.get(),
            [this](CDocument* pDoc) { m_pRecovery->CloseDocument(pDoc); });
    // One line in the status bar, no dialog: editing goes on.
    connect(m_pRecovery.get(), &CRecoveryManager::copyFailed, this, [this](const QString& text) {
        if (m_pMainFrame && m_pMainFrame->m_wndStatusBar)
            m_pMainFrame->m_wndStatusBar->showMessage(text);
    });
}

int CZelEditApp::OfferRecoveredSongs() {
    const QString folder = m_pRecovery ? m_pRecovery->FolderPath() : CRecoveryFolder::DefaultPath();
    CRecoveryClaims claims(folder, m_pRecovery ? m_pRecovery->Owner() : QString());
    const std::vector<RecoveredSong> songs = claims.Claim(kMaxOfferedSongs);
    if (songs.empty())
        return 0;
    RecoveryChoice choice =
        m_promptRecovery ? m_promptRecovery(songs) : AskRecovery(songs, m_pMainFrame.get());
    choice.m_chosen.resize(songs.size(), false);
    int nRestored = 0;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (!choice.m_chosen[i])
            continue;
        const RecoveredSong& song = songs[i];
        if (choice.m_action == RecoveryChoice::Discard) {
            CRecoveryClaims::Discard(folder, song);
        } else if (choice.m_action == RecoveryChoice::Restore) {
            CDocument* pDoc = m_pDocManager->OpenRestoredDocument(
                ReadRecoveryCopy(song.m_strCopyPath), song.m_strPathName, song.m_strFileStamp);
            if (!pDoc)
                continue; // the copy stays
            ++nRestored;
            // The song's copy now belongs to this editor (with recovery off it is not kept).
            if (m_pRecovery)
                m_pRecovery->AdoptRestored(pDoc, song);
            else
                CRecoveryClaims::Discard(folder, song);
        }
    }
    if (m_pRecovery)
        m_pRecovery->WaitForWorker();
    claims.Release();
    return nRestored;
}
