// Start-up and the application's own commands.
#include "app/ZelEditApp.h"

#include "app/AboutDlg.h"
#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "app/PrintSong.h"
#include "app/ShellRegistration.h"
#include "document/ZelEditDoc.h"
#include "platform/DocManager.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/FileDialogs.h"
#include "platform/qt/shell/FileWatcher.h"
#include "platform/qt/shell/InstanceChannel.h"
#include "platform/qt/shell/Localization.h"
#include "platform/qt/shell/MessageBoxQt.h"
#include "platform/qt/shell/Printing.h"
#include "platform/qt/shell/RecoveryManager.h"
#include "resources/ResourceIds.h"
#include "widgets/ZelEditView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <cstdio>

namespace {

const QString kRegistryKey = QStringLiteral("Quennet");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kPreviewPagesEntry = QStringLiteral("PreviewPages");
const QString kZoomEntry = QStringLiteral("Zoom");
const QString kPinLabelsEntry = QStringLiteral("PinTrackNames");

QSettings AppSettings() {
    return QSettings(kRegistryKey, LoadString(AFX_IDS_APP_TITLE));
}

} // namespace

CZelEditApp::CZelEditApp()
    : m_recentFileList(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4),
      m_strExePath(QCoreApplication::applicationFilePath()) {}

CZelEditApp::~CZelEditApp() = default;

void CZelEditApp::InitApplication(QApplication& app) {
    QCoreApplication::setOrganizationName(kRegistryKey);
    QCoreApplication::setApplicationName(LoadString(AFX_IDS_APP_TITLE));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1.4"));
    // Lets the desktop match the windows to the menu entry (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEL_APP_ID));
    InstallQtJapaneseTranslations(app);
    QApplication::setFont(MakeUiFont(QStringLiteral("MS UI Gothic"), 9));
    InstallQtMessageBoxHook();
}

bool CZelEditApp::InitInstance(const QStringList& args) {
    // Common controls, OLE, control containers: nothing to set up on Qt.
    const CCommandLineInfo cmdInfo = ParseCommandLine(args);
    if (HandOverToRunningEditor(cmdInfo)) {
        m_nExitCode = 0;
        return false;
    }
    LoadStdProfileSettings();

    m_pDocManager = MakeSongDocManager([]() { return std::make_unique<CZelEditDoc>(); });
    m_pDocManager->SetFileNamePrompt(FileDialogPrompt(*m_pDocManager));
    m_pProgress = std::make_unique<CProgressWindow>();
    m_pDocManager->SetProgress(m_pProgress.get());
    m_pDocManager->SetRecentFileHandler(
        [this](const QString& strPathName) { AddToRecentFileList(strPathName); });

    m_pMainFrame = std::make_unique<CMainFrame>(m_pDocManager.get());
    m_pMainFrame->SetAppTarget(this);
    m_pMainFrame->SetRecentFileList(&m_recentFileList);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize();
        m_pMainFrame->resize(std::min(1024, avail.width() * 9 / 10),
                             std::min(720, avail.height() * 9 / 10));
    }
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME)) {
        m_pInstanceChannel.reset();
        m_pMainFrame.reset();
        m_nExitCode = 1;
        return false;
    }
    if (IsEditingStart(cmdInfo)) {
        StartRecovery();
        m_pFileWatcher = std::make_unique<CDocFileWatcher>(m_pDocManager.get());
    }

    // A plain start makes the file type known only where no desktop entry opens it yet (the
    // package's, or one the user made): a per-user copy would shadow the installed entry and
    // outlive the package. /Register writes the user's copy in any case.
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::AppUnregister &&
        cmdInfo.m_nShellCommand != CCommandLineInfo::AppRegister &&
        !HasDesktopEntryFor(QString::fromLatin1(kZelMimeType)))
        RegisterShellFileTypes();

    // A start without a file makes its new song after the offer of recovered songs: a song
    // restored after a crash is what the user meant to go on with, alone.
    const bool bNewAfterOffer = cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew;
    if (!bNewAfterOffer && !ProcessShellCommand(cmdInfo)) {
        // Files handed over meanwhile go unanswered: their starts open editors of their own.
        m_pInstanceChannel.reset();
        m_pFileWatcher.reset();
        m_pRecovery.reset();
        return false;
    }
    m_pMainFrame->show();
    // Files handed over while the offer is open wait for it (they open from the event loop).
    if (m_pInstanceChannel)
        m_pInstanceChannel->SetReady();
    const int nRestored = IsEditingStart(cmdInfo) ? OfferRecoveredSongs() : 0;
    if (bNewAfterOffer && nRestored == 0)
        ProcessShellCommand(cmdInfo);
    return true;
}

