// Fuzz target: reading a dialog answer (ParseDialogAnswer) from any text, as zeltool edit
// reads the lines of an untrusted script. A text is either read, with every field in its
// range, or refused with a message that names it; a text that is no dialog action is refused
// without a message.
//
// Input: the action in UTF-8.
#include "tools/script/DialogAnswerScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool bHolds) {
    if (!bHolds)
        std::abort();
}

bool InRange(const std::optional<int>& n, int nMin, int nMax) {
    return !n || (*n >= nMin && *n <= nMax);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QString action =
        QString::fromUtf8(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    CDialogAnswer answer;
    QString error = QStringLiteral("stale");
    const bool bRead = ParseDialogAnswer(action, &answer, &error);
    if (!IsDialogAction(action)) {
        Check(!bRead && error.isEmpty());
        return 0;
    }
    if (!bRead) {
        Check(error.startsWith(action + QStringLiteral(": ")));
        return 0;
    }
    Check(error.isEmpty() && answer.m_strAction == action);
    Check(InRange(answer.m_nKind, 0, 3) && InRange(answer.m_nNumber, -1, 127) &&
          InRange(answer.m_nItem, 0, 127));
    const bool bEvent = answer.m_dialog == CDialogAnswer::Dialog::Event;
    Check(bEvent == action.startsWith(u"event-dialog:"));
    // A cancel takes no fields; a line break reaches the comment only.
    if (!answer.m_bOk)
        Check(!answer.m_nKind && !answer.m_nNumber && !answer.m_nItem && !answer.m_strText &&
              !answer.m_strTitle && !answer.m_strComment);
    if (bEvent)
        Check(!answer.m_strTitle && !answer.m_strBuilder && !answer.m_strComment &&
              !answer.m_strDevice && !answer.m_strTimeBase);
    else
        Check(!answer.m_nKind && !answer.m_nNumber && !answer.m_nItem && !answer.m_strText);
    for (const std::optional<QString>* text :
         {&answer.m_strText, &answer.m_strTitle, &answer.m_strBuilder, &answer.m_strDevice,
          &answer.m_strTimeBase})
        Check(!*text || !(*text)->contains(u'\n') || action.contains(u'\n'));
    return 0;
}
