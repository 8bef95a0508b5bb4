// The system clipboard as the editor uses it: plain Unicode text. The window layer installs
// the real one; without it (tests, tools) a clipboard of this process stands in.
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
};

// A clipboard that lives in this process.
class CMemoryClipboard : public CClipboard {
public:
    bool PutText(const QString& strText) override {
        m_strText = strText;
        return true;
    }
    std::optional<QString> GetText() const override { return m_strText; }

private:
    std::optional<QString> m_strText;
};

// The clipboard in use; installing null brings back the one of this process.
CClipboard& AfxGetClipboard();
void AfxSetClipboard(CClipboard* pClipboard);
