// The queue of dialog answers and the driving of the dialogs' controls.
#include "tools/answers/DialogAnswers.h"

#include "dialogs/EventSettingDlg.h"
#include "dialogs/HeaderInfoDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>
#include <utility>

namespace {

// Works open dialogs from a queue of prepared answers held in one state shared by the whole
// program. AnswerDialog tells the kind of dialog from its class, TakeAnswer removes the front
// answer if it fits, and AnswerEventDialog or AnswerInfoDialog fills the controls and ends in
// PressOk. Whatever cannot be carried out goes through Refuse, which notes a problem and cancels.
// Answers have to be queued before their dialog opens, because an empty queue means Cancel.
// Problems stay in the state until they are taken or cleared.
struct AnswerState {
    std::deque<CDialogAnswer> queue;
    QStringList problems;
};

// Created on first use and kept until the program ends. Nothing here locks, so callers stay on the
// GUI thread, where the widgets must be used anyway.
AnswerState& State() {
    static AnswerState state;
    return state;
}

// Sends one key to a control as typing it would.
void SendKey(QWidget* pWidget, int nKey, const QString& strText = QString()) {
    // sendEvent delivers at once and returns after the control has handled the event, so both
    // events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, strText);
    QApplication::sendEvent(pWidget, &release);
}

// Types text into a control whose whole text is selected, replacing it; a line feed is
// the Enter key.
void TypeReplacing(QWidget* pWidget, const QString& strText) {
    // With no character to type, nothing would overwrite the selection, so Delete removes it.
    if (strText.isEmpty()) {
        SendKey(pWidget, Qt::Key_Delete);
        return;
    }
    // The first character replaces the selection and the rest follow at the cursor. Key code 0 is
    // enough for ordinary characters because the control inserts the event's text.
    for (const QChar ch : strText) {
        if (ch == u'\n')
            SendKey(pWidget, Qt::Key_Return, QStringLiteral("\r"));
        else
            SendKey(pWidget, 0, QString(ch));
    }
}

// Typing rather than setText makes the field send textEdited, which Qt keeps for edits by a user.
// The selection must be made before TypeReplacing, which relies on it.
void ReplaceText(QLineEdit* pField, const QString& strText) {
    pField->setFocus();
    pField->selectAll();
    TypeReplacing(pField, strText);
}

// A separate overload because the two field classes share no base class with selectAll.
void ReplaceText(QPlainTextEdit* pField, const QString& strText) {
    pField->setFocus();
    pField->selectAll();
    TypeReplacing(pField, strText);
}

// Chooses an item of a drop-down box as picking it from its list does.
void Choose(QComboBox* pBox, int nItem) {
    pBox->setFocus();
    // setCurrentIndex does not send activated, which Qt keeps for a pick by the user, so it is
    // sent by hand. The index is set first so that slots find the new item already current.
    pBox->setCurrentIndex(nItem);
    Q_EMIT pBox->activated(nItem);
}

// Takes the next answer if it is meant for dialog; notes one meant for the other dialog.
std::optional<CDialogAnswer> TakeAnswer(CDialogAnswer::Dialog dialog) {
    AnswerState& state = State();
    if (state.queue.empty())
        return std::nullopt;
    // The answer stays at the front of the queue, so a later dialog of its own kind can still take
    // it. An info answer thus survives an event dialog that opens before it.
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
    // Reset first, so that Accepted after the click can only be the work of this click.
    dlg.setResult(QDialog::Rejected);
    pOk->click();
    if (dlg.result() == QDialog::Accepted)
        return QDialog::Accepted;
    dlg.reject();
    return QDialog::Rejected;
}

int PressCancel(QDialog& dlg, QPushButton* pCancel) {
    // Pressing the button runs whatever the dialog ties to it; reject stands in when there is no
    // such button.
    if (pCancel)
        pCancel->click();
    else
        dlg.reject();
    // Keeps the dialog's own result in step with the value returned, whatever the click has set.
    dlg.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

// A control of the dialog by its object name, of the type the answer needs.
template <typename Control> Control* Find(QDialog& dlg, const char16_t* pName) {
    // Null when no child has both this name and this type. AnswerInfoDialog uses that to tell
    // one-line fields from the field of several lines.
    return dlg.findChild<Control*>(QString::fromUtf16(pName));
}

// Notes a problem of the answer and cancels the dialog.
int Refuse(QDialog& dlg, const CDialogAnswer& answer, const QString& strWhat) {
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the action's
    // text is left alone.
    State().problems.append(QStringLiteral("%1: %2").arg(answer.m_strAction, strWhat));
    return PressCancel(dlg, Find<QPushButton>(dlg, u"cancel"));
}

int AnswerEventDialog(QDialog& dlg, const CDialogAnswer& answer) {
    auto* type = Find<QComboBox>(dlg, u"type");
    auto* index = Find<QListWidget>(dlg, u"index");
    auto* value = Find<QComboBox>(dlg, u"value");
    auto* ok = Find<QPushButton>(dlg, u"ok");
    // A combo box has a line edit only while it is editable, and the text answer needs it.
    if (!type || !index || !value || !value->lineEdit() || !ok)
        return Refuse(dlg, answer, QStringLiteral("the event dialog lacks a control"));
    // The kind goes first, so the row and item counts below are read from the lists as they stand
    // after it.
    if (answer.m_nKind)
        Choose(type, *answer.m_nKind);
    // -1 clears the selection, a number below count() selects that row, and a larger one cancels
    // the dialog.
    if (answer.m_nNumber) {
        index->setFocus();
        if (*answer.m_nNumber < 0)
            index->clearSelection();
        else if (*answer.m_nNumber < index->count())
            index->setCurrentRow(*answer.m_nNumber);
        else
            return Refuse(dlg, answer,
                          QStringLiteral("the number list has no item %1; the dialog was "
                                         "cancelled")
                              .arg(*answer.m_nNumber));
    }
    // Checked against the list as it is now, after kind and number have been applied.
    if (answer.m_nItem) {
        if (*answer.m_nItem >= value->count())
            return Refuse(dlg, answer,
                          QStringLiteral("the value list has no item %1; the dialog was "
                                         "cancelled")
                              .arg(*answer.m_nItem));
        Choose(value, *answer.m_nItem);
    }
    // Comes last because choosing an item also writes that item's text into the line edit, which
    // would overwrite typed text.
    if (answer.m_strText)
        ReplaceText(value->lineEdit(), *answer.m_strText);
    return PressOk(dlg, ok);
}

int AnswerInfoDialog(QDialog& dlg, const CDialogAnswer& answer) {
    auto* ok = Find<QPushButton>(dlg, u"ok");
    // Pairs object names with references into the answer, so the answer must outlive the loop.
    // Fields are filled in this order, whatever order the action named them in.
    const struct {
        const char16_t* pName;
        const std::optional<QString>& strText;
    } lines[] = {{u"title", answer.m_strTitle},
                 {u"builder", answer.m_strBuilder},
                 {u"comment", answer.m_strComment},
                 {u"device", answer.m_strDevice},
                 {u"timebase", answer.m_strTimeBase}};
    if (!ok)
        return Refuse(dlg, answer, QStringLiteral("the song info dialog lacks a control"));
    for (const auto& line : lines) {
        // A field not given keeps its content, while one given as empty ("title=") is cleared.
        if (!line.strText)
            continue;
        // The comment is the only field of several lines.
        if (auto* field = Find<QLineEdit>(dlg, line.pName))
            ReplaceText(field, *line.strText);
        else if (auto* text = Find<QPlainTextEdit>(dlg, line.pName))
            ReplaceText(text, *line.strText);
        else
            return Refuse(dlg, answer,
                          QStringLiteral("the song info dialog has no field %1")
                              .arg(QString::fromUtf16(line.pName)));
    }
    return PressOk(dlg, ok);
}

} // namespace

void QueueDialogAnswer(CDialogAnswer answer) {
    State().queue.push_back(std::move(answer));
}

bool QueueDialogAnswer(const QString& strAction, QString* pError) {
    CDialogAnswer answer;
    QString error;
    // A false result with an empty error means the text is no dialog action at all, and the
    // message for that is made here.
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
    // Drops problems along with answers, so take the problems first if they are still wanted.
    State() = AnswerState();
}

QStringList TakeDialogAnswerProblems() {
    return std::exchange(State().problems, QStringList());
}

int AnswerDialog(QDialog& dlg) {
    std::optional<CDialogAnswer::Dialog> kind;
    if (qobject_cast<CEventSettingDlg*>(&dlg))
        kind = CDialogAnswer::Dialog::Event;
    else if (qobject_cast<CHeaderInfoDlg*>(&dlg))
        kind = CDialogAnswer::Dialog::Info;
    // A dialog that takes no answers leaves the queue as it is.
    const std::optional<CDialogAnswer> answer = kind ? TakeAnswer(*kind) : std::nullopt;
    // An answer of Cancel has been taken from the queue by now and is used up like any other. No
    // answer at all ends the same way.
    if (!answer || !answer->m_bOk)
        return PressCancel(dlg, Find<QPushButton>(dlg, u"cancel"));
    return *kind == CDialogAnswer::Dialog::Event ? AnswerEventDialog(dlg, *answer)
                                                 : AnswerInfoDialog(dlg, *answer);
}

// SetDialogRunHook hands back the hook that was installed before, which is kept for the
// destructor.
ScopedDialogAnswering::ScopedDialogAnswering()
    : m_previous(SetDialogRunHook([](QDialog& dlg) { return AnswerDialog(dlg); })) {}

ScopedDialogAnswering::~ScopedDialogAnswering() {
    // Puts the earlier hook back, so nested objects must be destroyed in reverse order of
    // creation, as local variables are.
    SetDialogRunHook(std::move(m_previous));
}
