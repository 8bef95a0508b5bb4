// The document side of a multiple-document application: the template that makes documents,
// and the manager that opens, saves and closes them with the framework's prompts and messages.
// The manager owns the documents; the windows on them belong to a host (the main window, a
// fake in tests), which the manager reaches only through CDocFrameHost, so that all of this
// runs without a widget.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Document.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Binds a document class to its description: the string of the resource id ("\n"-separated
// fields) and a factory for documents.
class CMultiDocTemplate {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;

    CMultiDocTemplate(unsigned nIDResource, DocumentFactory createDocument);

    unsigned GetResourceId() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const;
    std::unique_ptr<CDocument> CreateNewDocument() const;

private:
    unsigned m_nIDResource;
    QStringList m_docStrings;
    DocumentFactory m_createDocument;
};

// A window on one document, as the manager knows it: a handle its host gave out.
class CDocFrame {
public:
    virtual ~CDocFrame() = default;
};

// Where the windows on the manager's documents live. Each window, once gone, tells the
// manager (CDocManager::OnFrameDestroyed).
class CDocFrameHost {
public:
    virtual ~CDocFrameHost() = default;
    // Makes a window on the document, with its views, and shows and activates it; null when
    // it cannot be made.
    virtual CDocFrame* CreateFrame(CDocument* pDocument) = 0;
    virtual void ActivateFrame(CDocFrame* pFrame) = 0;
    // Closes the window without asking about its document (it has been asked about, or is
    // dropped). The window may go later, when the host's events allow.
    virtual void CloseFrame(CDocFrame* pFrame) = 0;
    // The window's caption changed.
    virtual void SetFrameTitle(CDocFrame* pFrame, const QString& strTitle) = 0;
};

class CDocManager : public QObject {
    Q_OBJECT
public:
    explicit CDocManager(std::unique_ptr<CMultiDocTemplate> pTemplate, QObject* pParent = nullptr);
    ~CDocManager() override;

    const CMultiDocTemplate& GetTemplate() const { return *m_pTemplate; }
    // The host of the windows; without one no window, and so no document, can be made.
    void SetFrameHost(CDocFrameHost* pHost) { m_pHost = pHost; }

    // Opens the file (activating its window when it is already open), or makes a new
    // document when strPathName is empty. Null when nothing was opened; the reason has been
    // shown.
    CDocument* OpenDocumentFile(const QString& strPathName);
    // A further window on an open document.
    CDocFrame* CreateNewFrame(CDocument* pDocument);
    // Opens a song recovered after a crash: a new document read from bytes (as far as they
    // read), marked modified, with the path it had (and the title that goes with it) or,
    // without one, the next untitled title. An unmodified document open on that path gives way
    // to it; beside a modified one it opens untitled. strFileStamp is what the document knew
    // of its file (CDocument::DiskFileStamp); without one the file as it is now is taken. Null
    // when no window could be made (the reason has been shown).
    CDocument* OpenRestoredDocument(const QByteArray& bytes, const QString& strPathName,
                                    const QString& strFileStamp = QString());

    void OnFileNew();
    void OnFileOpen();

    // Asks "Save changes to %1?" for a modified document; false when the user cancels or
    // the save fails.
    bool SaveModified(CDocument* pDocument);
    // Saves to strPathName, or asks for a name when it is empty (Save As). With bReplace the
    // document takes the new name. False when cancelled or failed.
    bool DoSave(CDocument* pDocument, const QString& strPathName, bool bReplace = true);
    // File Save: to the document's file, or Save As when it has none. A file another program
    // changed since it was read or written here is overwritten only when the user says so
    // (or saved under another name); a file gone (deleted, renamed) is written again only
    // when the user agrees; a read-only file is saved under another name after saying why.
    bool DoFileSave(CDocument* pDocument);
    // Reads the document's file again (its undo history goes with the old content). False,
    // after the reason was shown, when the file cannot be read as a song; the document then
    // stays as it was.
    bool ReloadDocument(CDocument* pDocument);
    // Looks at the files of the documents (the editor does so when a watched file changes and
    // when it gets the focus back) and tells of each change once: an unmodified document is
    // offered to be read again; a modified one, or a file gone, is told about (Save asks).
    void CheckDiskFiles();
    // File Close: asks, then closes every window of the document.
    void OnFileClose(CDocument* pDocument);
    // Closes every window of the document without asking.
    void CloseDocument(CDocument* pDocument);

