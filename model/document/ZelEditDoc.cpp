// New songs from the template, loading (with alignment and cursor reset) and saving.
#include "model/document/ZelEditDoc.h"

#include "align/Align.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "platform/MessageBox.h"

#include <QFile>

// Loads a song from the template or a file, stores it, clears it and turns the changes of one user
// input into an undo step. BeginStep hooks a recorder into m_Code; the matching outermost EndStep
// unhooks it and pushes the result into m_History. Serialize serves both directions of the
// archive. Changes reach other code through Notify, which the step, undo, clearing and modified
// flag methods call.
bool CZelEditDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return false;
    const QString name = QString::fromUtf16(kTemplateFileName);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("default.zelの読み込みに失敗しました。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    try {
        CArchive ar(&file, CArchive::load, name);
        Serialize(ar);
    } catch (const CFileException&) {
        AfxMessageBox(QStringLiteral("default.zelの読み込みに失敗しました。"),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CZelEditDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteHeader(m_Header, ar);
        WriteBody(m_Code, ar);
        return;
    }
    // A refused file ends here, before the alignment and the reset of cursor and anchor.
    m_bAccepted = LoadSong(ar, m_Header, m_Code);
    if (!m_bAccepted)
        return;
    AlignAllTracks(m_Code);
    m_Code.m_Cursor = TrackPos{m_Code.Track(0).GetHeadPosition(), 0};
    m_nAnchorCol = 0;
}

CZelEditDoc::~CZelEditDoc() {
    // The recorder is a raw pointer into m_pStep, so it is detached before the step is freed.
    m_Code.SetRecorder(nullptr);
    m_pStep.reset();
    m_History.Clear();
}

void CZelEditDoc::DeleteContents() {
    m_History.Clear();
    Notify(CZelDocChange::HISTORY);
    m_Code.Clear();
    m_Code.m_Cursor = TrackPos{};
    m_Header = CZelHeader{};
    m_nAnchorCol = 0;
    m_bAccepted = true;
}

void CZelEditDoc::SetModifiedFlag(bool bModified) {
    // The old state is read before the base class overwrites it, so MODIFIED goes out on a real
    // change alone.
    const bool bWas = IsModified();
    CDocument::SetModifiedFlag(bModified);
    if (!bModified)
        m_History.SetClean();
    if (bWas != bModified)
        Notify(CZelDocChange::MODIFIED);
}

void CZelEditDoc::BeginStep() {
    // The depth is tested before it grows: 0 starts a step, while 1 or more joins the running one.
    if (m_nStepDepth++ > 0)
        return;
    m_pStep = std::make_unique<CZelEditStep>();
    m_pStep->SetBefore(m_Code.m_Cursor, m_nAnchorCol, m_Header);
    m_Code.SetRecorder(m_pStep.get());
}

void CZelEditDoc::EndStep() {
    if (--m_nStepDepth > 0)
        return;
    m_Code.SetRecorder(nullptr);
    // m_pStep is emptied before listeners run, so one of them may begin a new step.
    std::unique_ptr<CZelEditStep> pStep = std::move(m_pStep);
    pStep->SetAfter(m_Code.m_Cursor, m_nAnchorCol, m_Header);
    if (!pStep->ChangesSong(m_Code))
        return;
    m_History.Push(std::move(*pStep));
    Notify(CZelDocChange::CONTENT);
    Notify(CZelDocChange::HISTORY);
}

void CZelEditDoc::Undo() {
    if (!m_History.CanUndo())
        return;
    // The history restores tracks and header itself; the anchor comes from the step it returns.
    m_nAnchorCol = m_History.Undo(m_Code, m_Header).AnchorBefore();
    Notify(CZelDocChange::CONTENT);
    SetModifiedFlag(!m_History.IsClean());
    Notify(CZelDocChange::HISTORY);
}

void CZelEditDoc::Redo() {
    if (!m_History.CanRedo())
        return;
    m_nAnchorCol = m_History.Redo(m_Code, m_Header).AnchorAfter();
    Notify(CZelDocChange::CONTENT);
    SetModifiedFlag(!m_History.IsClean());
    Notify(CZelDocChange::HISTORY);
}

int CZelEditDoc::AddListener(Listener listener) {
    // Ids count up and are not reused, so an old id can't remove a newer listener.
    const int nId = m_nNextListener++;
    m_listeners.emplace_back(nId, std::move(listener));
    return nId;
}

void CZelEditDoc::RemoveListener(int nId) {
    std::erase_if(m_listeners, [nId](const auto& entry) { return entry.first == nId; });
}

void CZelEditDoc::Notify(CZelDocChange change) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = m_listeners;
    for (const auto& entry : listeners)
        entry.second(change);
}
