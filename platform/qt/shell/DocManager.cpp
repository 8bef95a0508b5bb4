// Opening, saving and closing documents and their windows, with the framework's prompts.
#include "platform/qt/shell/DocManager.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/MDIFrame.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <algorithm>

// Makes documents and their windows through a template's factories and keeps them in m_docs, one
// entry per document with its windows in creation order. Opening runs in a fixed order: create,
// load, add to the list, then make a window; a failure at the window takes the document off the
// list again. Closing runs the other way: windows are closed, each reports to OnFrameDestroyed,
// and the last one removes the document. Saving ends in DoSave, which asks for a name when it has
// none. Document pointers handed out are borrowed, valid only while the entry is on the list.
CMultiDocTemplate::CMultiDocTemplate(unsigned nIDResource, DocumentFactory createDocument,
                                     FrameFactory createFrame)
    : m_nIDResource(nIDResource), m_docStrings(LoadString(nIDResource).split(u'\n')),
      m_createDocument(std::move(createDocument)), m_createFrame(std::move(createFrame)) {}

// A description string with fewer fields than the enum gives an empty string for the rest: with
// "A\nB", docName is "B" and filterExt is empty.
QString CMultiDocTemplate::GetDocString(DocStringIndex index) const {
    return index < m_docStrings.size() ? m_docStrings.at(index) : QString();
}

std::unique_ptr<CDocument> CMultiDocTemplate::CreateNewDocument() const {
    return m_createDocument ? m_createDocument() : nullptr;
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* pDocument) const {
    return m_createFrame ? m_createFrame(pDocument) : nullptr;
}

CDocManager::CDocManager(CMultiDocTemplate* pTemplate, QObject* pParent)
    : QObject(pParent), m_pTemplate(pTemplate) {}

CDocManager::~CDocManager() {
    // Windows still open hold views on the documents: they go first (each takes itself off
    // the list, and the last one of a document the document).
    while (!m_docs.empty()) {
        // The entry is fetched anew on each round, because deleting a window can shrink its list
        // or take the whole entry out of m_docs.
        DocEntry* entry = m_docs.back().get();
        if (entry->m_frames.empty())
            m_docs.pop_back();
        else
            delete entry->m_frames.back();
    }
}

