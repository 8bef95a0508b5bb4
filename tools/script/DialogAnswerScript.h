// Reading the answers that zeltool edit gives the editor's dialogs. Scripts are untrusted
// input: any text gives either an answer or a message naming the action.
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
// (in the comment only).
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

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
