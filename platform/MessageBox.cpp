// The message-box hook.
#include "platform/MessageBox.h"

#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <utility>

namespace {

// Sends each message to one replaceable hook and returns its answer, or a fixed default when no
// hook is set. The hook and the informative text are function-local statics shared by all callers.
// The text travels beside the call: the three-argument AfxMessageBox sets it, the hook reads it
// through MessageBoxInformativeText, and the previous text is then put back.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

QString& Informative() {
    static QString text;
    return text;
}

} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

int AfxMessageBox(const QString& strText, unsigned nType) {
    if (Hook())
        return Hook()(strText, LoadString(AFX_IDS_APP_TITLE), nType);
    // The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24, leaving
    // 0x4, so the answer is IDNO.
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_OVERWRITESAVEASCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

int AfxMessageBox(unsigned nIDPrompt, unsigned nType) {
    return AfxMessageBox(LoadString(nIDPrompt), nType);
}

int AfxMessageBox(const QString& strText, const QString& strInformative, unsigned nType) {
    // Restored afterwards: a hook may show a box of its own meanwhile.
    const QString previous = std::exchange(Informative(), strInformative);
    const int answer = AfxMessageBox(strText, nType);
    Informative() = previous;
    return answer;
}

const QString& MessageBoxInformativeText() {
    return Informative();
}

ScopedMessageLog::ScopedMessageLog() {
    m_previous =
        SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned type) {
            log.entries.push_back({text, caption, type, MessageBoxInformativeText()});
            return log.answer;
        });
}

ScopedMessageLog::~ScopedMessageLog() {
    // Nested logs must end in reverse order, since each puts back the hook it found.
    SetMessageBoxHook(std::move(m_previous));
}
