// The song info dialog: five fields of the header, the time base checked on OK with the
// framework's messages.
#include "dialogs/HeaderInfoDlg.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/FieldChecks.h"
#include "format/FieldText.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/DialogRun.h"
#include "resources/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <iterator>
#include <limits>

// Edits five header fields and lets OK through only when they pass the checks. DoModal loads the
// controls from the members and runs the dialog; OnOK calls UpdateData(true), which checks the
// texts, then reads the time base through ReadIntegerField, and closes the dialog only on success.
// The comment has CR LF line ends in the member and LF in the edit box, so it is converted on the
// way in and out.
std::optional<std::int64_t> ReadIntegerField(QStringView text) {
    // Characters after the first 63 are ignored.
    text = text.left(63);
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        bNegative = text[i] == u'-';
        ++i;
    }
    const qsizetype first = i;
    std::int64_t value = 0;
    // Below this limit, another digit cannot overflow 64 bits. From there on the value stays at
    // the limit, so an endless row of digits ends as a huge number instead of wrapping round to a
    // small one.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value < kLimit ? value * 10 + (text[i].unicode() - u'0') : kLimit;
    // An empty text, "+" and "abc" hold no digits and give nothing. Whatever follows the digits is
    // ignored: " -12x" gives -12.
    if (i == first)
        return std::nullopt;
    return bNegative ? -value : value;
}

QString CommentToField(const QString& strComment) {
    QString field = strComment;
    // Pairs go first; otherwise the CR of each CR LF would become a line break of its own.
    field.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    field.replace(u'\r', u'\n');
    return field;
}

QString CommentFromField(const QString& strField) {
    QString comment = strField;
    // Expects bare LFs, as the edit box gives them. A lone CR or LF in a stored comment therefore
    // comes back as CR LF after an OK.
    comment.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return comment;
}