namespace {

// The canonical path resolves links and "..", but it is empty for a file that does not exist. Then
// the absolute path is only tidied as text, so "/a/../b.zel" becomes "/b.zel".
QString CleanAbsolutePath(const QString& strPathName) {
    const QFileInfo info(strPathName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

CDocManager::DocEntry* CDocManager::FindEntry(const CDocument* pDocument) {
    for (const auto& entry : m_docs)
        if (entry->m_pDocument.get() == pDocument)
            return entry.get();
    return nullptr;
}

const CDocManager::DocEntry* CDocManager::FindEntry(const CDocument* pDocument) const {
    for (const auto& entry : m_docs)
        if (entry->m_pDocument.get() == pDocument)
            return entry.get();
    return nullptr;
}

// Both paths are normalised before they are compared, so a file reached through a link matches the
// document opened by its real name. Untitled documents have no path and are skipped.
CDocument* CDocManager::FindOpenDocument(const QString& strPathName) const {
    const QString path = CleanAbsolutePath(strPathName);
    for (const auto& entry : m_docs) {
        const QString& other = entry->m_pDocument->GetPathName();
        if (!other.isEmpty() && CleanAbsolutePath(other) == path)
            return entry->m_pDocument.get();
    }
    return nullptr;
}

// Returns a copy of the list, so a caller can close documents while it walks the result, as
// CloseAllDocuments does.
std::vector<CDocument*> CDocManager::GetDocuments() const {
    std::vector<CDocument*> docs;
    for (const auto& entry : m_docs)
        docs.push_back(entry->m_pDocument.get());
    return docs;
}

std::vector<CMDIChildWnd*> CDocManager::GetFrames(const CDocument* pDocument) const {
    std::vector<CMDIChildWnd*> frames;
    if (const DocEntry* entry = FindEntry(pDocument))
        frames = entry->m_frames;
    return frames;
}

// The returned pointer stays good when m_docs grows, since the vector moves only its unique_ptrs.
// No signal goes out here; CreateNewFrame sends it once the document has a window.
CDocument* CDocManager::AddDocument(std::unique_ptr<CDocument> pDocument) {
    auto entry = std::make_unique<DocEntry>();
    entry->m_pDocument = std::move(pDocument);
    CDocument* doc = entry->m_pDocument.get();
    m_docs.push_back(std::move(entry));
    return doc;
}

void CDocManager::RemoveDocument(const CDocument* pDocument) {
    const auto it = std::find_if(m_docs.begin(), m_docs.end(), [pDocument](const auto& entry) {
        return entry->m_pDocument.get() == pDocument;
    });
    if (it == m_docs.end())
        return;
    // Take it out of the list before it is destroyed, so nothing finds it half gone.
    std::unique_ptr<DocEntry> entry = std::move(*it);
    m_docs.erase(it);
    // pDocument dangles from here on. The signal follows the destruction, so listeners that ask
    // for the documents get the list without this one.
    entry.reset();
    Q_EMIT documentsChanged();
}

CDocument* CDocManager::OpenDocumentFile(const QString& strPathName) {
    if (strPathName.isEmpty()) {
        std::unique_ptr<CDocument> doc = m_pTemplate->CreateNewDocument();
        if (!doc) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        // The document has shown why it failed.
        if (!doc->OnNewDocument())
            return nullptr;
        // A number is used only by a document that was made.
        doc->SetTitle(m_pTemplate->GetDocString(CMultiDocTemplate::docName) +
                      QString::number(m_nUntitledCount + 1));
        CDocument* pDoc = AddDocument(std::move(doc));
        // Without a window nothing could ever close the document, so it is taken back. The count
        // has not moved yet, and the next new document gets the same number.
        if (!CreateNewFrame(pDoc)) {
            RemoveDocument(pDoc);
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        ++m_nUntitledCount;
        return pDoc;
    }

    if (CDocument* open = FindOpenDocument(strPathName)) {
        const std::vector<CMDIChildWnd*> frames = GetFrames(open);
        if (!frames.empty())
            ActivateFrame(frames.front());
        return open;
    }
    std::unique_ptr<CDocument> doc = m_pTemplate->CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    const QString path = CleanAbsolutePath(strPathName);
    // The document is not on the list yet, so a failed load just destroys it through its
    // unique_ptr and no window or listener has seen it.
    if (!doc->OnOpenDocument(path))
        return nullptr;
    doc->SetPathName(path);
    CDocument* pDoc = AddDocument(std::move(doc));
    if (!CreateNewFrame(pDoc)) {
        RemoveDocument(pDoc);
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Reached only with the file loaded and its window made, so a file that fails to open does not
    // enter the recent list.
    AddToRecentFileList(path);
    return pDoc;
}

CDocument* CDocManager::OpenRestoredDocument(const QByteArray& bytes, const QString& strPathName) {
    std::unique_ptr<CDocument> doc = m_pTemplate->CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    QString path = strPathName.isEmpty() ? QString() : CleanAbsolutePath(strPathName);
    if (CDocument* open = path.isEmpty() ? nullptr : FindOpenDocument(path)) {
        // Clearing the path makes the restored document untitled, so two open documents do not
        // claim the same file while the modified one keeps its changes.
        if (open->IsModified())
            path.clear();
        else
            CloseDocument(open);
    }
    // QBuffer takes a pointer to a byte array it could change, hence the local copy of the const
    // argument. It must outlive the buffer and the archive.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    doc->DeleteContents();
    try {
        CArchive ar(&buffer, CArchive::load, path);
        doc->Serialize(ar);
    } catch (const CFileException&) {
        // A buffer in memory raises nothing; what was read stays.
    }
    if (path.isEmpty())
        doc->SetTitle(m_pTemplate->GetDocString(CMultiDocTemplate::docName) +
                      QString::number(m_nUntitledCount + 1));
    else
        doc->SetPathName(path);
    // Set after reading and naming, so the recovered contents count as unsaved and closing the
    // document asks about them.
    doc->SetModifiedFlag(true);
    CDocument* pDoc = AddDocument(std::move(doc));
    if (!CreateNewFrame(pDoc)) {
        RemoveDocument(pDoc);
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (path.isEmpty())
        ++m_nUntitledCount;
    return pDoc;
}

CMDIChildWnd* CDocManager::CreateNewFrame(CDocument* pDocument) {
    DocEntry* entry = FindEntry(pDocument);
    // m_pMainFrame is a QPointer and turns null when the main window is destroyed. Callers treat
    // this null like a failed window and take a new document back.
    if (!entry || !m_pMainFrame)
        return nullptr;
    CMDIChildWnd* frame = m_pTemplate->CreateNewFrame(pDocument);
    if (!frame)
        return nullptr;
    // The window must be recorded before UpdateFrameTitles, which numbers the captions from this
    // list: adding a second window turns "Song" into "Song:1" and "Song:2".
    entry->m_frames.push_back(frame);
    m_pMainFrame->AddChild(frame);
    UpdateFrameTitles(pDocument);
    Q_EMIT documentsChanged();
    return frame;
}

// Searches the entries by pointer value and does not look into pFrame, which is already being
// destroyed. A window that was not recorded is ignored.
void CDocManager::OnFrameDestroyed(CMDIChildWnd* pFrame) {
    DocEntry* entry = nullptr;
    for (const auto& candidate : m_docs)
        if (std::find(candidate->m_frames.begin(), candidate->m_frames.end(), pFrame) !=
            candidate->m_frames.end())
            entry = candidate.get();
    if (!entry)
        return;
    const CDocument* pDocument = entry->m_pDocument.get();
    auto& frames = entry->m_frames;
    frames.erase(std::remove(frames.begin(), frames.end(), pFrame), frames.end());
    // A document closes with its last window.
    if (frames.empty()) {
        // This destroys the entry, so the references into it must not be used afterwards.
        // RemoveDocument also sends documentsChanged, which is why the code returns before the
        // emit below.
        RemoveDocument(pDocument);
        return;
    }
    UpdateFrameTitles(pDocument);
    Q_EMIT documentsChanged();
}

void CDocManager::UpdateFrameTitles(const CDocument* pDocument) {
    const std::vector<CMDIChildWnd*> frames = GetFrames(pDocument);
    // Numbers follow the position in the list, not the window: when the first of three windows
    // goes, the former ":2" becomes ":1". With one window left the number disappears.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QString title = pDocument->GetTitle();
        if (frames.size() > 1)
            title += u':' + QString::number(i + 1);
        frames[i]->setWindowTitle(title);
    }
    if (m_pMainFrame)
        m_pMainFrame->OnUpdateFrameTitle();
}

void CDocManager::ActivateFrame(CMDIChildWnd* pFrame) {
    if (m_pMainFrame)
        m_pMainFrame->ActivateChild(pFrame);
}

void CDocManager::AddToRecentFileList(const QString& strPathName) {
    if (m_addToRecentFileList)
        m_addToRecentFileList(strPathName);
}

void CDocManager::OnFileNew() {
    OpenDocumentFile(QString());
}

void CDocManager::OnFileOpen() {
    QString name;
    if (!DoPromptFileName(name, true))
        return;
    OpenDocumentFile(name);
}

namespace {

// A filter of Qt's file dialog whose label is shown as written and whose patterns are given
// apart: the dialog, told to hide the details, shows the text before the last parentheses.
QString DialogFilter(const QString& strLabel, const QString& strPatterns) {
    return strLabel + QStringLiteral(" (") + strPatterns + u')';
}

} // namespace

QStringList CDocManager::FileDialogFilters() const {
    QStringList filters;
    const QString filter = m_pTemplate->GetDocString(CMultiDocTemplate::filterName);
    const QString ext = m_pTemplate->GetDocString(CMultiDocTemplate::filterExt);
    // With an extension of ".zel" the pattern is "*.zel". A template without a filter name offers
    // just the entry for all files.
    if (!filter.isEmpty())
        filters.append(DialogFilter(filter, u'*' + ext));
    // "All Files (*.*)" lists every file: taken as a pattern, "*.*" would hide the names
    // without a dot (and turn "song.zel" into "song.*" in Save As).
    filters.append(DialogFilter(LoadString(AFX_IDS_ALLFILTER), QStringLiteral("*")));
    return filters;
}

void CDocManager::PrepareFileDialog(QFileDialog& dialog, const QString& strFileName,
                                    bool bOpen) const {
    // Qt's own dialog speaks the application's language through Qt's translations.
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(FileDialogFilters());
    if (bOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The suffix is passed without its dot, ".zel" as "zel"; the dialog adds it to a typed
        // name that has none.
        QString ext = m_pTemplate->GetDocString(CMultiDocTemplate::filterExt);
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        if (!strFileName.isEmpty()) {
            const QFileInfo info(strFileName);
            // A saved document proposes its full path, so the dialog starts in that folder. A bare
            // title such as "Song1.zel" is relative and leaves the dialog's folder alone.
            if (info.isAbsolute())
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
}

bool CDocManager::DoPromptFileName(QString& strFileName, bool bOpen) {
    if (m_promptFileName)
        return m_promptFileName(strFileName, bOpen);
    QFileDialog dialog(QApplication::activeWindow());
    PrepareFileDialog(dialog, strFileName, bOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Written only after acceptance, so cancelling leaves the caller's name as it was.
    strFileName = dialog.selectedFiles().constFirst();
    return true;
}

// True means the caller may go on and close: nothing was modified, the save worked, or the user
// declined it. After a "No" the document is still marked modified, so asking again would prompt
// again.
bool CDocManager::SaveModified(CDocument* pDocument) {
    if (!pDocument->IsModified())
        return true;
    const QString name = pDocument->GetPathName().isEmpty()
                             ? pDocument->GetTitle()
                             : QFileInfo(pDocument->GetPathName()).fileName();
    switch (AfxMessageBox(LoadString(AFX_IDP_ASK_TO_SAVE).arg(name),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return DoFileSave(pDocument);
    case IDNO:
        return true;
    // Cancel and any other answer count as a stop, so changes are not dropped without a clear
    // "No".
    default:
        return false;
    }
}

bool CDocManager::DoFileSave(CDocument* pDocument) {
    const QString& path = pDocument->GetPathName();
    const QFileInfo info(path);
    // A file that has vanished from disk does not count as read-only: it is written again under
    // its old path. For a read-only file the empty name makes DoSave prompt with the current path
    // as its proposal.
    if (path.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(pDocument, QString());
    return DoSave(pDocument, path);
}

bool CDocManager::DoSave(CDocument* pDocument, const QString& strPathName, bool bReplace) {
    QString newName = strPathName;
    if (newName.isEmpty()) {
        newName = pDocument->GetPathName();
        if (newName.isEmpty()) {
            // Propose the title, with the type's extension.
            newName = pDocument->GetTitle();
            const QString ext = m_pTemplate->GetDocString(CMultiDocTemplate::filterExt);
            // A title that already has a dot is left alone: with ".zel", "Song1" is proposed as
            // "Song1.zel", but "Take 1.5" stays "Take 1.5".
            if (!ext.isEmpty() && !newName.contains(u'.'))
                newName += ext;
        }
        if (!DoPromptFileName(newName, false))
            return false;
    }
    // The document reports a failed save itself and stays modified.
    if (!pDocument->OnSaveDocument(newName))
        return false;
    // Without bReplace the file is written as a copy: the document keeps its path and title, and
    // the recent list is not told.
    if (bReplace) {
        pDocument->SetPathName(newName);
        UpdateFrameTitles(pDocument);
        AddToRecentFileList(pDocument->GetPathName());
        Q_EMIT documentsChanged();
    }
    return true;
}

void CDocManager::OnFileClose(CDocument* pDocument) {
    if (!SaveModified(pDocument))
        return;
    CloseDocument(pDocument);
}

void CDocManager::CloseDocument(CDocument* pDocument) {
    // Sent first, while the document and its windows still exist for the listeners to read.
    Q_EMIT documentClosing(pDocument);
    // The last window to go takes the document with it.
    for (CMDIChildWnd* frame : GetFrames(pDocument))
        frame->CloseWithoutPrompt();
}

// Stops at the first cancel or failed save. Documents saved before that stay saved, and nothing is
// closed, so the caller can still call off the whole operation.
bool CDocManager::SaveAllModified() {
    for (CDocument* doc : GetDocuments())
        if (!SaveModified(doc))
            return false;
    return true;
}

// Asks nothing, so unsaved changes are lost unless SaveAllModified has returned true beforehand.
void CDocManager::CloseAllDocuments() {
    for (CDocument* doc : GetDocuments())
        CloseDocument(doc);
}

// True means that the command was recognised, not that it succeeded: a cancelled or failed save
// returns true as well.
bool CDocManager::OnDocumentCommand(CDocument* pDocument, unsigned nID) {
    if (!pDocument)
        return false;
    switch (nID) {
    case ID_FILE_SAVE:
        DoFileSave(pDocument);
        return true;
    case ID_FILE_SAVE_AS:
        DoSave(pDocument, QString());
        return true;
    case ID_FILE_CLOSE:
        OnFileClose(pDocument);
        return true;
    default:
        return false;
    }
}

// Claims the same three commands that OnDocumentCommand carries out, and like it none without a
// document. A command added to one must be added to the other.
bool CDocManager::OnUpdateDocumentCommand(CDocument* pDocument, CCmdUI& cmdUI) const {
    return pDocument && (cmdUI.m_nID == ID_FILE_SAVE || cmdUI.m_nID == ID_FILE_SAVE_AS ||
                         cmdUI.m_nID == ID_FILE_CLOSE);
}