bool CZelEditApp::HandOverToRunningEditor(const CCommandLineInfo& cmdInfo) {
    // Printing and registering run on their own and end; a start without a file opens a
    // window of its own but takes the endpoint when no editor holds it.
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FileDDE:
        break;
    default:
        return false;
    }
    // The running editor has a working folder of its own: it gets absolute paths.
    QStringList files;
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        for (const QString& file : cmdInfo.m_fileNames)
            files.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    m_pInstanceChannel =
        std::make_unique<CInstanceChannel>(InstanceServerName(InstanceEnvironment::Current()));
    // The desktop's token for the window this start would have opened: handed over, it lets
    // the running editor's window come to the front on Wayland, where a window may not raise
    // itself.
    switch (m_pInstanceChannel->Start(files, qEnvironmentVariable("XDG_ACTIVATION_TOKEN"))) {
    case CInstanceChannel::HandedOver:
        m_pInstanceChannel.reset();
        return true;
    case CInstanceChannel::Standalone:
        m_pInstanceChannel.reset();
        return false;
    case CInstanceChannel::Listening:
        // Opened from the event loop, not inside the socket's handler: opening may ask.
        connect(m_pInstanceChannel.get(), &CInstanceChannel::filesReceived, this,
                &CZelEditApp::OpenHandedOverFiles, Qt::QueuedConnection);
        return false;
    }
    return false;
}

void CZelEditApp::OpenHandedOverFiles(const QStringList& files, const QString& strToken) {
    if (!m_pMainFrame || !m_pDocManager)
        return;
    // Qt's Wayland client activates with the token it finds in XDG_ACTIVATION_TOKEN (and
    // clears it); elsewhere the variable is not read.
    if (!strToken.isEmpty() && QGuiApplication::platformName().startsWith(u"wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", strToken.toLatin1());
    m_pMainFrame->setWindowState(m_pMainFrame->windowState() & ~Qt::WindowMinimized);
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
    m_handedOverFiles += files;
    OpenPendingHandedOverFiles();
}

void CZelEditApp::OpenPendingHandedOverFiles() {
    // A dialog the user is answering (a prompt, Save As, a message) comes first: the files
    // open once it has closed, not behind it in the middle of what it asks about.
    if (QApplication::activeModalWidget()) {
        if (!m_bHandOverWaiting) {
            m_bHandOverWaiting = true;
            QTimer::singleShot(200, this, [this]() {
                m_bHandOverWaiting = false;
                OpenPendingHandedOverFiles();
            });
        }
        return;
    }
    while (!m_handedOverFiles.isEmpty())
        m_pDocManager->OpenDocumentFile(m_handedOverFiles.takeFirst());
}

bool CZelEditApp::ProcessShellCommand(const CCommandLineInfo& cmdInfo) {
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Without a song (no template) the main window opens empty, with menu 128.
        m_pDocManager->OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        if (!m_pDocManager->OpenDocumentFile(cmdInfo.m_strFileName)) {
            m_nExitCode = 1;
            return false;
        }
        // Further files open as File Open opens them: one that fails says so.
        for (const QString& file : cmdInfo.m_fileNames.mid(1))
            m_pDocManager->OpenDocumentFile(file);
        return true;
    case CCommandLineInfo::FilePrint:
        m_nExitCode = PrintFile(cmdInfo.m_strFileName, QString());
        return false;
    case CCommandLineInfo::FilePrintTo:
        m_nExitCode = PrintFile(cmdInfo.m_strFileName, cmdInfo.m_strPrinterName);
        return false;
    case CCommandLineInfo::FileDDE:
        // The desktop passes files on the command line; "dde" opens the window without a
        // new song, ready for the file that comes.
        return true;
    case CCommandLineInfo::AppRegister:
        m_nExitCode = RegisterShellFileTypes() ? 0 : 1;
        return false;
    case CCommandLineInfo::AppUnregister:
        m_nExitCode = UnregisterShellFileTypes() ? 0 : 1;
        return false;
    }
    return false;
}

namespace {

// Printing runs from scripts and the file manager's print verb: every message it shows also
// goes to standard error, so that a log says why it failed. (Without a screen the box itself
// goes there already.)
class CStandardErrorEcho {
public:
    CStandardErrorEcho() {
        const QString platform = QGuiApplication::platformName();
        if (platform == u"offscreen" || platform == u"minimal")
            return;
        m_bInstalled = true;
        m_previous = SetMessageBoxHook([this](const QString& strText, const QString& strCaption,
                                              unsigned nType) {
            const QString informative = MessageBoxInformativeText();
            const QString line = QStringLiteral("zeledit: ") + strText +
                                 (informative.isEmpty() ? QString() : u' ' + informative) + u'\n';
            std::fputs(line.toLocal8Bit().constData(), stderr);
            return m_previous ? m_previous(strText, strCaption, nType) : IDOK;
        });
    }
    ~CStandardErrorEcho() {
        if (m_bInstalled)
            SetMessageBoxHook(std::move(m_previous));
    }
    CStandardErrorEcho(const CStandardErrorEcho&) = delete;
    CStandardErrorEcho& operator=(const CStandardErrorEcho&) = delete;

private:
    bool m_bInstalled = false;
    MessageBoxHook m_previous;
};

} // namespace

