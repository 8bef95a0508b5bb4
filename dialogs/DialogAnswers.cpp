// The queue of dialog answers and the driving of the dialogs' controls.
#include "dialogs/DialogAnswers.h"

#include "dialogs/EventSettingDlg.h"
#include "dialogs/HeaderInfoDlg.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>

namespace {

// Turns written actions into answers and plays them on open dialogs. An action string is split,
// unescaped and checked by ParseDialogAnswer, then waits in one queue shared by the whole process.
// When a dialog opens, its AnswerDialog overload takes the front answer, works the controls in a
// fixed order and presses a button. Failures met at that point are collected as problem texts
// instead of being returned, so a caller fetches them separately after the dialogs have run.
struct AnswerState {
    std::deque<CDialogAnswer> queue;
    QStringList problems;
    // Set by the first queued answer and kept when the queue runs empty, so a later dialog is
    // cancelled instead of waiting for a user.
    bool bActive = false;
};

// Function-local, so it is built on first use, whatever the order of static initialisation in
// other files.
AnswerState& State() {
    static AnswerState state;
    return state;
}

constexpr QStringView kEventPrefix = u"event-dialog:";
constexpr QStringView kInfoPrefix = u"info-dialog:";

// Splits at the semicolons that are not escaped; the escapes stay for Unescape.
QStringList SplitFields(QStringView text) {
    // The result has at least one field, even for empty text, because the last piece is appended
    // after the loop; ParseDialogAnswer relies on this when it calls front(). For example,
    // ok;text=a\;b gives "ok" and "text=a\;b".
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Copies the backslash and the character after it as a pair, so an escaped semicolon does
        // not split and the second of two backslashes does not escape what follows. A lone
        // backslash at the very end falls to the last branch and is kept for Unescape to reject.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == u';') {
            fields.append(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    fields.append(current);
    return fields;
}

// Resolves the escapes of one value. On failure it returns nullopt and fills pProblem, which must
// not be null; an empty text is a valid result, distinct from failure.
std::optional<QString> Unescape(QStringView text, bool bLineBreaks, QString* pProblem) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // A backslash at the end yields a null character, which matches no known escape and so
        // ends in the unknown-escape error.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == u';' || next == u'\\') {
            out += next;
        } else if (next == u'n' && bLineBreaks) {
            out += u'\n';
        } else if (next == u'n') {
            *pProblem = QStringLiteral("a line break fits only the comment");
            return std::nullopt;
        } else {
            *pProblem = QStringLiteral("unknown escape \"\\%1\"").arg(next);
            return std::nullopt;
        }
        // Steps over the escaped character; the loop's own increment steps over the backslash.
        ++i;
    }
    return out;
}

// Both bounds are inclusive. Text that is not a whole number, or does not fit an int, fails just
// like a value out of range.
std::optional<int> ReadInt(const QString& text, int nMin, int nMax) {
    bool bOk = false;
    const int value = text.toInt(&bOk);
    if (!bOk || value < nMin || value > nMax)
        return std::nullopt;
    return value;
}

// Sends one key to a control as typing it would.
void SendKey(QWidget* pWidget, int nKey, const QString& strText = QString()) {
    // sendEvent delivers at once, so the control has handled the press before the release is sent
    // and before the caller goes on.
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &release);
}

// Types text into a control whose whole text is selected, replacing it; a line feed is
// the Enter key.
void TypeReplacing(QWidget* pWidget, const QString& strText) {
    // With no characters to type, nothing would overwrite the selection, so Delete removes it.
    // This is how a field given as "title=" empties the control.
    if (strText.isEmpty()) {
        SendKey(pWidget, Qt::Key_Delete);
        return;
    }
    for (const QChar ch : strText) {
        // The first key replaces the selection and the later ones add to it. Ordinary characters
        // are sent with key code 0, since the text fields insert the event's text.
        if (ch == u'\n')
            SendKey(pWidget, Qt::Key_Return, QStringLiteral("\r"));
        else
            SendKey(pWidget, 0, QString(ch));
    }
}

void ReplaceText(QLineEdit* pField, const QString& strText) {
    pField->setFocus();
    pField->selectAll();
    TypeReplacing(pField, strText);
}

void ReplaceText(QPlainTextEdit* pField, const QString& strText) {
    pField->setFocus();
    pField->selectAll();
    TypeReplacing(pField, strText);
}

// Chooses an item of a drop-down box as picking it from its list does.
void Choose(QComboBox* pBox, int nItem) {
    pBox->setFocus();
    pBox->setCurrentIndex(nItem);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand for handlers connected to it.
    Q_EMIT pBox->activated(nItem);
}

