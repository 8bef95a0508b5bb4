// Opening and saving documents, and notifying their views.
#include "platform/Document.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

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

CFileException::Cause CauseOfOpen(const QString& path, const QFileDevice& file) {
    const QFileInfo info(path);
    if (!info.exists())
        return info.dir().exists() ? CFileException::fileNotFound : CFileException::badPath;
    if (info.isDir())
        return CFileException::isFolder;
    if (!info.isReadable())
        return CFileException::accessDenied;
    const CFileException::Cause cause = CFileException::CauseOf(file);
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
    DeleteContents();
    SetModifiedFlag(true); // dirty while loading, as a half-read document is not the file
    CProgressJob job(m_pProgress, CProgress::OPENING, strPathName);
    try {
        CArchive ar(&file, CArchive::load, strPathName);
        ar.SetProgress(m_pProgress);
        Serialize(ar);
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
    QSaveFile file(strPathName);
    if (!file.open(QIODevice::WriteOnly)) {
        CFileException::Cause cause = CFileException::CauseOf(file);
        const QFileInfo target(strPathName);
        const bool bFolderWritable = QFileInfo(target.absolutePath()).isWritable();
        if (target.isDir())
            cause = CFileException::isFolder;
        else if (!bFolderWritable && target.exists() && target.isWritable())
            cause = CFileException::folderNotWritable;
        else if (cause == CFileException::none || cause == CFileException::genericException)
            cause =
                bFolderWritable ? CFileException::genericException : CFileException::accessDenied;
        ReportFileError(CFileException(cause, strPathName), AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    CProgressJob job(m_pProgress, CProgress::SAVING, strPathName);
    try {
        CArchive ar(&file, CArchive::store, strPathName);
        ar.SetProgress(m_pProgress);
        Serialize(ar);
    } catch (const CFileException& e) {
        job.Finish();
        file.cancelWriting();
        ReportFileError(e, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    // QSaveFile::commit() (Qt 6.4) renames the file even when writing out its buffer fell
    // short (a full disk): flush first, and give up on the new file if that fails.
    const bool bFlushed = file.flush();
    job.Finish();
    if (!bFlushed)
        file.cancelWriting();
    if (!bFlushed || !file.commit()) {
        CFileException::Cause cause = CFileException::CauseOf(file);
        if (cause == CFileException::none)
            cause = CFileException::genericException;
        ReportFileError(CFileException(cause, strPathName), AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetPathName(const QString& strPathName) {
    m_strPathName = QFileInfo(strPathName).absoluteFilePath();
    SetTitle(QFileInfo(strPathName).fileName());
}

void CDocument::AddView(CViewBase* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CViewBase* pView) {
    m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CViewBase* pSender) {
    for (CViewBase* pView : m_viewList)
        if (pView != pSender)
            pView->OnUpdate(pSender);
    NotifyChanged();
}

void CDocument::ReportFileError(const CFileException& e, unsigned nDefaultPrompt) {
    QString text;
    if (e.m_cause != CFileException::none && e.m_cause != CFileException::genericException)
        text = e.GetErrorMessage();
    else
        text = LoadString(nDefaultPrompt);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
