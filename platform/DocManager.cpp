// Opening, saving and closing documents, with the framework's prompts; their windows through
// the host.
#include "platform/DocManager.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Keeps the open documents, each in an entry with the list of its windows, and runs the prompts
// around opening, saving and closing them. A document is created by the template, read or
// initialised, added to m_docs and then given its first window; if a step fails, it is dropped.
// Closing runs the other way: the host closes the windows, OnFrameDestroyed takes each off its
// entry, and the last one removes the document. Message boxes can run an event loop, so pointers
// held across them have to be looked up again.
CMultiDocTemplate::CMultiDocTemplate(unsigned nIDResource, DocumentFactory createDocument)
    : m_nIDResource(nIDResource), m_docStrings(LoadString(nIDResource).split(u'\n')),
      m_createDocument(std::move(createDocument)) {}

QString CMultiDocTemplate::GetDocString(DocStringIndex index) const {
    // A resource string with fewer parts than asked for gives an empty string, which callers treat
    // as not set.
    return index < m_docStrings.size() ? m_docStrings.at(index) : QString();
}

std::unique_ptr<CDocument> CMultiDocTemplate::CreateNewDocument() const {
    return m_createDocument ? m_createDocument() : nullptr;
}

CDocManager::CDocManager(std::unique_ptr<CMultiDocTemplate> pTemplate, QObject* pParent)
    : QObject(pParent), m_pTemplate(std::move(pTemplate)) {}

CDocManager::~CDocManager() = default;

