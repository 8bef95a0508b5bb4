// The event dialog: kind list, number list, description and value box, filled from the
// event vocabulary.
#include "dialogs/EventSettingDlg.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/FieldChecks.h"
#include "model/NumberReading.h"
#include "platform/MessageBox.h"
#include "platform/qt/shell/DialogRun.h"
#include "resources/ResourceIds.h"
#include "vocab/Vocab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <limits>

namespace {

// Kernel numbers whose value is typed: Define, Comment, PageBegin, PageEnd, Harmony,
// HarmonyEnd, DeltaTime.
bool IsTypedKernelValue(int nIndex) {
    // For these numbers FillValueList offers no items, and the user types the value into an empty
    // box.
    switch (nIndex) {
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 18:
        return true;
    default:
        return false;
    }
}

// A Kernel number is also its row in the number list, so these compare directly with
// SelectedIndex().
constexpr int KERNEL_PROGRAM = 3;
constexpr int KERNEL_OCTAVE = 4;

} // namespace

// An empty text and an opening bracket both pass. OnOK skips this check for a Null event, whatever
// its value box holds.
bool IsStorableEventValue(const QString& strValue) {
    return !strValue.contains(u']');
}

CEventSettingDlg::CEventSettingDlg(QWidget* pParent) : QDialog(pParent) {
    // The controls are made in their tab order, which gives the focus chain.
    m_cbType = new QComboBox(this);
    m_lbIndex = new QListWidget(this);
    m_edDescription = new QLineEdit(this);
    m_cbValue = new QComboBox(this);
    m_cbValue->setEditable(true);
    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    const CDialogUnits du =
        SetUpDialog(*this, QStringLiteral("イベント"), 244, 172, m_btnOk, m_btnCancel);

    // The kind list offers the four kinds only; the selection is always one of them.
    m_cbType->setObjectName(QStringLiteral("type"));
    for (std::uint8_t nType = TYPE_NULL; nType <= TYPE_SYSTEM; ++nType)
        m_cbType->addItem(KindName(nType));
    m_cbType->setMaxVisibleItems(4);

    // The number and value lists show "%3d:%s" items: a fixed-pitch face keeps the columns.
    m_lbIndex->setObjectName(QStringLiteral("index"));
    m_lbIndex->setFont(FixedListFont());
    m_lbIndex->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lbIndex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lbIndex->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lbIndex->setUniformItemSizes(true);

    m_edDescription->setObjectName(QStringLiteral("description"));
    m_edDescription->setReadOnly(true);
    m_edDescription->setFocusPolicy(Qt::ClickFocus);

    m_cbValue->setObjectName(QStringLiteral("value"));
    m_cbValue->setInsertPolicy(QComboBox::NoInsert);
    m_cbValue->setCompleter(nullptr); // a typed value stays as typed
    m_cbValue->setFont(FixedListFont());
    m_cbValue->setMaxVisibleItems(16);
    // Qt cuts a line field's text at 32,767 characters: a longer value would be shortened by
    // an OK without changes.
    m_cbValue->lineEdit()->setMaxLength(std::numeric_limits<int>::max());

    du.PlaceField(m_cbType, du.Map(64, 8, 64, 12));
    m_lbIndex->setGeometry(du.Map(64, 28, 172, 76));
    du.PlaceField(m_edDescription, du.Map(64, 112, 172, 12));
    du.PlaceField(m_cbValue, du.Map(64, 132, 172, 12));
    m_btnOk->setGeometry(du.Map(128, 152, 50, 14));
    m_btnCancel->setGeometry(du.Map(188, 152, 50, 14));

    auto* typeLabel = new QLabel(QStringLiteral("イベントタイプ(&T)"), this);
    typeLabel->setBuddy(m_cbType);
    du.PlaceLabel(typeLabel, du.Map(8, 8, 56, 12), m_cbType);
    auto* indexLabel = new QLabel(QStringLiteral("インデックス(&I)"), this);
    indexLabel->setBuddy(m_lbIndex);
    // The list's label stands beside its first line.
    indexLabel->setGeometry(du.Map(8, 28, 56, 12).adjusted(0, 2, 0, 2));
    indexLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Screen readers name a control by its label: a list and a read-only field have no
    // buddy to take it from, and a drop-down box would be named by its current text.
    m_cbType->setAccessibleName(QStringLiteral("イベントタイプ"));
    m_lbIndex->setAccessibleName(QStringLiteral("インデックス"));
    m_edDescription->setAccessibleName(QStringLiteral("説明"));
    m_cbValue->setAccessibleName(QStringLiteral("イベントの値"));
    auto* descriptionLabel = new QLabel(QStringLiteral("説明"), this);
    du.PlaceLabel(descriptionLabel, du.Map(8, 112, 44, 12), m_edDescription);
    auto* valueLabel = new QLabel(QStringLiteral("イベントの値(&V)"), this);
    valueLabel->setBuddy(m_cbValue);
    du.PlaceLabel(valueLabel, du.Map(8, 132, 56, 12), m_cbValue);
    du.MakeRoomForLabels(this, {{typeLabel, m_cbType},
                                {indexLabel, m_lbIndex},
                                {descriptionLabel, m_edDescription},
                                {valueLabel, m_cbValue}});

    // Only the user's choices run the handlers; the fillers block the signals.
    // Choosing the kind that is already chosen changes nothing.
    connect(m_cbType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bInitializing)
            OnSelchangeType();
    });
    connect(m_lbIndex, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_bInitializing)
            OnSelchangeIndex();
    });
    connect(m_cbValue, &QComboBox::activated, this, [this] { m_bValueTouched = true; });
    connect(m_cbValue->lineEdit(), &QLineEdit::textEdited, this,
            [this] { m_bValueTouched = true; });
    connect(m_btnOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each call starts afresh from the members, so one dialog object can be run repeatedly. The
// handlers write the kind and the description while the dialog is open, so after IDCANCEL those
// two may have changed; number and value are written by OnOK alone.
int CEventSettingDlg::DoModal() {
    OnInitDialog();
    m_cbType->setFocus();
    return RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CEventSettingDlg::UpdateData(bool bSave) {
    if (bSave) {
        const int nType = m_cbType->currentIndex();
        // Without a chosen kind the member keeps its value. Number and value are not part of this
        // exchange; OnOK takes them itself.
        if (nType >= 0)
            m_nEventType = nType;
        return;
    }
    {
        const QSignalBlocker blocker(m_cbType);
        // A kind outside the list shows as no selection, not as the nearest kind.
        m_cbType->setCurrentIndex(
            m_nEventType >= 0 && m_nEventType < m_cbType->count() ? m_nEventType : -1);
    }
    m_edDescription->setText(m_strDescription);
    // Shows the start of a description longer than the field.
    m_edDescription->setCursorPosition(0);
}

int CEventSettingDlg::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = m_lbIndex->selectedItems();
    return selected.isEmpty() ? -1 : m_lbIndex->row(selected.front());
}

int CEventSettingDlg::SelectedValueItem() const {
    const int nItem = m_cbValue->currentIndex();
    // Typing in an editable combo box leaves its current index alone, so the texts are compared
    // too. With "  5" chosen and then edited to "  57", the index is still 5, but the texts differ
    // and the result is -1.
    if (nItem < 0 || m_cbValue->currentText() != m_cbValue->itemText(nItem))
        return -1;
    return nItem;
}

void CEventSettingDlg::ResetValueBox() {
    const QSignalBlocker blocker(m_cbValue);
    m_cbValue->clear();
    m_cbValue->setCurrentIndex(-1);
    m_cbValue->clearEditText();
}

void CEventSettingDlg::FillIndexList() {
    // Items are appended, so the caller has to clear the list first.
    const QSignalBlocker blocker(m_lbIndex);
    m_lbIndex->addItems(NumberListItems(static_cast<std::uint8_t>(m_nEventType)));
    ShowSelectedIndex();
}

void CEventSettingDlg::ShowSelectedIndex() {
    // A refilled list keeps the old list's scroll position, which may hide its first entries.
    const QList<QListWidgetItem*> selected = m_lbIndex->selectedItems();
    if (selected.isEmpty())
        m_lbIndex->scrollToTop();
    else
        m_lbIndex->scrollToItem(selected.front(), QAbstractItemView::PositionAtCenter);
}

// Offers the values that suit the selected number and looks up its description. Items are
// appended, so the box must have been emptied; the description only reaches its field with the
// next UpdateData(false).
void CEventSettingDlg::FillValueList() {
    const int nIndex = SelectedIndex();
    QStringList items;
    switch (m_nEventType) {
    case TYPE_KERNEL:
        // A program's row is its number: the item shows a name, but OnOK stores the row.
        if (nIndex == KERNEL_PROGRAM) {
            items = ProgramListItems();
        } else if (nIndex == KERNEL_OCTAVE) {
            for (int n = 0; n <= 6; ++n)
                items.append(QString::number(n));
        } else if (!IsTypedKernelValue(nIndex)) {
            // Padded to three places to keep the column straight; row n holds n, which OnOK relies
            // on. This range is also offered when no Kernel number is selected.
            for (int n = 0; n <= 127; ++n)
                items.append(QStringLiteral("%1").arg(n, 3));
        }
        break;
    case TYPE_CONTROL:
        for (int n = 0; n <= 127; ++n)
            items.append(QStringLiteral("%1").arg(n, 3));
        break;
    default:
        break;
    }
    {
        // Adding to an empty box would select its first item: the value stays unchosen.
        const QSignalBlocker blocker(m_cbValue);
        // The text is saved and put back around the filling, because adding and deselecting items
        // can change it.
        const QString text = m_cbValue->currentText();
        m_cbValue->addItems(items);
        m_cbValue->setCurrentIndex(-1);
        m_cbValue->setEditText(text);
    }
    m_strDescription = nIndex >= 0 && m_nEventType != TYPE_NULL
                           ? EventDescription(static_cast<std::uint8_t>(m_nEventType), nIndex)
                           : QString();
}

void CEventSettingDlg::OnInitDialog() {
    m_bInitializing = true;
    m_bIndexTouched = false;
    m_bValueTouched = false;
    // Kept before any handler can run, so OnOK can return them unchanged and compare new
    // characters with the old value.
    m_nInitialIndex = m_nEventIndex;
    m_strInitialValue = m_strEventValue;
    {
        const QSignalBlocker listBlocker(m_lbIndex);
        m_lbIndex->clear();
    }
    ResetValueBox();
    UpdateData(false);

    FillIndexList();
    {
        const QSignalBlocker blocker(m_lbIndex);
        // A number beyond the list selects nothing; m_bIndexWithoutItem then records that, and
        // OnOK gives the number back if the user touches neither kind nor number.
        if (m_nEventIndex >= 0 && m_nEventIndex < m_lbIndex->count())
            m_lbIndex->setCurrentRow(m_nEventIndex);
        // FillIndexList scrolled before a row was selected, so the position is set again.
        ShowSelectedIndex();
    }
    m_bIndexWithoutItem = SelectedIndex() < 0;
    // Has to run before the value is shown: a Program value is displayed by selecting one of these
    // items.
    FillValueList();

    m_bValueWithoutItem = false;
    {
        const QSignalBlocker blocker(m_cbValue);
        if (m_nEventType == TYPE_KERNEL && m_nEventIndex == KERNEL_PROGRAM) {
            const std::int32_t nProgram = ReadNumber(m_strEventValue);
            // Program "5" selects row 5. A value with no row leaves the box blank, and the flag
            // lets an untouched OK keep the original text.
            if (nProgram >= 0 && nProgram < m_cbValue->count()) {
                m_cbValue->setCurrentIndex(nProgram);
            } else {
                m_cbValue->setCurrentIndex(-1);
                m_cbValue->clearEditText();
                m_bValueWithoutItem = true;
            }
        } else {
            // With no item selected, OnOK takes the text as it stands instead of a row number.
            m_cbValue->setCurrentIndex(-1);
            m_cbValue->setEditText(m_strEventValue);
        }
    }
    UpdateData(false);
    m_bInitializing = false;
}

void CEventSettingDlg::OnSelchangeType() {
    UpdateData(true);
    // Both flags are set so that OnOK does not carry the old kind's number or value over to the
    // new one. The new list starts without a selection, and an OK before a number is chosen stores
    // -1.
    m_bIndexTouched = true;
    m_bValueTouched = true;
    {
        const QSignalBlocker blocker(m_lbIndex);
        m_lbIndex->clear();
    }
    ResetValueBox();
    FillIndexList();
}

void CEventSettingDlg::OnSelchangeIndex() {
    UpdateData(true);
    m_bIndexTouched = true;
    m_bValueTouched = true;
    // Emptied before refilling, so neither the items nor the text of the previous number remain.
    ResetValueBox();
    FillValueList();
    UpdateData(false);
}

void CEventSettingDlg::OnOK() {
    QString strValue;
    const int nItem = SelectedValueItem();
    if (nItem >= 0)
        strValue = QString::number(nItem);
    else if (m_bValueWithoutItem && !m_bValueTouched)
        strValue = m_strInitialValue; // a Program value the list has no item for
    else
        strValue = WithoutLineBreaks(m_cbValue->currentText());

    std::int32_t nIndex = SelectedIndex();
    if (nIndex < 0 && m_bIndexWithoutItem && !m_bIndexTouched)
        nIndex = m_nInitialIndex; // a number the list has no item for

    const int nType = m_cbType->currentIndex();
    // An event without a number is written "[%-1]", which no vocabulary names. An edited
    // event keeps the number it came with while the user leaves the number list alone.
    if (nType != TYPE_NULL && nIndex < 0 && m_bIndexTouched) {
        AfxMessageBox(IDP_EVENT_NO_NUMBER, MB_OK | MB_ICONEXCLAMATION);
        m_lbIndex->setFocus();
        return;
    }
    if (nType != TYPE_NULL && !IsStorableEventValue(strValue)) {
        AfxMessageBox(IDP_EVENT_VALUE_BRACKET, MB_OK | MB_ICONEXCLAMATION);
        m_cbValue->setFocus();
        m_cbValue->lineEdit()->selectAll();
        return;
    }
    if (const std::optional<char32_t> ch = NewUnencodableChar(strValue, m_strInitialValue);
        ch && nType != TYPE_NULL) {
        ShowUnencodableMessage(QStringLiteral("イベントの値"), *ch);
        m_cbValue->setFocus();
        m_cbValue->lineEdit()->selectAll();
        return;
    }
    m_strEventValue = strValue;
    m_nEventIndex = nIndex;
    UpdateData(true);
    accept();
}
