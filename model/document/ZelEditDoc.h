// CZelEditDoc: one open song: its body and header, the grid metrics, the selection anchor.
#pragma once

#include "format/ZelReader.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "platform/Document.h"

#include <QString>
#include <QStringList>

class CZelEditDoc : public CDocument {
public:
    CZelEditDoc() = default;
    ~CZelEditDoc() override = default;

    // Makes a new song from the first "default.zel" of TemplateFolders().
    bool OnNewDocument() override;
    // Opens a song; a file without the magic is refused after the reader's message (no window
    // opens, nothing can be saved over it). A song that did not read cleanly says so once.
    bool OnOpenDocument(const QString& strPathName) override;
    // Saving over the file a song was read from with losses asks first.
    bool OnSaveDocument(const QString& strPathName) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool IsModified() const override { return CDocument::IsModified(); }
    void SetModifiedFlag(bool bModified = true) override { CDocument::SetModifiedFlag(bModified); }

    // Whether the last loading accepted the file (false after a wrong magic).
    bool WasAccepted() const { return m_bAccepted; }
    // What the last loading lost or replaced; empty for a clean read.
    const CReadLosses& ReadLosses() const { return m_readLosses; }

    CZelCode m_Code;
    CZelHeader m_Header;
    int m_nColWidth = 10;
    int m_nNoteHeight = 20;
    int m_nLineHeight = 12;
    int m_nAnchorCol = 0;

private:
    bool m_bAccepted = true;
    CReadLosses m_readLosses;
    // The file this song was read from with losses, until a save writes it whole: saving over
    // it asks first.
    QString m_strLossyPath;
};

// The template file of new songs.
inline constexpr char16_t kTemplateFileName[] = u"default.zel";

// Where new songs look for the template, in this order: the current folder, the user's data
// folder of the application, and the data folder of the installed program ("share/zeledit"
// beside the folder of the program).
QStringList TemplateFolders();

// The message shown when a song did not read cleanly: the lines and what happened to them.
QString ReadLossMessage(const CReadLosses& losses);