namespace {

// The canonical path resolves symbolic links, so two routes to one file compare equal. It is empty
// for a file that does not exist; the cleaned absolute path then stands in.
QString CleanAbsolutePath(const QString& strPathName) {
    const QFileInfo info(strPathName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// Compares addresses without dereferencing pDocument, so it can also tell whether a pointer kept
// from earlier still belongs to an open document.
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

CDocument* CDocManager::FindOpenDocument(const QString& strPathName) const {
    const QString path = CleanAbsolutePath(strPathName);
    for (const auto& entry : m_docs) {
        const QString& other = entry->m_pDocument->GetPathName();
        // Untitled documents have no path and are skipped; an empty path must not be resolved as
        // if it named a file.
        if (!other.isEmpty() && CleanAbsolutePath(other) == path)
            return entry->m_pDocument.get();
    }
    return nullptr;
}

// Returns a copy of the list, so that a caller can loop over it while documents are added to or
// removed from m_docs.
std::vector<CDocument*> CDocManager::GetDocuments() const {
    std::vector<CDocument*> docs;
    for (const auto& entry : m_docs)
        docs.push_back(entry->m_pDocument.get());
    return docs;
}

std::vector<CDocFrame*> CDocManager::GetFrames(const CDocument* pDocument) const {
    std::vector<CDocFrame*> frames;
    if (const DocEntry* entry = FindEntry(pDocument))
        frames = entry->m_frames;
    return frames;
}

CDocManager::DocEntry* CDocManager::FindFrameEntry(const CDocFrame* pFrame) {
    for (const auto& entry : m_docs)
        if (std::find(entry->m_frames.begin(), entry->m_frames.end(), pFrame) !=
            entry->m_frames.end())
            return entry.get();
    return nullptr;
}

CDocument* CDocManager::AddDocument(std::unique_ptr<CDocument> pDocument) {
    auto entry = std::make_unique<DocEntry>();
    entry->m_pDocument = std::move(pDocument);
    // The raw pointer is taken before the entry moves into the list. The document stays at this
    // address until RemoveDocument, however the vector grows.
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
    entry.reset();
    // Sent after the document is destroyed, so listeners that ask for the list no longer find it.
    Q_EMIT documentsChanged();
}

// A document without a window is not kept. After false, pDocument has been destroyed and the
// caller must not use it.
bool CDocManager::CreateFirstFrame(CDocument* pDocument) {
    if (CreateNewFrame(pDocument))
        return true;
    RemoveDocument(pDocument);
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return false;
}

// Only looks at the next number: with a count of 2 the title ends in 3. Callers raise the count
// once the document has its window, so a failed attempt leaves no gap.
QString CDocManager::NextUntitledTitle() const {
    return m_pTemplate->GetDocString(CMultiDocTemplate::docName) +
           QString::number(m_nUntitledCount + 1);
}

// An empty path makes a new untitled document; otherwise the file is opened. Null means that no
// document was kept.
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
        doc->SetTitle(NextUntitledTitle());
        CDocument* pDoc = AddDocument(std::move(doc));
        if (!CreateFirstFrame(pDoc))
            return nullptr;
        ++m_nUntitledCount;
        return pDoc;
    }

    // A file is open once at most through here: asking again brings its first window forward and
    // returns the same document without reading the file anew.
    if (CDocument* open = FindOpenDocument(strPathName)) {
        const std::vector<CDocFrame*> frames = GetFrames(open);
        if (!frames.empty() && m_pHost)
            m_pHost->ActivateFrame(frames.front());
        return open;
    }
    std::unique_ptr<CDocument> doc = m_pTemplate->CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    const QString path = CleanAbsolutePath(strPathName);
    doc->SetProgress(m_pProgress);
    if (!doc->OnOpenDocument(path))
        return nullptr;
    // The path is set after the read succeeded. It is the cleaned form, the same one that goes to
    // the recent file list.
    doc->SetPathName(path);
    CDocument* pDoc = AddDocument(std::move(doc));
    if (!CreateFirstFrame(pDoc))
        return nullptr;
    AddToRecentFileList(path);
    return pDoc;
}

// Rebuilds a document from bytes in memory instead of from its file. An empty path, or one already
// taken by a modified document, gives an untitled document.
CDocument* CDocManager::OpenRestoredDocument(const QByteArray& bytes, const QString& strPathName,
                                             const QString& strFileStamp) {
    std::unique_ptr<CDocument> doc = m_pTemplate->CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    QString path = strPathName.isEmpty() ? QString() : CleanAbsolutePath(strPathName);
    if (CDocument* open = path.isEmpty() ? nullptr : FindOpenDocument(path)) {
        // Two open documents must not share a path. An open one with unsaved changes keeps it and
        // the restored one becomes untitled; an unmodified one is closed to make room.
        if (open->IsModified())
            path.clear();
        else
            CloseDocument(open);
    }
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The bytes go straight to Serialize, without OnOpenDocument, so the document is emptied here
    // first.
    doc->DeleteContents();
    try {
        CArchive ar(&buffer, CArchive::load, path);
        doc->Serialize(ar);
    } catch (const CFileException&) {
        // A buffer in memory raises nothing; what was read stays.
    }
    if (path.isEmpty())
        doc->SetTitle(NextUntitledTitle());
    else
        doc->SetPathName(path);
    // Save asks about changes made since the crashed editor read or wrote the file; without
    // its word, about changes from now on.
    if (path.isEmpty() || !doc->RestoreDiskFileStamp(strFileStamp))
        doc->RememberDiskFile();
    // The restored content has not been saved to the file, so the document counts as modified and
    // closing it asks first. This has to come after the loading.
    doc->SetModifiedFlag(true);
    CDocument* pDoc = AddDocument(std::move(doc));
    if (!CreateFirstFrame(pDoc))
        return nullptr;
    if (path.isEmpty())
        ++m_nUntitledCount;
    return pDoc;
}

// Needs a document that is already in the list, as the new window is recorded in its entry.
// Without a host there are no windows, and the result is null.
CDocFrame* CDocManager::CreateNewFrame(CDocument* pDocument) {
    DocEntry* entry = FindEntry(pDocument);
    if (!entry || !m_pHost)
        return nullptr;
    CDocFrame* frame = m_pHost->CreateFrame(pDocument);
    if (!frame)
        return nullptr;
    entry->m_frames.push_back(frame);
    // Runs after the window is in the list, because the titles depend on how many there are: a
    // second window also changes the title of the first.
    UpdateFrameTitles(pDocument);
    Q_EMIT documentsChanged();
    return frame;
}

// Asks about unsaved changes for the last window alone, since closing one of several leaves the
// document open. A window that belongs to no entry may close.
bool CDocManager::CanCloseFrame(CDocFrame* pFrame) {
    const DocEntry* entry = FindFrameEntry(pFrame);
    return !entry || entry->m_frames.size() > 1 || SaveModified(entry->m_pDocument.get());
}

// Tells the manager that a window is gone. The pointer is used for comparison and not
// dereferenced; an unknown one is ignored.
void CDocManager::OnFrameDestroyed(CDocFrame* pFrame) {
    DocEntry* entry = FindFrameEntry(pFrame);
    if (!entry)
        return;
    const CDocument* pDocument = entry->m_pDocument.get();
    auto& frames = entry->m_frames;
    frames.erase(std::remove(frames.begin(), frames.end(), pFrame), frames.end());
    // A document closes with its last window.
    if (frames.empty()) {
        // This destroys the entry, and with it the list that frames refers to, so nothing of
        // either may be touched afterwards.
        RemoveDocument(pDocument);
        return;
    }
    UpdateFrameTitles(pDocument);
    Q_EMIT documentsChanged();
}

void CDocManager::UpdateFrameTitles(const CDocument* pDocument) {
    if (!m_pHost)
        return;
    const std::vector<CDocFrame*> frames = GetFrames(pDocument);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QString title = pDocument->GetTitle();
        // One window shows the plain title; two show "title:1" and "title:2". Numbers follow the
        // position in the list, so closing the first of three renumbers the others.
        if (frames.size() > 1)
            title += u':' + QString::number(i + 1);
        m_pHost->SetFrameTitle(frames[i], title);
    }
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
    // The extension carries its own dot, so '*' in front makes the whole pattern. A template
    // without a filter name offers just the entry for all files.
    if (!filter.isEmpty())
        filters.append(DialogFilter(filter, u'*' + ext));
    // "All Files (*.*)" lists every file: taken as a pattern, "*.*" would hide the names
    // without a dot (and turn "song.zel" into "song.*" in Save As).
    filters.append(DialogFilter(LoadString(AFX_IDS_ALLFILTER), QStringLiteral("*")));
    return filters;
}

