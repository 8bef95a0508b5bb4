// CRecoveryDlg: the dialog of the start that found songs left by an editor that ended without
// saving them: one row per song (title, file, time of the copy, whether the copy is damaged),
// each with a check box; restore the songs checked, discard their copies, or decide later
// (every copy stays for the next start).
#pragma once

#include "platform/qt/shell/RecoveryFolder.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

// The user's answer: what to do with the songs chosen (one flag per song offered). Songs not
// chosen, and all of them with Keep, stay for the next start.
struct RecoveryChoice {
    enum Action { Keep, Restore, Discard };
    Action m_action = Keep;
    std::vector<bool> m_chosen;
};

class CRecoveryDlg : public QDialog {
    Q_OBJECT
public:
    CRecoveryDlg(const std::vector<RecoveredSong>& songs, QWidget* pParent = nullptr);

    // Runs the dialog; the choice made (Keep when it is closed otherwise).
    RecoveryChoice DoModal();

    QTreeWidget* GetList() const { return m_pList; }
    // The texts of a song's row: title, file, time of the copy, state.
    static QStringList RowTexts(const RecoveredSong& song);

private:
    void OnChecksChanged();
    void OnDiscard();
    std::vector<bool> Chosen() const;

    QTreeWidget* m_pList;
    QPushButton* m_pRestore;
    QPushButton* m_pDiscard;
    QPushButton* m_pLater;
    RecoveryChoice::Action m_action = RecoveryChoice::Keep;
};
