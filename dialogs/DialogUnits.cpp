// Dialog units from a font's metrics, and the dialogs' fonts.
#include "dialogs/DialogUnits.h"

#include "platform/qt/shell/Localization.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

// Turns a font's metrics into pixel geometry for dialog layouts. SetUpDialog runs first, since it
// sets the font and returns the units measured from it. Fields are placed before their labels,
// which centre on them, and MakeRoomForLabels comes last because it shifts what is already placed.
CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    // The average width of the Latin letters, rounded, as the original platform takes it.
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // 52 letters over 26 give twice the average, so adding 1 and halving rounds it: 338 pixels
    // give 13, then 7.
    m_nBaseX = std::max(1, (fm.horizontalAdvance(sample) / 26 + 1) / 2);
    m_nBaseY = std::max(1, fm.height());
}

namespace {

int MulDiv(int n, int nNumerator, int nDenominator) {
    return (n * nNumerator + nDenominator / 2) / nDenominator;
}

} // namespace

QRect CDialogUnits::Map(int x, int y, int cx, int cy) const {
    const int left = MulDiv(x, m_nBaseX, 4);
    const int top = MulDiv(y, m_nBaseY, 8);
    // Edges are converted, not widths, so neighbours share an edge without gap or overlap. With a
    // base of 7, x 1 and width 1 span pixels 2 to 4, and the next unit starts at 4.
    const int right = MulDiv(x + cx, m_nBaseX, 4);
    const int bottom = MulDiv(y + cy, m_nBaseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

void CDialogUnits::PlaceField(QWidget* pField, const QRect& rc) const {
    const int height = std::max(rc.height(), pField->sizeHint().height());
    // Negative for a taller control, which moves it up: 20 pixels on a 14-pixel row start 3 above
    // it.
    const int top = rc.top() + (rc.height() - height) / 2;
    pField->setGeometry(rc.left(), top, rc.width(), height);
}

void CDialogUnits::PlaceFieldInRow(QWidget* pField, const QRect& rc) const {
    pField->setGeometry(rc);
    pField->setFixedHeight(rc.height());
}

void CDialogUnits::PlaceLabel(QLabel* pLabel, const QRect& rc, const QWidget* pField) const {
    const QRect field = pField->geometry();
    const int height = pLabel->sizeHint().height();
    pLabel->setGeometry(rc.left(), field.center().y() - (height - 1) / 2, rc.width(), height);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CDialogUnits::MakeRoomForLabels(
    QWidget* pDialog, const std::vector<std::pair<QLabel*, QWidget*>>& labels) const {
    const int gap = Map(0, 0, 2, 0).width();
    int leftField = pDialog->width();
    for (const auto& [pLabel, pField] : labels)
        leftField = std::min(leftField, pField->x());
    int extra = 0;
    for (const auto& [pLabel, pField] : labels) {
        // Labels further right belong to other columns and don't count. A label at 10 needing 80
        // pixels plus a gap of 4, with its field at 70, asks for 24 more.
        if (pLabel->x() < leftField)
            extra = std::max(extra, pLabel->x() + pLabel->sizeHint().width() + gap - pField->x());
    }
    if (extra <= 0)
        return;
    for (QWidget* pChild : pDialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // One shift for everything keeps the spacing between the moved controls.
        if (pChild->x() >= leftField)
            pChild->move(pChild->x() + extra, pChild->y());
        else if (qobject_cast<QLabel*>(pChild))
            pChild->resize(pChild->width() + extra, pChild->height());
    }
    pDialog->setFixedSize(pDialog->width() + extra, pDialog->height());
}

QFont DialogFont() {
    return MakeUiFont(QStringLiteral("MS Shell Dlg"), 8);
}

QFont FixedListFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's own fixed family is read before the list replaces it, and stays as the last
    // choice.
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ ゴシック"),
                      QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(DialogFont().pointSize());
    return font;
}

CDialogUnits SetUpDialog(QDialog& dlg, const QString& strCaption, int cx, int cy, QPushButton* pOk,
                         QPushButton* pCancel) {
    dlg.setWindowTitle(strCaption);
    dlg.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dlg.setFont(DialogFont());
    // Measured after setFont, so the units match the font the dialog uses.
    const CDialogUnits du(dlg.font());
    dlg.setFixedSize(du.MapSize(cx, cy));

    pOk->setObjectName(QStringLiteral("ok"));
    pOk->setDefault(true);
    pOk->setAutoDefault(true);
    pCancel->setObjectName(QStringLiteral("cancel"));
    // Otherwise Cancel would become the default button on taking focus, and Enter would press it.
    pCancel->setAutoDefault(false);
    // Buttons are tab stops as on the original platform, whatever the style says.
    pOk->setFocusPolicy(Qt::StrongFocus);
    pCancel->setFocusPolicy(Qt::StrongFocus);
    return du;
}
