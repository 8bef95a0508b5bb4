// The document side of a multiple-document application: the template that makes documents
// and their windows, and the manager that opens, saves and closes them with the framework's
// prompts and messages.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Document.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CMDIChildWnd;
class CMDIFrameWnd;
class QFileDialog;

// Binds a document class to its window: the description string of the resource id ("\n"-
// separated fields), a factory for documents and one for a window with its views.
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
    // Makes a window on the document, with its views, not yet shown; null on failure.
    using FrameFactory = std::function<CMDIChildWnd*(CDocument* pDocument)>;

    CMultiDocTemplate(unsigned nIDResource, DocumentFactory createDocument,
                      FrameFactory createFrame);

    unsigned GetResourceId() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const;
    std::unique_ptr<CDocument> CreateNewDocument() const;
    CMDIChildWnd* CreateNewFrame(CDocument* pDocument) const;

private:
    unsigned m_nIDResource;
    QStringList m_docStrings;
    DocumentFactory m_createDocument;
    FrameFactory m_createFrame;
};

class CDocManager : public QObject {
    Q_OBJECT
public:
    explicit CDocManager(CMultiDocTemplate* pTemplate, QObject* pParent = nullptr);
    ~CDocManager() override;

    CMultiDocTemplate* GetTemplate() const { return m_pTemplate; }
    void SetMainFrame(CMDIFrameWnd* pMainFrame) { m_pMainFrame = pMainFrame; }

    // Opens the file (activating its window when it is already open), or makes a new
    // document when strPathName is empty. Null when nothing was opened; the reason has been
    // shown.
    CDocument* OpenDocumentFile(const QString& strPathName);
    // A further window on an open document.
    CMDIChildWnd* CreateNewFrame(CDocument* pDocument);
    // Opens a song recovered after a crash: a new document read from bytes (as far as they
    // read), marked modified, with the path it had (and the title that goes with it) or,
    // without one, the next untitled title. An unmodified document open on that path gives way
    // to it; beside a modified one it opens untitled. Null when no window could be made (the
    // reason has been shown).
    CDocument* OpenRestoredDocument(const QByteArray& bytes, const QString& strPathName);

    void OnFileNew();
    void OnFileOpen();

    // Asks "Save changes to %1?" for a modified document; false when the user cancels or
    // the save fails.
    bool SaveModified(CDocument* pDocument);
    // Saves to strPathName, or asks for a name when it is empty (Save As). With bReplace the
    // document takes the new name. False when cancelled or failed.
    bool DoSave(CDocument* pDocument, const QString& strPathName, bool bReplace = true);
    // File Save: to the document's file, or Save As when it has none or it is read-only.
    bool DoFileSave(CDocument* pDocument);
    // File Close: asks, then closes every window of the document.
    void OnFileClose(CDocument* pDocument);
    // Closes every window of the document without asking.
    void CloseDocument(CDocument* pDocument);

    bool SaveAllModified();
    void CloseAllDocuments();

    // The document commands (save, save as, close) for the document of the active window.
    bool OnDocumentCommand(CDocument* pDocument, unsigned nID);
    bool OnUpdateDocumentCommand(CDocument* pDocument, CCmdUI& cmdUI) const;

    std::vector<CDocument*> GetDocuments() const;
    std::vector<CMDIChildWnd*> GetFrames(const CDocument* pDocument) const;
    // Captions of the document's windows: its title, with ":1", ":2" ... when it has several.
    void UpdateFrameTitles(const CDocument* pDocument);

    // The Open and Save As dialogs, replaceable for tests: strFileName comes in as the
    // proposed name and goes out as the chosen one; false when cancelled.
    using FileNamePrompt = std::function<bool(QString& strFileName, bool bOpen)>;
    void SetFileNamePrompt(FileNamePrompt prompt) { m_promptFileName = std::move(prompt); }
    bool DoPromptFileName(QString& strFileName, bool bOpen);
    // The name filters of the dialogs: each label as the user reads it, its patterns after
    // it in parentheses (the dialog hides them).
    QStringList FileDialogFilters() const;
    // Sets up Qt's dialog for Open or Save As (strFileName: the proposed name).
    void PrepareFileDialog(QFileDialog& dialog, const QString& strFileName, bool bOpen) const;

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

private:
    struct DocEntry {
        std::unique_ptr<CDocument> m_pDocument;
        std::vector<CMDIChildWnd*> m_frames; // in creation order
    };
    DocEntry* FindEntry(const CDocument* pDocument);
    const DocEntry* FindEntry(const CDocument* pDocument) const;
    CDocument* FindOpenDocument(const QString& strPathName) const;
    CDocument* AddDocument(std::unique_ptr<CDocument> pDocument);
    void RemoveDocument(const CDocument* pDocument);
    friend class CMDIChildWnd;
    // A window of the document is being destroyed (its views are gone already).
    void OnFrameDestroyed(CMDIChildWnd* pFrame);
    void ActivateFrame(CMDIChildWnd* pFrame);
    void AddToRecentFileList(const QString& strPathName);

    CMultiDocTemplate* m_pTemplate;
    QPointer<CMDIFrameWnd> m_pMainFrame;
    std::vector<std::unique_ptr<DocEntry>> m_docs;
    int m_nUntitledCount = 0;
    FileNamePrompt m_promptFileName;
    std::function<void(const QString&)> m_addToRecentFileList;
};