// Takes the next answer if it is meant for dialog; notes one meant for the other dialog.
std::optional<CDialogAnswer> TakeAnswer(CDialogAnswer::Dialog dialog) {
    AnswerState& state = State();
    if (state.queue.empty())
        return std::nullopt;
    // A mismatched answer is not removed: it stays at the front for its own dialog, and each wrong
    // dialog that opens before then adds another problem.
    if (state.queue.front().m_dialog != dialog) {
        state.problems.append(QStringLiteral("%1: another dialog opened first; it was cancelled")
                                  .arg(state.queue.front().m_strAction));
        return std::nullopt;
    }
    CDialogAnswer answer = std::move(state.queue.front());
    state.queue.pop_front();
    return answer;
}

// Presses OK; when the dialog refuses it (its check showed a message), cancels it.
int PressOk(QDialog& dlg, QPushButton* pOk) {
    // Clears any earlier result, so that Accepted after the click can only come from this press.
    // If the dialog's check refuses, the result stays Rejected and the dialog is closed by reject.
    dlg.setResult(QDialog::Rejected);
    pOk->click();
    if (dlg.result() == QDialog::Accepted)
        return IDOK;
    dlg.reject();
    return IDCANCEL;
}

int PressCancel(QDialog& dlg, QPushButton* pCancel) {
    pCancel->click();
    dlg.setResult(QDialog::Rejected);
    return IDCANCEL;
}

} // namespace

bool IsDialogAction(QStringView strAction) {
    return strAction.startsWith(kEventPrefix) || strAction.startsWith(kInfoPrefix);
}

// pAnswer is written only on full success, so a failed parse leaves the caller's answer as it was.
// Both output pointers may be null.
bool ParseDialogAnswer(const QString& strAction, CDialogAnswer* pAnswer, QString* pError) {
    if (pError)
        pError->clear();
    if (!IsDialogAction(strAction))
        return false;
    CDialogAnswer answer;
    answer.m_strAction = strAction;
    const bool bEvent = strAction.startsWith(kEventPrefix);
    answer.m_dialog = bEvent ? CDialogAnswer::Dialog::Event : CDialogAnswer::Dialog::Info;
    const QStringView rest =
        QStringView(strAction).mid(bEvent ? kEventPrefix.size() : kInfoPrefix.size());
    // Returns false so that callers can report and leave in one statement.
    auto fail = [&](const QString& strWhat) {
        if (pError)
            *pError = QStringLiteral("%1: %2").arg(strAction, strWhat);
        return false;
    };

    const QStringList fields = SplitFields(rest);
    if (fields.front() == u"cancel") {
        if (fields.size() > 1)
            return fail(QStringLiteral("cancel takes no fields"));
    } else if (fields.front() == u"ok") {
        answer.m_bOk = true;
    } else {
        return fail(QStringLiteral("expected \"ok\" or \"cancel\""));
    }

    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString& field = fields[i];
        const qsizetype equals = field.indexOf(u'=');
        if (equals < 0)
            return fail(QStringLiteral("field \"%1\" has no \"=\"").arg(field));
        const QString name = field.left(equals);
        // Only the first equals sign separates name from value, so "text=a=b" gives the name
        // "text" and the value "a=b".
        const QStringView value = QStringView(field).mid(equals + 1);
        QString problem;
        const std::optional<QString> text = Unescape(value, name == u"comment", &problem);
        if (!text)
            return fail(QStringLiteral("field \"%1\": %2").arg(name, problem));
        // A member counts as given once it holds a value, even an empty one, so "title=;title=x"
        // is refused as a duplicate.
        auto setOnce = [&](auto& member, auto newValue) {
            if (member)
                return fail(QStringLiteral("field \"%1\" is given twice").arg(name));
            member = std::move(newValue);
            return true;
        };
        auto setInt = [&](std::optional<int>& member, int nMin, int nMax) {
            const std::optional<int> number = ReadInt(*text, nMin, nMax);
            if (!number)
                return fail(QStringLiteral("field \"%1\" needs a number from %2 to %3")
                                .arg(name)
                                .arg(nMin)
                                .arg(nMax));
            return setOnce(member, *number);
        };
        bool bOk = false;
        // Names are matched together with the dialog, so "kind" in an info-dialog action is an
        // unknown field. The ranges here are fixed limits; whether the lists really have such a
        // row is checked in AnswerDialog.
        if (bEvent && name == u"kind")
            bOk = setInt(answer.m_nKind, 0, 3);
        else if (bEvent && name == u"number")
            bOk = setInt(answer.m_nNumber, -1, 127);
        else if (bEvent && name == u"item")
            bOk = setInt(answer.m_nItem, 0, 127);
        else if (bEvent && name == u"text")
            bOk = setOnce(answer.m_strText, *text);
        else if (!bEvent && name == u"title")
            bOk = setOnce(answer.m_strTitle, *text);
        else if (!bEvent && name == u"builder")
            bOk = setOnce(answer.m_strBuilder, *text);
        else if (!bEvent && name == u"comment")
            bOk = setOnce(answer.m_strComment, *text);
        else if (!bEvent && name == u"device")
            bOk = setOnce(answer.m_strDevice, *text);
        else if (!bEvent && name == u"timebase")
            bOk = setOnce(answer.m_strTimeBase, *text);
        else
            return fail(QStringLiteral("unknown field \"%1\"").arg(name));
        // setInt or setOnce has already written the error text.
        if (!bOk)
            return false;
    }
    if (pAnswer)
        *pAnswer = std::move(answer);
    return true;
}

