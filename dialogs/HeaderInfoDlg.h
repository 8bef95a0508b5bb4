// CHeaderInfoDlg: the modal dialog in which the user edits the song information: title,
// builder, comment, device and time base. The caller copies the header's fields into the
// members, runs DoModal and, on IDOK, copies them back.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CHeaderInfoDlg : public QDialog {
    Q_OBJECT
public:
    // Dialog resource 132 and its controls.
    static constexpr int IDD = 132;
    static constexpr int IDC_TITLE = 1004;
    static constexpr int IDC_BUILDER = 1005;
    static constexpr int IDC_COMMENT = 1006;
    static constexpr int IDC_DEVICE = 1007;
    static constexpr int IDC_TIMEBASE = 1008;

    explicit CHeaderInfoDlg(QWidget* pParent = nullptr);

    // Writes the members into the controls and puts the focus in the title, its text
    // selected, so that the user can type at once.
    void OnInitDialog();
    // OnInitDialog, then runs the dialog; IDOK or IDCANCEL. It runs
    // through RunModal (DialogRun.h), which a tool or a test may answer in a user's place.
    int DoModal();

    QString m_strBuilder;
    QString m_strComment; // lines joined by CR LF
    QString m_strDevice;
    std::int32_t m_nTimeBase = 0;
    QString m_strTitle;

    // Data exchange: towards the controls, or from them with the time base's checks; a
    // failing check shows its message, selects the field's text and gives false.
    bool UpdateData(bool bSave);
    // OK: the data exchange from the controls, then close; the dialog stays open when a
    // check fails.
    void OnOK();

    QLineEdit* TitleField() const { return m_edTitle; }
    QLineEdit* BuilderField() const { return m_edBuilder; }
    QPlainTextEdit* CommentField() const { return m_edComment; }
    QLineEdit* DeviceField() const { return m_edDevice; }
    QLineEdit* TimeBaseField() const { return m_edTimeBase; }
    QPushButton* OkButton() const { return m_btnOk; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QLineEdit* m_edTitle;
    QLineEdit* m_edBuilder;
    QPlainTextEdit* m_edComment;
    QLineEdit* m_edDevice;
    QLineEdit* m_edTimeBase;
    bool m_bCommentInField = true; // false: the field shows a part, read-only
};

// The longest comment the dialog lets the user edit; of a longer one the field shows this
// many characters, read-only, and OK keeps the comment as it is.
inline constexpr qsizetype COMMENT_FIELD_MAX = 100'000;

// The time base range the dialog accepts.
inline constexpr std::int32_t TIMEBASE_MIN = 0;
inline constexpr std::int32_t TIMEBASE_MAX = 65535;

// Reads an integer field as the dialog does: of the first 63 characters, optional white
// space, an optional sign and at least one decimal digit; what follows the digits is
// ignored. Nothing when there are no digits; far too large numbers are clamped.
std::optional<std::int64_t> ReadIntegerField(QStringView text);

// The comment's line breaks: CR LF in the header, line feeds in the field.
QString CommentToField(const QString& strComment);
QString CommentFromField(const QString& strField);
