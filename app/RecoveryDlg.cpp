// The dialog that offers songs back after a crash: the list, its check boxes and the three
// answers; discarding asks once more, since a discarded copy is gone for good.
#include "app/RecoveryDlg.h"

#include "dialogs/DialogUnits.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A text shown on one line: control characters (a file name may hold a line break) as spaces.
QString OneLine(QString text) {
    // The loop changes the function's own copy of the text. Each control character becomes one
    // space, so the length stays the same: a carriage return and line feed give two spaces.
    for (QChar& ch : text)
        if (ch.category() == QChar::Other_Control)
            ch = u' ';
    return text;
}

} // namespace

// The four texts stand in the order of the list's column headers; a change of order here must be
// made there too, and in the constructor's column numbers.
QStringList CRecoveryDlg::RowTexts(const RecoveredSong& song) {
    const QString title =
        song.m_strTitle.isEmpty() ? QStringLiteral("（不明）") : OneLine(song.m_strTitle);
    const QString path = song.m_strPathName.isEmpty() ? QStringLiteral("（保存されていない曲）")
                                                      : OneLine(song.m_strPathName);
    // A copy without a valid time leaves its cell empty; otherwise the time is shown in the user's
    // own time zone.
    const QString time =
        song.m_timeCopied.isValid()
            ? song.m_timeCopied.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
            : QString();
    return {title, path, time, song.m_bDamaged ? QStringLiteral("破損") : QString()};
}

CRecoveryDlg::CRecoveryDlg(const std::vector<RecoveredSong>& songs, QWidget* pParent)
    : QDialog(pParent), m_pList(new QTreeWidget(this)),
      m_pRestore(new QPushButton(QStringLiteral("復元(&R)"), this)),
      m_pDiscard(new QPushButton(QStringLiteral("破棄(&D)"), this)),
      m_pLater(new QPushButton(QStringLiteral("後で(&L)"), this)) {
    setWindowTitle(QStringLiteral("曲の復元"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The font must be set before the dialog units are made from it, or the list's minimum size
    // would be computed from another font.
    setFont(DialogFont());
    const CDialogUnits du(font());

    auto* intro = new QLabel(
        QStringLiteral(
            "前回、保存されないまま終わった曲のコピーがあります。\n"
            "復元する曲を選んでください。選ばなかった曲のコピーは次の起動まで残ります。"),
        this);
    m_pList->setObjectName(QStringLiteral("songs"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels({QStringLiteral("曲"), QStringLiteral("ファイル"),
                              QStringLiteral("コピーの時刻"), QStringLiteral("状態")});
    // Rows are added in the order of songs and never sorted, so row i stands for songs[i]. The
    // flags from Chosen() depend on this.
    for (const RecoveredSong& song : songs) {
        auto* item = new QTreeWidgetItem(m_pList, RowTexts(song));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every song starts checked, so pressing Enter at once restores them all.
        item->setCheckState(0, Qt::Checked);
        // The path column takes whatever width is left and may cut a long path short; the tool tip
        // shows it whole.
        item->setToolTip(1, item->text(1));
    }
    m_pList->header()->setStretchLastSection(false);
    m_pList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column : {0, 2, 3})
        m_pList->resizeColumnToContents(column);
    m_pList->setMinimumSize(du.MapSize(300, 80));

    m_pRestore->setObjectName(QStringLiteral("restore"));
    m_pDiscard->setObjectName(QStringLiteral("discard"));
    m_pLater->setObjectName(QStringLiteral("later"));
    m_pRestore->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pRestore, QDialogButtonBox::AcceptRole);
    // The button box does not close the dialog for this role, which lets OnDiscard ask first and
    // keep the dialog open on a no.
    buttons->addButton(m_pDiscard, QDialogButtonBox::DestructiveRole);
    buttons->addButton(m_pLater, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);

    // The action is stored before accept() because DoModal reads it as soon as exec() returns.
    connect(m_pRestore, &QPushButton::clicked, this, [this]() {
        m_action = RecoveryChoice::Restore;
        accept();
    });
    connect(m_pDiscard, &QPushButton::clicked, this, &CRecoveryDlg::OnDiscard);
    connect(m_pLater, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the rows are filled, so that setting their check marks does not call
    // the slot for each one. The direct call that follows sets the buttons' first state, disabled
    // when the list is empty.
    connect(m_pList, &QTreeWidget::itemChanged, this, &CRecoveryDlg::OnChecksChanged);
    OnChecksChanged();
    m_pList->setFocus();
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
}

// One flag per row from top to bottom: three songs with the middle one unchecked give true, false,
// true.
std::vector<bool> CRecoveryDlg::Chosen() const {
    std::vector<bool> chosen;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        chosen.push_back(m_pList->topLevelItem(i)->checkState(0) == Qt::Checked);
    return chosen;
}

// With nothing checked, restoring and discarding have nothing to act on and are disabled; the
// button for later stays usable.
void CRecoveryDlg::OnChecksChanged() {
    const std::vector<bool> chosen = Chosen();
    const bool bAny = std::find(chosen.begin(), chosen.end(), true) != chosen.end();
    m_pRestore->setEnabled(bAny);
    m_pDiscard->setEnabled(bAny);
}

// The question names the number of checked songs, so two checked out of three shows 2. An answer
// other than yes returns with the dialog still open and the checks as they were.
void CRecoveryDlg::OnDiscard() {
    const std::vector<bool> chosen = Chosen();
    const auto nChosen = std::count(chosen.begin(), chosen.end(), true);
    if (AfxMessageBox(
            QStringLiteral("選んだ %1 曲のコピーを削除します。削除したコピーは元に戻せません。"
                           "よろしいですか?")
                .arg(nChosen),
            MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_action = RecoveryChoice::Discard;
    accept();
}

// The action is reset first, so an earlier run leaves no trace in this one. The checks are read
// even when the dialog was rejected, so the flags may be true beside Keep; a caller must look at
// the action first.
RecoveryChoice CRecoveryDlg::DoModal() {
    m_action = RecoveryChoice::Keep;
    const bool bAccepted = exec() == QDialog::Accepted;
    RecoveryChoice choice;
    choice.m_chosen = Chosen();
    choice.m_action = bAccepted ? m_action : RecoveryChoice::Keep;
    return choice;
}
