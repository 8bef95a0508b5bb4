// The system clipboard as the editor uses it: plain Unicode text, and a block of several
// tracks as text with the same bytes (UTF-8) under a type of ours beside it, so that the
// editor knows a block from text. The window layer installs the real one; without it (tests,
// tools) a clipboard of this process stands in.
#pragma once

#include <QString>
#include <optional>

class CClipboard {
public:
    virtual ~CClipboard() = default;
    // Replaces the clipboard's content with text; false when it could not.
    virtual bool PutText(const QString& strText) = 0;
    // The clipboard's text, or nothing when it holds no text.
    virtual std::optional<QString> GetText() const = 0;
    // Replaces the content with a block's text, as text and under BLOCK_MIME_TYPE.
    virtual bool PutBlock(const QString& strText) = 0;
    // The text under BLOCK_MIME_TYPE, or nothing when the clipboard holds no block.
    virtual std::optional<QString> GetBlock() const = 0;
};

inline constexpr char BLOCK_MIME_TYPE[] = "application/x-zelnote-block";

// A clipboard that lives in this process.
class CMemoryClipboard : public CClipboard {
public:
    bool PutText(const QString& strText) override {
        m_strText = strText;
        m_bBlock = false;
        return true;
    }
    std::optional<QString> GetText() const override { return m_strText; }
    bool PutBlock(const QString& strText) override {
        m_strText = strText;
        m_bBlock = true;
        return true;
    }
    std::optional<QString> GetBlock() const override { return m_bBlock ? m_strText : std::nullopt; }

private:
    std::optional<QString> m_strText;
    bool m_bBlock = false;
};

// The clipboard in use; installing null brings back the one of this process.
CClipboard& AfxGetClipboard();
void AfxSetClipboard(CClipboard* pClipboard);
