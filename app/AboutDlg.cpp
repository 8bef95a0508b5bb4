// The About box, laid out in dialog units of its 9-point font like the original resource.
#include "app/AboutDlg.h"

#include "platform/qt/shell/Localization.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Dialog units: a quarter of the font's average character width, an eighth of its height.
struct DialogUnits {
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics fm(font);
        const QString sample =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        cx = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
        cy = fm.height();
    }
    QRect Map(int x, int y, int w, int h) const {
        return QRect(x * cx / 4, y * cy / 8, w * cx / 4, h * cy / 8);
    }
    int cx;
    int cy;
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("ZelEdit"));
    setFont(MakeUiFont(QStringLiteral("MS UI Gothic"), 9));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const DialogUnits du(font());
    setFixedSize(du.Map(0, 0, 235, 55).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/shell/zeledit-32.png")).pixmap(32, 32));
    icon->setGeometry(QRect(du.Map(11, 17, 0, 0).topLeft(), QSize(32, 32)));

    auto* text = new QLabel(QStringLiteral("ZelEdit Version 1.0.1.4"), this);
    text->setObjectName(QStringLiteral("versionText"));
    text->setGeometry(du.Map(40, 10, 119, 8));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(du.Map(178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
