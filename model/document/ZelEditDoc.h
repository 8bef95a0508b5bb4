// CZelEditDoc: one open song: its body and header, the grid metrics, the selection anchor.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "platform/Document.h"

class CZelEditDoc : public CDocument {
public:
    CZelEditDoc() = default;
    ~CZelEditDoc() override = default;

    // Makes a new song from "default.zel" in the current directory.
    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool IsModified() const override { return CDocument::IsModified(); }
    void SetModifiedFlag(bool bModified = true) override { CDocument::SetModifiedFlag(bModified); }

    // Whether the last loading accepted the file (false after a wrong magic).
    bool WasAccepted() const { return m_bAccepted; }

    CZelCode m_Code;
    CZelHeader m_Header;
    int m_nColWidth = 10;
    int m_nNoteHeight = 20;
    int m_nLineHeight = 12;
    int m_nAnchorCol = 0;

private:
    bool m_bAccepted = true;
};

// The template file of new songs, looked for in the current directory.
inline constexpr char16_t kTemplateFileName[] = u"default.zel";