bool CDocManager::DoPromptFileName(QString& strFileName, bool bOpen) {
    // Without an installed prompt this counts as cancelled, and the callers stop without opening
    // or saving.
    return m_promptFileName && m_promptFileName(strFileName, bOpen);
}

// True means the caller may go on and discard the document: it was unmodified, it was saved, or
// the user chose No. False means it must stay open.
bool CDocManager::SaveModified(CDocument* pDocument) {
    if (!pDocument->IsModified())
        return true;
    const QString name = pDocument->GetPathName().isEmpty()
                             ? pDocument->GetTitle()
                             : QFileInfo(pDocument->GetPathName()).fileName();
    switch (AfxMessageBox(LoadString(AFX_IDP_ASK_TO_SAVE).arg(name),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // A save that fails or is cancelled gives false too, so answering Yes cannot lose the
        // changes.
        return DoFileSave(pDocument);
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Saves to the document's own path after checking the state of the file on disk. Passing an empty
// path on to DoSave is what turns the save into Save As, used for untitled documents, read-only
// files and the user's choice not to overwrite.
bool CDocManager::DoFileSave(CDocument* pDocument) {
    const QString path = pDocument->GetPathName();
    if (path.isEmpty())
        return DoSave(pDocument, QString());
    const QFileInfo info(path);
    const QString name = info.fileName();
    switch (pDocument->GetDiskChange()) {
    case CDocument::diskChanged:
        switch (AfxMessageBox(LoadString(IDP_SAVE_OVER_CHANGED).arg(name),
                              MB_OVERWRITESAVEASCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            // Leaves the inner switch only: the agreed overwrite still passes the read-only check
            // below.
            break;
        case IDNO:
            return DoSave(pDocument, QString());
        default:
            return false;
        }
        break;
    case CDocument::diskGone:
        // The second button, No, is the default, so pressing Enter does not recreate a file that
        // has disappeared.
        if (AfxMessageBox(LoadString(IDP_SAVE_GONE).arg(name),
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return false;
        break;
    case CDocument::diskUnchanged:
        break;
    }
    // Say why before the Save As dialog: otherwise it seems to come from nowhere.
    if (info.exists() && !info.isDir() && !info.isWritable()) {
        AfxMessageBox(LoadString(IDP_SAVE_READ_ONLY).arg(name), MB_OK | MB_ICONEXCLAMATION);
        return DoSave(pDocument, QString());
    }
    return DoSave(pDocument, path);
}

// Reads the file twice: first into a trial document, then into the real one, whose content is
// replaced once the trial has succeeded. Callers must settle the question of unsaved changes
// beforehand, as nothing is asked here.
bool CDocManager::ReloadDocument(CDocument* pDocument) {
    const QString path = pDocument->GetPathName();
    // A file that cannot be opened (or is no song now) leaves the document as it is: a trial
    // document reads it first and shows why.
    std::unique_ptr<CDocument> trial = m_pTemplate->CreateNewDocument();
    if (!trial || path.isEmpty())
        return false;
    {
        std::vector<MessageLog::Entry> messages;
        bool bOpened = false;
        {
            // Its messages wait: the document itself shows them when it reads the file.
            ScopedMessageLog quiet;
            bOpened = trial->OnOpenDocument(path);
            // Moved out before the quiet scope ends, so that the messages can be shown below, when
            // boxes are no longer being logged.
            messages = std::move(quiet.log.entries);
        }
        if (!bOpened) {
            for (const MessageLog::Entry& message : messages)
                AfxMessageBox(message.text, message.type);
            return false;
        }
    }
    trial.reset();
    // This can still fail after a good trial, because the file may change between the two reads.
    if (!pDocument->OnOpenDocument(path)) {
        pDocument->SetModifiedFlag(true); // what is left is not the file
        pDocument->UpdateAllViews(nullptr);
        return false;
    }
    pDocument->UpdateAllViews(nullptr);
    Q_EMIT documentReloaded(pDocument);
    Q_EMIT documentsChanged();
    return true;
}

void CDocManager::CheckDiskFiles() {
    if (m_bCheckingDisk)
        return; // a message box of the check is open: its event loop comes here again
    // Cleared at the end of the loop; each path through the loop body has to reach that point, or
    // later checks would do nothing.
    m_bCheckingDisk = true;
    for (CDocument* pDocument : GetDocuments()) {
        // The list is a copy and an earlier message box may have let the user close a document, so
        // the entry is looked up before the pointer is used.
        if (!FindEntry(pDocument) || !pDocument->TakeDiskChangeNotice())
            continue;
        const QString name = QFileInfo(pDocument->GetPathName()).fileName();
        // A missing file or a modified document gets a notice alone; the reload is offered when no
        // unsaved changes would be lost. After the answer both conditions are tested again, since
        // the document may have been closed or edited while the question was open.
        if (pDocument->GetDiskChange() == CDocument::diskGone)
            AfxMessageBox(LoadString(IDP_FILE_GONE).arg(name), MB_OK | MB_ICONEXCLAMATION);
        else if (pDocument->IsModified())
            AfxMessageBox(LoadString(IDP_FILE_CHANGED_MODIFIED).arg(name),
                          MB_OK | MB_ICONEXCLAMATION);
        else if (AfxMessageBox(LoadString(IDP_FILE_CHANGED_RELOAD).arg(name),
                               MB_YESNO | MB_ICONQUESTION) == IDYES &&
                 FindEntry(pDocument) && !pDocument->IsModified())
            ReloadDocument(pDocument);
    }
    m_bCheckingDisk = false;
}

// An empty strPathName asks for a name, proposing the current path or else the title. With
// bReplace false the document is written to the new name but keeps its own path, title and place
// in the recent file list.
bool CDocManager::DoSave(CDocument* pDocument, const QString& strPathName, bool bReplace) {
    QString newName = strPathName;
    if (newName.isEmpty()) {
        newName = pDocument->GetPathName();
        if (newName.isEmpty()) {
            // Propose the title, with the type's extension.
            newName = pDocument->GetTitle();
            const QString ext = m_pTemplate->GetDocString(CMultiDocTemplate::filterExt);
            // A title that already contains a dot is taken as having an extension: "Song1" gains
            // one, "Song1.bak" does not.
            if (!ext.isEmpty() && !newName.contains(u'.'))
                newName += ext;
        }
        if (!DoPromptFileName(newName, false))
            return false;
    }
    // The document reports a failed save itself and stays modified.
    pDocument->SetProgress(m_pProgress);
    if (!pDocument->OnSaveDocument(newName))
        return false;
    if (bReplace) {
        // The path changes after the save succeeded, so a failed Save As leaves the document tied
        // to its old file.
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

// Closes without asking; callers that care about unsaved changes go through SaveModified first.
// GetFrames returns a copy, which matters because OnFrameDestroyed shrinks the entry's own list as
// windows go. Without a host nothing is closed.
void CDocManager::CloseDocument(CDocument* pDocument) {
    // Sent first, while the document and its windows still exist, so listeners can use the
    // pointer.
    Q_EMIT documentClosing(pDocument);
    // The last window to go takes the document with it.
    if (m_pHost)
        for (CDocFrame* frame : GetFrames(pDocument))
            m_pHost->CloseFrame(frame);
}

// Stops at the first document whose prompt is cancelled or whose save fails. Those saved before it
// stay saved, and no document is closed here.
bool CDocManager::SaveAllModified() {
    for (CDocument* doc : GetDocuments())
        if (!SaveModified(doc))
            return false;
    return true;
}

void CDocManager::CloseAllDocuments() {
    for (CDocument* doc : GetDocuments())
        CloseDocument(doc);
}

// The result says whether the command was handled here, not whether it succeeded: a cancelled save
// still returns true, so routing stops.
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

// Lists the same commands as OnDocumentCommand, and the two must stay in step. The state is left
// untouched, so the commands are enabled whenever there is a document.
bool CDocManager::OnUpdateDocumentCommand(CDocument* pDocument, CCmdUI& cmdUI) const {
    return pDocument && (cmdUI.m_nID == ID_FILE_SAVE || cmdUI.m_nID == ID_FILE_SAVE_AS ||
                         cmdUI.m_nID == ID_FILE_CLOSE);
}
