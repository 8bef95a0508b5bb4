// Answers to the editor's dialogs for zeltool edit and for tests: a queue of answers read
// from actions (DialogAnswerScript.h), and a run hook for the dialogs (DialogRun.h) that,
// while it is installed, answers each dialog that opens in place of a user. It takes the
// next queued answer, which works the dialog's controls (found by their object names) as a
// user would and presses OK or Cancel; without a queued answer the dialog is cancelled. When
// the dialog refuses the OK (its check shows a message, which goes through the message-box
// hook), the dialog is cancelled.
#pragma once

#include "tools/script/DialogAnswerScript.h"

#include "platform/qt/shell/DialogRun.h"

#include <QString>
#include <QStringList>
#include <cstddef>

class QDialog;

// Queues an answer for the next dialog that opens.
void QueueDialogAnswer(CDialogAnswer answer);
// Reads and queues a dialog action; false with pError set when it is malformed or no
// dialog action.
bool QueueDialogAnswer(const QString& strAction, QString* pError);
// Answers not taken yet.
std::size_t PendingDialogAnswers();
// Forgets the queued answers and the problems noted.
void ClearDialogAnswers();
// Problems met while answering (a control the dialog lacks, a number or value item the list
// has no row for, an answer meant for the other dialog), each naming its action; the list is
// emptied.
QStringList TakeDialogAnswerProblems();

// Answers an open dialog (set up already) from the queue, as the run hook does;
// QDialog::Accepted or QDialog::Rejected. A dialog that takes no answers is cancelled.
int AnswerDialog(QDialog& dlg);

// Installs AnswerDialog as the dialogs' run hook while it lives.
class ScopedDialogAnswering {
public:
    ScopedDialogAnswering();
    ~ScopedDialogAnswering();
    ScopedDialogAnswering(const ScopedDialogAnswering&) = delete;
    ScopedDialogAnswering& operator=(const ScopedDialogAnswering&) = delete;

private:
    DialogRunHook m_previous;
};
