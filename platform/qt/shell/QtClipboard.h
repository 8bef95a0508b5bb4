// CQtClipboard: the system clipboard through Qt, plain Unicode text and blocks, for the editor to
// install with AfxSetClipboard.
#pragma once

#include "platform/Clipboard.h"

class CQtClipboard : public CClipboard {
public:
    bool PutText(const QString& strText) override;
    // Nothing when the clipboard holds no text (an image, or nothing at all).
    std::optional<QString> GetText() const override;
    bool PutBlock(const QString& strText) override;
    std::optional<QString> GetBlock() const override;
};