void QueueDialogAnswer(CDialogAnswer answer) {
    State().queue.push_back(std::move(answer));
    State().bActive = true;
}

// An empty error after a failed parse means the text had no dialog prefix, so a message is made
// here. Nothing is queued on failure.
bool QueueDialogAnswer(const QString& strAction, QString* pError) {
    CDialogAnswer answer;
    QString error;
    if (!ParseDialogAnswer(strAction, &answer, &error)) {
        if (pError)
            *pError =
                error.isEmpty() ? QStringLiteral("%1: no dialog action").arg(strAction) : error;
        return false;
    }
    QueueDialogAnswer(std::move(answer));
    return true;
}

std::size_t PendingDialogAnswers() {
    return State().queue.size();
}

void ClearDialogAnswers() {
    // Replaces the whole state, which drops the answers and problems and resets bActive together.
    State() = AnswerState();
}

QStringList TakeDialogAnswerProblems() {
    return std::exchange(State().problems, QStringList());
}

bool DialogAnswersActive() {
    if (State().bActive)
        return true;
    // Asked only while no answer has been queued since the last clear.
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

int AnswerDialog(CEventSettingDlg& dlg) {
    const std::optional<CDialogAnswer> answer = TakeAnswer(CDialogAnswer::Dialog::Event);
    // No answer, an answer for the other dialog and an explicit cancel all end the same way.
    if (!answer || !answer->m_bOk)
        return PressCancel(dlg, dlg.CancelButton());
    auto problem = [&](const QString& strWhat) {
        State().problems.append(QStringLiteral("%1: %2").arg(answer->m_strAction, strWhat));
        return PressCancel(dlg, dlg.CancelButton());
    };
    if (answer->m_nKind)
        Choose(dlg.TypeList(), *answer->m_nKind);
    if (answer->m_nNumber) {
        QListWidget* list = dlg.m_lbIndex;
        list->setFocus();
        // -1 means no selection. The count is read after the kind has been chosen, so the number
        // is checked against the list as it stands then.
        if (*answer->m_nNumber < 0)
            list->clearSelection();
        else if (*answer->m_nNumber < list->count())
            list->setCurrentRow(*answer->m_nNumber);
        else
            return problem(QStringLiteral("the number list has no item %1; the dialog was "
                                          "cancelled")
                               .arg(*answer->m_nNumber));
    }
    if (answer->m_nItem) {
        if (*answer->m_nItem >= dlg.m_cbValue->count())
            return problem(QStringLiteral("the value list has no item %1; the dialog was "
                                          "cancelled")
                               .arg(*answer->m_nItem));
        Choose(dlg.m_cbValue, *answer->m_nItem);
    }
    // Typed after the item is chosen, so when both are given the text replaces what the item put
    // into the field.
    if (answer->m_strText)
        ReplaceText(dlg.m_cbValue->lineEdit(), *answer->m_strText);
    return PressOk(dlg, dlg.OkButton());
}

int AnswerDialog(CHeaderInfoDlg& dlg) {
    const std::optional<CDialogAnswer> answer = TakeAnswer(CDialogAnswer::Dialog::Info);
    if (!answer || !answer->m_bOk)
        return PressCancel(dlg, dlg.CancelButton());
    // Only fields that were given are touched; the others keep what the dialog shows. The time
    // base is typed as plain text, since the parser sets no range for it.
    if (answer->m_strTitle)
        ReplaceText(dlg.TitleField(), *answer->m_strTitle);
    if (answer->m_strBuilder)
        ReplaceText(dlg.BuilderField(), *answer->m_strBuilder);
    if (answer->m_strComment)
        ReplaceText(dlg.CommentField(), *answer->m_strComment);
    if (answer->m_strDevice)
        ReplaceText(dlg.DeviceField(), *answer->m_strDevice);
    if (answer->m_strTimeBase)
        ReplaceText(dlg.TimeBaseField(), *answer->m_strTimeBase);
    return PressOk(dlg, dlg.OkButton());
}