CHeaderInfoDlg::CHeaderInfoDlg(QWidget* pParent)
    : QDialog(pParent), m_btnOk(new QPushButton(QStringLiteral("OK"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("キャンセル"), this)),
      m_edTitle(new QLineEdit(this)), m_edBuilder(new QLineEdit(this)),
      m_edComment(new QPlainTextEdit(this)), m_edDevice(new QLineEdit(this)),
      m_edTimeBase(new QLineEdit(this)) {
    const CDialogUnits du =
        SetUpDialog(*this, QStringLiteral("曲情報"), 312, 193, m_btnOk, m_btnCancel);
    m_edTitle->setObjectName(QStringLiteral("title"));
    m_edBuilder->setObjectName(QStringLiteral("builder"));
    m_edDevice->setObjectName(QStringLiteral("device"));
    m_edTimeBase->setObjectName(QStringLiteral("timebase"));
    m_edComment->setObjectName(QStringLiteral("comment"));
    // Enter starts a new line, Tab moves on; long lines scroll sideways.
    m_edComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edComment->setTabChangesFocus(true);
    m_edComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Qt cuts a line field's text at 32,767 characters: a longer title would be shortened by
    // an OK without changes.
    for (QLineEdit* field : {m_edTitle, m_edBuilder, m_edDevice, m_edTimeBase})
        field->setMaxLength(std::numeric_limits<int>::max());

    // The fields first, then OK and Cancel: the dialog opens in the title, so that typing
    // (and an input method's toggle key) goes into the fields, never to a button.
    QWidget* const chain[] = {m_edTitle,    m_edBuilder, m_edComment, m_edDevice,
                              m_edTimeBase, m_btnOk,     m_btnCancel};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    m_btnOk->setGeometry(du.Map(196, 172, 50, 14));
    m_btnCancel->setGeometry(du.Map(256, 172, 50, 14));
    // Styles with tall line fields (Adwaita, Breeze) would push the title over the dialog's
    // top edge: every field keeps the height of its row.
    du.PlaceFieldInRow(m_edTitle, du.Map(44, 4, 128, 12));
    du.PlaceFieldInRow(m_edBuilder, du.Map(44, 24, 128, 12));
    m_edComment->setGeometry(du.Map(44, 44, 260, 96));
    du.PlaceFieldInRow(m_edDevice, du.Map(52, 148, 68, 12));
    du.PlaceFieldInRow(m_edTimeBase, du.Map(168, 148, 32, 12));

    struct FieldLabel {
        const char16_t* text;
        QWidget* field;
        QRect rc;
    };
    const FieldLabel labels[] = {
        {u"タイトル(&T)", m_edTitle, du.Map(4, 4, 40, 12)},
        {u"作者(&B)", m_edBuilder, du.Map(4, 24, 40, 12)},
        {u"コメント(&C)", m_edComment, du.Map(4, 44, 40, 12)},
        {u"推奨音源(&D)", m_edDevice, du.Map(4, 148, 48, 12)},
        {u"分解能(&T)", m_edTimeBase, du.Map(128, 148, 40, 12)},
    };
    std::vector<std::pair<QLabel*, QWidget*>> placed;
    for (const FieldLabel& entry : labels) {
        auto* label = new QLabel(QString::fromUtf16(entry.text), this);
        placed.emplace_back(label, entry.field);
        label->setBuddy(entry.field);
        if (entry.field == m_edComment) {
            // Beside the comment's first line.
            label->setGeometry(entry.rc.adjusted(0, 2, 0, 2));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            du.PlaceLabel(label, entry.rc, entry.field);
        }
    }
    du.MakeRoomForLabels(this, placed);

    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CHeaderInfoDlg::OnInitDialog() {
    UpdateData(false);
    m_edTitle->setFocus();
    m_edTitle->selectAll();
}

int CHeaderInfoDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

namespace {

// The framework's reaction to a failed check: its message, then the field with its text
// selected.
void FailField(QLineEdit* pField, const QString& strMessage) {
    // The message is closed first, so the focus then lands in the field and typing replaces the
    // selected text.
    AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
    pField->setFocus();
    pField->selectAll();
}

} // namespace

bool CHeaderInfoDlg::UpdateData(bool bSave) {
    if (!bSave) {
        m_edBuilder->setText(m_strBuilder);
        // Laying out a comment of megabytes takes seconds: such a comment is shown in part
        // and kept as it is.
        m_bCommentInField = m_strComment.size() <= COMMENT_FIELD_MAX;
        m_edComment->setReadOnly(!m_bCommentInField);
        if (m_bCommentInField)
            m_edComment->setPlainText(CommentToField(m_strComment));
        else
            // The note first, where the user sees it.
            m_edComment->setPlainText(
                QStringLiteral("（コメントが長すぎるため、最初の %1 文字だけを表示しています。\n"
                               "このダイアログでは変更できません。）\n\n")
                    .arg(COMMENT_FIELD_MAX) +
                CommentToField(m_strComment.first(COMMENT_FIELD_MAX)));
        m_edDevice->setText(m_strDevice);
        m_edTimeBase->setText(QString::number(m_nTimeBase));
        m_edTitle->setText(m_strTitle);
        for (QLineEdit* field : {m_edBuilder, m_edDevice, m_edTimeBase, m_edTitle})
            field->setCursorPosition(0);
        return true;
    }
    // A pasted line break or NUL would break the file: the single-line fields lose all three,
    // the comment its NULs.
    const QString strTitle = WithoutLineBreaks(m_edTitle->text());
    const QString strBuilder = WithoutLineBreaks(m_edBuilder->text());
    const QString strComment =
        m_bCommentInField ? CommentFromField(WithoutNul(m_edComment->toPlainText())) : m_strComment;
    const QString strDevice = WithoutLineBreaks(m_edDevice->text());
    const struct {
        const char16_t* label;
        const QString& strNew;
        const QString& strOld;
        QWidget* field;
    } texts[] = {
        {u"タイトル", strTitle, m_strTitle, m_edTitle},
        {u"作者", strBuilder, m_strBuilder, m_edBuilder},
        {u"コメント", strComment, m_strComment, m_edComment},
        {u"推奨音源", strDevice, m_strDevice, m_edDevice},
    };
    for (const auto& text : texts) {
        if (const std::optional<char32_t> ch = NewUnencodableChar(text.strNew, text.strOld)) {
            ShowUnencodableMessage(QString::fromUtf16(text.label), *ch);
            text.field->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(text.field))
                line->selectAll();
            else
                m_edComment->selectAll();
            return false;
        }
    }
    if (HasNewCommentEscape(strComment, m_strComment)) {
        AfxMessageBox(IDP_COMMENT_ESCAPE, MB_OK | MB_ICONEXCLAMATION);
        m_edComment->setFocus();
        const qsizetype at = m_edComment->toPlainText().indexOf(QStringLiteral("\\r\\n"));
        QTextCursor cursor = m_edComment->textCursor();
        cursor.setPosition(static_cast<int>(std::max<qsizetype>(at, 0)));
        cursor.setPosition(static_cast<int>(std::max<qsizetype>(at, 0) + 4),
                           QTextCursor::KeepAnchor);
        m_edComment->setTextCursor(cursor);
        return false;
    }
    m_strBuilder = strBuilder;
    m_strComment = strComment;
    m_strDevice = strDevice;
    const std::optional<std::int64_t> nTimeBase = ReadIntegerField(m_edTimeBase->text());
    if (!nTimeBase) {
        FailField(m_edTimeBase, LoadString(AFX_IDP_PARSE_INT));
        return false;
    }
    if (*nTimeBase < TIMEBASE_MIN || *nTimeBase > TIMEBASE_MAX) {
        FailField(m_edTimeBase,
                  LoadString(AFX_IDP_PARSE_INT_RANGE)
                      .arg(QString::number(TIMEBASE_MIN), QString::number(TIMEBASE_MAX)));
        return false;
    }
    m_nTimeBase = static_cast<std::int32_t>(*nTimeBase);
    m_strTitle = strTitle;
    return true;
}

void CHeaderInfoDlg::OnOK() {
    // On failure the dialog stays open, with the focus in the field that was refused.
    if (UpdateData(true))
        accept();
}
