// CEventSettingDlg: the modal dialog in which the user chooses an event's kind, number and
// value from the event vocabulary. The caller presets the three result members, runs
// DoModal and, on IDOK, reads them back.
#pragma once

#include "format/FieldText.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CEventSettingDlg : public QDialog {
    Q_OBJECT
public:
    // Dialog resource 130 and its controls.
    static constexpr int IDD = 130;
    static constexpr int IDC_TYPE = 1000;
    static constexpr int IDC_INDEX = 1001;
    static constexpr int IDC_VALUE = 1002;
    static constexpr int IDC_DESCRIPTION = 1003;

    explicit CEventSettingDlg(QWidget* pParent = nullptr);

    // Sets the controls up from the members and runs the dialog; IDOK or IDCANCEL. It runs
    // through RunModal (DialogRun.h), which a tool or a test may answer in a user's place.
    int DoModal();

    int m_nEventType = 0;
    QComboBox* m_cbValue = nullptr;
    QListWidget* m_lbIndex = nullptr;
    std::int32_t m_nEventIndex = -1;
    QString m_strEventValue;
    QString m_strDescription;

    // The handlers; DoModal runs OnInitDialog, the controls the others.
    void OnInitDialog();
    void OnSelchangeType();
    void OnSelchangeIndex();
    void OnOK();

    QComboBox* TypeList() const { return m_cbType; }
    QLineEdit* DescriptionField() const { return m_edDescription; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    void FillIndexList();
    void FillValueList();
    // Scrolls the number list to its selected entry, or to the top without one.
    void ShowSelectedIndex();
    // Data exchange: bSave takes the kind from the kind list; otherwise the kind list and
    // the description field show the members.
    void UpdateData(bool bSave);
    // The selected row of the number list, -1 without one.
    int SelectedIndex() const;
    // The selected value item: the current item while the value field shows its text.
    int SelectedValueItem() const;
    // Empties the value box: its items and its text.
    void ResetValueBox();

    QComboBox* m_cbType = nullptr;
    QLineEdit* m_edDescription = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

    // What OnInitDialog found, so that an OK without changes keeps a number or a Program
    // value that the lists have no item for.
    std::int32_t m_nInitialIndex = -1;
    QString m_strInitialValue;
    bool m_bIndexWithoutItem = false;
    bool m_bValueWithoutItem = false;
    bool m_bIndexTouched = false;
    bool m_bValueTouched = false;
    bool m_bInitializing = false;
};

// Whether a value text can be stored in an event token: "]" would end the token early, so
// the value would not survive saving and reading back.
bool IsStorableEventValue(const QString& strValue);