int CZelEditApp::PrintFile(const QString& strFileName, const QString& strPrinterName) {
    const CStandardErrorEcho echo;
    if (strFileName.isEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return 1;
    }
    m_pMainFrame->setAttribute(Qt::WA_DontShowOnScreen);
    m_pMainFrame->show();
    CDocument* doc = m_pDocManager->OpenDocumentFile(strFileName);
    if (!doc)
        return 1;
    auto* pSong = dynamic_cast<CZelEditDoc*>(doc);
    if (!pSong)
        return 1;
    // The whole song, on as many pages as it takes.
    const PrintResult result =
        PrintDirect(strPrinterName, doc->GetTitle(),
                    [pSong](QPrinter& printer) { return PrintSongOn(*pSong, printer, nullptr); });
    // The song goes with its windows: its title is kept for the message.
    const QString strTitle = doc->GetTitle();
    m_pDocManager->CloseAllDocuments();
    m_pMainFrame->hide();
    switch (result) {
    case PrintResult::Printed:
        return 0;
    case PrintResult::NoPrinter:
        AfxMessageBox(IDP_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        break;
    case PrintResult::PrinterNotFound:
        AfxMessageBox(LoadString(IDP_PRINTER_NOT_FOUND).arg(strPrinterName),
                      MB_OK | MB_ICONEXCLAMATION);
        break;
    case PrintResult::Failed:
        AfxMessageBox(LoadString(IDP_FAILED_TO_PRINT).arg(strTitle), MB_OK | MB_ICONEXCLAMATION);
        break;
    }
    // The manual page's status for a failed print (a file that cannot be opened gives it too).
    return 1;
}

QList<DesktopFile> CZelEditApp::DesktopFiles() const {
    return ZelEditDesktopFiles(m_strExePath, TemplateFolder(m_strExePath));
}

bool CZelEditApp::RegisterShellFileTypes() {
    return RegisterDesktopFiles(UserDataHome(), DesktopFiles()).m_bOk;
}

bool CZelEditApp::UnregisterShellFileTypes() {
    const bool bOk = UnregisterDesktopFiles(UserDataHome(), DesktopFiles()).m_bOk;
    AfxMessageBox(bOk ? IDS_UNREGISTER_DONE : IDS_UNREGISTER_PARTIAL, MB_OK | MB_ICONINFORMATION);
    return bOk;
}

void CZelEditApp::LoadStdProfileSettings() {
    QSettings settings = AppSettings();
    m_recentFileList.ReadList(settings);
    const QString key = kSettingsSection + u'/' + kPreviewPagesEntry;
    m_bHasPreviewPages = settings.contains(key);
    m_nNumPreviewPages = settings.value(key, 0).toInt();
    // The zoom last chosen is where new song windows start; each choice is kept at once.
    CChildFrame::SetDefaultZoom(
        settings.value(kSettingsSection + u'/' + kZoomEntry, 100).toInt(), [](int nPercent) {
            AppSettings().setValue(kSettingsSection + u'/' + kZoomEntry, nPercent);
        });
    CChildFrame::SetPinnedLabelsDefault(
        settings.value(kSettingsSection + u'/' + kPinLabelsEntry, false).toBool(),
        [](bool bPin) { AppSettings().setValue(kSettingsSection + u'/' + kPinLabelsEntry, bPin); });
}

void CZelEditApp::SaveStdProfileSettings() const {
    QSettings settings = AppSettings();
    m_recentFileList.WriteList(settings);
    if (m_bHasPreviewPages)
        settings.setValue(kSettingsSection + u'/' + kPreviewPagesEntry, m_nNumPreviewPages);
}

void CZelEditApp::AddToRecentFileList(const QString& strPathName) {
    m_recentFileList.Add(strPathName);
    SaveStdProfileSettings();
    if (m_pMainFrame)
        m_pMainFrame->UpdateRecentFileMenus();
}

void CZelEditApp::OnOpenRecentFile(unsigned nID) {
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index >= m_recentFileList.GetCount())
        return;
    // A file that cannot be opened any more leaves the list.
    if (!m_pDocManager->OpenDocumentFile(m_recentFileList[index])) {
        m_recentFileList.Remove(index);
        SaveStdProfileSettings();
        m_pMainFrame->UpdateRecentFileMenus();
    }
}

void CZelEditApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainFrame.get());
    dlg.exec();
}

bool CZelEditApp::OnCommand(unsigned nID) {
    switch (nID) {
    case ID_FILE_NEW:
        m_pDocManager->OnFileNew();
        return true;
    case ID_FILE_OPEN:
        m_pDocManager->OnFileOpen();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_APP_EXIT:
        m_pMainFrame->close();
        return true;
    default:
        if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST) {
            OnOpenRecentFile(nID);
            return true;
        }
        return false;
    }
}

bool CZelEditApp::OnUpdateCommand(CCmdUI& cmdUI) {
    switch (cmdUI.m_nID) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
        return true;
    default:
        if (cmdUI.m_nID >= ID_FILE_MRU_FILE1 && cmdUI.m_nID <= ID_FILE_MRU_LAST) {
            cmdUI.Enable(static_cast<int>(cmdUI.m_nID - ID_FILE_MRU_FILE1) <
                         m_recentFileList.GetCount());
            return true;
        }
        return false;
    }
}
