// Answers to the editor's dialogs for tools that replay edits without a user (zeltool edit)
// and for tests. While answering is on, a dialog that opens takes the next queued answer,
// which works its real controls as a user would and presses OK or Cancel; without a queued
// answer the dialog is cancelled. Answering is on once an answer has been queued, and
// always on a platform without a screen (offscreen, minimal), where nobody could answer.
//
// Answers are written as actions:
//   event-dialog:cancel
//   event-dialog:ok[;kind=K][;number=N][;item=I][;text=T]
//       selects kind K (0-3) in the kind list, number N in the number list (-1: no
//       selection), value item I, types T into the value field (in that order, only the
//       fields given), then presses OK
//   info-dialog:cancel
//   info-dialog:ok[;title=T][;builder=B][;comment=C][;device=D][;timebase=X]
//       replaces the text of each field given, then presses OK
// In a text "\;" is a semicolon, "\\" a backslash and "\n" a line break, typed with Enter
// (in the comment only). When the dialog refuses the OK (its check shows a message, which
// goes through the message-box hook), the dialog is cancelled.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <optional>

class CEventSettingDlg;
class CHeaderInfoDlg;

struct CDialogAnswer {
    enum class Dialog { Event, Info };
    Dialog m_dialog = Dialog::Event;
    bool m_bOk = false;
    QString m_strAction; // as written, for reports
    // The event dialog.
    std::optional<int> m_nKind;
    std::optional<int> m_nNumber;
    std::optional<int> m_nItem;
    std::optional<QString> m_strText;
    // The song info dialog.
    std::optional<QString> m_strTitle;
    std::optional<QString> m_strBuilder;
    std::optional<QString> m_strComment;
    std::optional<QString> m_strDevice;
    std::optional<QString> m_strTimeBase;
};

// Whether an action is meant for a dialog ("event-dialog:..." or "info-dialog:...").
bool IsDialogAction(QStringView strAction);
// Reads a dialog action. False when it is no dialog action (pError left empty) or when it
// is one but malformed (pError says what is wrong and names the action).
bool ParseDialogAnswer(const QString& strAction, CDialogAnswer* pAnswer, QString* pError);

// Queues an answer for the next dialog that opens, and turns answering on.
void QueueDialogAnswer(CDialogAnswer answer);
// Reads and queues a dialog action; false with pError set when it is malformed or no
// dialog action.
bool QueueDialogAnswer(const QString& strAction, QString* pError);
// Answers not taken yet.
std::size_t PendingDialogAnswers();
// Forgets the queued answers and the problems noted, and turns answering off (it stays on
// on a platform without a screen).
void ClearDialogAnswers();
// Problems met while answering (a number or value item the list has no row for, an
// answer meant for the other dialog), each naming its action; the list is emptied.
QStringList TakeDialogAnswerProblems();

// Whether a dialog that opens is answered from the queue.
bool DialogAnswersActive();
// Answers an open dialog (set up already) from the queue; IDOK or IDCANCEL.
int AnswerDialog(CEventSettingDlg& dlg);
int AnswerDialog(CHeaderInfoDlg& dlg);
