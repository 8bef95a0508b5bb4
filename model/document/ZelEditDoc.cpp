// New songs from the template, loading (with alignment and cursor reset) and saving.
#include "model/document/ZelEditDoc.h"

#include "align/Align.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "platform/MessageBox.h"

#include <QFile>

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
    m_bAccepted = LoadSong(ar, m_Header, m_Code);
    if (!m_bAccepted)
        return;
    AlignAllTracks(m_Code);
    m_Code.m_Cursor = TrackPos{m_Code.Track(0).GetHeadPosition(), 0};
    m_nAnchorCol = 0;
}

void CZelEditDoc::DeleteContents() {
    m_Code.Clear();
    m_Code.m_Cursor = TrackPos{};
    m_Header = CZelHeader{};
    m_nAnchorCol = 0;
    m_bAccepted = true;
}