    bool SaveAllModified();
    void CloseAllDocuments();

    // The user closes one window: only the last one of its document asks about saving it.
    // False when the window stays.
    bool CanCloseFrame(CDocFrame* pFrame);
    // A window is gone (its views have left its document); the document goes with its last
    // window.
    void OnFrameDestroyed(CDocFrame* pFrame);

    // The document commands (save, save as, close) for the document of the active window.
    bool OnDocumentCommand(CDocument* pDocument, unsigned nID);
    bool OnUpdateDocumentCommand(CDocument* pDocument, CCmdUI& cmdUI) const;

    std::vector<CDocument*> GetDocuments() const;
    // The document's windows in the order they were made.
    std::vector<CDocFrame*> GetFrames(const CDocument* pDocument) const;

    // The Open and Save As dialogs: strFileName comes in as the proposed name and goes out as
    // the chosen one; false when cancelled. Without a prompt every dialog is cancelled.
    using FileNamePrompt = std::function<bool(QString& strFileName, bool bOpen)>;
    void SetFileNamePrompt(FileNamePrompt prompt) { m_promptFileName = std::move(prompt); }
    bool DoPromptFileName(QString& strFileName, bool bOpen);
    // The name filters of the dialogs: each label as the user reads it, its patterns after
    // it in parentheses (the dialog hides them).
    QStringList FileDialogFilters() const;

    // Where every document's opening and saving report how far they have come (the window
    // side shows it); none by default.
    void SetProgress(CProgress* pProgress) { m_pProgress = pProgress; }

    // Told of every file opened or saved, for the recent-file list.
    void SetRecentFileHandler(std::function<void(const QString&)> handler) {
        m_addToRecentFileList = std::move(handler);
    }

Q_SIGNALS:
    // A document or window came or went, or a title changed.
    void documentsChanged();
    // A document is being closed as asked (after the prompt, or with nothing to ask): its
    // windows go next, the document with the last of them.
    void documentClosing(CDocument* pDocument);
    // A document was read again from its file.
    void documentReloaded(CDocument* pDocument);

private:
    struct DocEntry {
        std::unique_ptr<CDocument> m_pDocument;
        std::vector<CDocFrame*> m_frames; // in creation order
    };
    DocEntry* FindEntry(const CDocument* pDocument);
    const DocEntry* FindEntry(const CDocument* pDocument) const;
    DocEntry* FindFrameEntry(const CDocFrame* pFrame);
    CDocument* FindOpenDocument(const QString& strPathName) const;
    CDocument* AddDocument(std::unique_ptr<CDocument> pDocument);
    void RemoveDocument(const CDocument* pDocument);
    // Gives the new document its first window; without one the document goes again and the
    // failure is shown.
    bool CreateFirstFrame(CDocument* pDocument);
    QString NextUntitledTitle() const;
    // Captions of the document's windows: its title, with ":1", ":2" ... when it has several.
    void UpdateFrameTitles(const CDocument* pDocument);
    void AddToRecentFileList(const QString& strPathName);

    std::unique_ptr<CMultiDocTemplate> m_pTemplate;
    CDocFrameHost* m_pHost = nullptr;
    std::vector<std::unique_ptr<DocEntry>> m_docs;
    int m_nUntitledCount = 0;
    bool m_bCheckingDisk = false;
    FileNamePrompt m_promptFileName;
    std::function<void(const QString&)> m_addToRecentFileList;
    CProgress* m_pProgress = nullptr;
};
