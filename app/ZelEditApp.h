// CZelEditApp: the application: start-up (InitInstance), the song template, the command
// line, the recent-file list, the About box, direct printing and the desktop registration.
#pragma once

#include "app/RecoveryDlg.h"
#include "platform/CmdTarget.h"
#include "platform/qt/shell/CommandLine.h"
#include "platform/qt/shell/DesktopRegistration.h"
#include "platform/qt/shell/ProgressWindow.h"
#include "platform/qt/shell/RecentFileList.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CDocFileWatcher;
class CDocManager;
class CInstanceChannel;
class CMainFrame;
class CRecoveryManager;
class QApplication;

class CZelEditApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CZelEditApp();
    ~CZelEditApp() override;

    // What every run needs before InitInstance: the application's names, Qt's Japanese
    // texts, the user-interface font and message boxes on the screen.
    static void InitApplication(QApplication& app);

    // Start-up with the arguments after the program name: true to run the event loop,
    // false to end with ExitCode().
    bool InitInstance(const QStringList& args);
    int ExitCode() const { return m_nExitCode; }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CDocManager* GetDocManager() const { return m_pDocManager.get(); }
    CRecentFileList& GetRecentFileList() { return m_recentFileList; }
    void AddToRecentFileList(const QString& strPathName);

    // The program the desktop entry starts (this program unless told otherwise).
    void SetExecutablePath(const QString& strPath) { m_strExePath = strPath; }
    QList<DesktopFile> DesktopFiles() const;
    bool RegisterShellFileTypes();
    // Removes the registration and reports how it went; false when something stayed.
    bool UnregisterShellFileTypes();

    // The endpoint through which later starts hand their files to this editor; null when
    // this start does not take them (printing, registration, or another editor has it).
    CInstanceChannel* GetInstanceChannel() const { return m_pInstanceChannel.get(); }
    // Opens files another start handed over, as File Open does (once no dialog is open),
    // and brings the main window to the front.
    void OpenHandedOverFiles(const QStringList& files, const QString& strToken = QString());

    // The recovery copies of modified songs; null when they are off (the settings' interval is
    // 0) or the start prints or registers.
    CRecoveryManager* GetRecoveryManager() const { return m_pRecovery.get(); }
    // The answer to the offer of songs left by an editor that ended without saving them, for
    // tests; without one the dialog asks.
    using RecoveryPrompt = std::function<RecoveryChoice(const std::vector<RecoveredSong>&)>;
    void SetRecoveryPrompt(RecoveryPrompt prompt) { m_promptRecovery = std::move(prompt); }

    void OnAppAbout();
    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

private:
    // Hands the command line's files to the editor that runs already, or takes the endpoint
    // for later starts; true when this start is done (the files were handed over).
    bool HandOverToRunningEditor(const CCommandLineInfo& cmdInfo);
    bool ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    void OpenPendingHandedOverFiles();
    // Prints the whole song of the file to the printer (the default one when empty, a PDF
    // file for a name ending in ".pdf"); the exit code.
    int PrintFile(const QString& strFileName, const QString& strPrinterName);
    void LoadStdProfileSettings();
    void SaveStdProfileSettings() const;
    void OnOpenRecentFile(unsigned nID);
    // A start that edits (files, a new song, the desktop's request): not printing nor
    // registering. Such a start keeps recovery copies and offers those of editors gone.
    static bool IsEditingStart(const CCommandLineInfo& cmdInfo);
    void StartRecovery();
    // The number of songs restored.
    int OfferRecoveredSongs();

    CRecentFileList m_recentFileList;
    int m_nNumPreviewPages = 0;
    bool m_bHasPreviewPages = false;
    QString m_strExePath;
    int m_nExitCode = 0;
    std::unique_ptr<CInstanceChannel> m_pInstanceChannel;
    QStringList m_handedOverFiles; // waiting for a dialog to close
    bool m_bHandOverWaiting = false;
    // Shows the progress of long opens and saves; outlives the manager that reports to it.
    std::unique_ptr<CProgressWindow> m_pProgress;
    std::unique_ptr<CDocManager> m_pDocManager;
    // Hosts the windows on the manager's documents, and closes them when it goes.
    std::unique_ptr<CMainFrame> m_pMainFrame;
    RecoveryPrompt m_promptRecovery;
    // Goes first, while the songs it follows are whole: songs still modified then keep their
    // copies (closing them would otherwise count as closing them without saving).
    std::unique_ptr<CRecoveryManager> m_pRecovery;
    // Tells of changes other programs make to the songs' files (editing starts only).
    std::unique_ptr<CDocFileWatcher> m_pFileWatcher;
};
