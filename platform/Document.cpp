// Opening and saving documents, and notifying their views.
#include "platform/Document.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

// Loads and stores a document through its Serialize, keeps a record of the disk file as last read
// or written, and passes changes on to the views. A successful open or save fills m_disk with the
// file's state and a content hash; GetDiskChange compares the file with that record, and
// TakeDiskChangeNotice turns a difference into a single notice. The record counts only while its
// path equals m_strPathName, which opening and saving leave alone, so the caller sets it with
// SetPathName. Views are not owned: document and view hold plain pointers to each other.
CDocument::~CDocument() {
    for (CViewBase* pView : m_viewList)
        pView->m_pDocument = nullptr;
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

namespace {

// Goes from the plainest cause to the vaguest: a missing file in an existing folder gives
// fileNotFound, a missing folder badPath, and only a file that exists and looks readable is judged
// by the error QFile kept.
CFileException::Cause CauseOfOpen(const QString& path, const QFileDevice& file) {
    const QFileInfo info(path);
    if (!info.exists())
        return info.dir().exists() ? CFileException::fileNotFound : CFileException::badPath;
    if (info.isDir())
        return CFileException::isFolder;
    if (!info.isReadable())
        return CFileException::accessDenied;
    const CFileException::Cause cause = CFileException::CauseOf(file);
    // The open has already failed, so "none" would be wrong here and becomes the generic cause.
    return cause == CFileException::none ? CFileException::genericException : cause;
}

} // namespace

bool CDocument::OnOpenDocument(const QString& strPathName) {
    QFile file(strPathName);
    // A directory opens as a file on some systems; it is no document.
    if (QFileInfo(strPathName).isDir() || !file.open(QIODevice::ReadOnly)) {
        ReportFileError(CFileException(CauseOfOpen(strPathName, file), strPathName),
                        AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // Taken before reading: a change while the file is read shows as a change later.
    const FileState state = StatFile(strPathName);
    // Runs only once the file is open, so a path that cannot be opened leaves the current content
    // in place.
    DeleteContents();
    SetModifiedFlag(true); // dirty while loading, as a half-read document is not the file
    CProgressJob job(m_pProgress, CProgress::OPENING, strPathName);
    try {
        CArchive ar(&file, CArchive::load, strPathName);
        ar.SetProgress(m_pProgress);
        Serialize(ar);
        // Set only after Serialize has returned, so a failed load keeps the earlier record.
        // Starting from an empty one also forgets the last notice.
        m_disk = {};
        m_disk.strPath = QFileInfo(strPathName).absoluteFilePath();
        m_disk.state = state;
        m_disk.nHash = ar.ReadHash();
    } catch (const CFileException& e) {
        job.Finish();
        DeleteContents();
        ReportFileError(e, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& strPathName) {
    if (QFileInfo(strPathName).isDir()) {
        ReportFileError(CFileException(CFileException::isFolder, strPathName),
                        AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    CProgressJob job(m_pProgress, CProgress::SAVING, strPathName);
    // The whole song first, then one write: the file is written only once it is complete.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        try {
            CArchive ar(&buffer, CArchive::store, strPathName);
            ar.SetProgress(m_pProgress);
            Serialize(ar);
        } catch (const CFileException& e) {
            job.Finish();
            ReportFileError(e, AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
    }
    // Nonzero is the system's error code; it goes into the exception so that ReportFileError can
    // add the system's text.
    const int error = WriteFileKeepingIdentity(strPathName, bytes);
    job.Finish();
    if (error) {
        ReportFileError(CFileException(CFileException::CauseOfError(error), strPathName, error),
                        AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    // The state is taken after the write, or the document's own save would look like a foreign
    // change. It precedes SetModifiedFlag, whose listener may ask for DiskFileStamp.
    RememberDiskFile(strPathName, StatFile(strPathName), bytes);
    SetModifiedFlag(false);
    return true;
}

void CDocument::RememberDiskFile(const QString& strPathName, const FileState& state,
                                 QByteArrayView content) {
    m_disk = {};
    m_disk.strPath = QFileInfo(strPathName).absoluteFilePath();
    m_disk.state = state;
    m_disk.nHash = ContentHash(content);
}

void CDocument::RememberDiskFile() {
    m_disk = {};
    if (m_strPathName.isEmpty())
        return;
    QFile file(m_strPathName);
    const FileState state = StatFile(m_strPathName);
    // A missing or unreadable file leaves the record empty, and GetDiskChange then answers
    // diskUnchanged.
    if (!state.bExists || !file.open(QIODevice::ReadOnly))
        return;
    RememberDiskFile(m_strPathName, state, file.readAll());
}

QString CDocument::DiskFileStamp() const {
    if (m_disk.strPath.isEmpty() || m_disk.strPath != m_strPathName || !m_disk.state.bExists)
        return QString();
    // RestoreDiskFileStamp reads the fields in this same order: size 120, time 5, inode 7, device
    // 1 and hash 99 give "120 5 7 1 99".
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(m_disk.state.nSize)
        .arg(m_disk.state.nModifiedNs)
        .arg(m_disk.state.nInode)
        .arg(m_disk.state.nDevice)
        .arg(static_cast<quint64>(m_disk.nHash));
}

bool CDocument::RestoreDiskFileStamp(const QString& strStamp) {
    const QStringList fields = strStamp.split(u' ');
    // The path must be set before this call, as the record is bound to it. An empty stamp splits
    // into one field and is refused.
    if (fields.size() != 5 || m_strPathName.isEmpty())
        return false;
    bool bOk[5] = {};
    FileState state;
    state.bExists = true;
    state.nSize = fields[0].toLongLong(&bOk[0]);
    state.nModifiedNs = fields[1].toLongLong(&bOk[1]);
    state.nInode = fields[2].toULongLong(&bOk[2]);
    state.nDevice = fields[3].toULongLong(&bOk[3]);
    const quint64 nHash = fields[4].toULongLong(&bOk[4]);
    // Every field is parsed before m_disk is touched, so a bad number leaves the old record whole.
    if (!std::all_of(std::begin(bOk), std::end(bOk), [](bool b) { return b; }))
        return false;
    m_disk = {};
    m_disk.strPath = m_strPathName;
    m_disk.state = state;
    m_disk.nHash = static_cast<std::size_t>(nHash);
    return true;
}

CDocument::DiskChange CDocument::GetDiskChange() {
    if (m_disk.strPath.isEmpty() || m_disk.strPath != m_strPathName)
        return diskUnchanged;
    const FileState now = StatFile(m_disk.strPath);
    if (!now.bExists)
        return diskGone;
    if (now == m_disk.state)
        return diskUnchanged;
    // The same bytes written again (a touch, a save of the same song): nothing to tell.
    if (now.nSize == m_disk.state.nSize) {
        QFile file(m_disk.strPath);
        // The second look at the file makes sure it did not change while it was being hashed.
        if (file.open(QIODevice::ReadOnly) && ContentHash(file.readAll()) == m_disk.nHash &&
            StatFile(m_disk.strPath) == now) {
            // Taking the new state spares the next check from hashing the same bytes again.
            m_disk.state = now;
            return diskUnchanged;
        }
    }
    return diskChanged;
}

bool CDocument::TakeDiskChangeNotice() {
    const DiskChange change = GetDiskChange();
    if (change == diskUnchanged)
        return false;
    const FileState now = StatFile(m_disk.strPath);
    if (m_disk.bNoticed && m_disk.noticed == now)
        return false;
    // Only the notice is updated, not m_disk.state, so GetDiskChange goes on reporting the
    // difference to a later save.
    m_disk.noticed = now;
    m_disk.bNoticed = true;
    return true;
}

void CDocument::SetPathName(const QString& strPathName) {
    // Made absolute like m_disk.strPath, because the two are compared as plain strings.
    m_strPathName = QFileInfo(strPathName).absoluteFilePath();
    SetTitle(QFileInfo(strPathName).fileName());
}

void CDocument::AddView(CViewBase* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CViewBase* pView) {
    // A view that is not in the list changes nothing here, but its document pointer is still
    // cleared below.
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CViewBase* pSender, const CUpdateHint* pHint) {
    // Views must not be added or removed during an update, as that would invalidate this loop.
    for (CViewBase* pView : m_viewList) {
        if (pView == pSender)
            continue;
        if (pHint)
            pView->OnHintedUpdate(pSender, *pHint);
        else
            pView->OnUpdate(pSender);
    }
    NotifyChanged();
}

void CDocument::ReportFileError(const CFileException& e, unsigned nDefaultPrompt) {
    QString text;
    if (e.m_cause == CFileException::none)
        text = LoadString(nDefaultPrompt);
    else
        text = e.GetErrorMessage();
    // Beyond the causes the framework names, the system's own words say what happened.
    if (e.m_cause == CFileException::genericException && e.m_nOsError != 0)
        text += QStringLiteral("\n(") + SystemErrorText(e.m_nOsError) + u')';
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
