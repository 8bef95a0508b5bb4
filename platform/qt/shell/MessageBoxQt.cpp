// QMessageBox behind the message-box hook.
#include "platform/qt/shell/MessageBoxQt.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

QMessageBox::Icon MessageBoxIcon(unsigned nType) {
    switch (nType & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons MessageBoxButtons(unsigned nType) {
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::StandardButton MessageBoxDefaultButton(unsigned nType) {
    switch (nType & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return (nType & MB_DEFMASK) == MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes;
    default:
        return QMessageBox::Ok;
    }
}

int MessageBoxAnswer(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

namespace {

// The question before overwriting a file another program changed: buttons named by what
// they do, Cancel the default one (Enter and Escape write nothing).
int OverwriteBox(const QString& strText, const QString& strCaption, unsigned nType) {
    QMessageBox box(MessageBoxIcon(nType), strCaption, strText, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* overwrite =
        box.addButton(LoadString(IDS_BUTTON_OVERWRITE), QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(LoadString(IDS_BUTTON_SAVE_AS), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(LoadString(IDS_BUTTON_CANCEL), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    cancel->setFocus();
    box.exec();
    if (box.clickedButton() == overwrite)
        return IDYES;
    if (box.clickedButton() == saveAs)
        return IDNO;
    return IDCANCEL;
}

} // namespace

void InstallQtMessageBoxHook() {
    SetMessageBoxHook([](const QString& strText, const QString& strCaption, unsigned nType) {
        // On a platform without a screen nobody could answer: the text goes to stderr and
        // the box gives its default answer.
        const QString platform = QGuiApplication::platformName();
        if (platform == u"offscreen" || platform == u"minimal") {
            const QString& informative = MessageBoxInformativeText();
            std::fprintf(stderr, "%s: %s%s%s\n", strCaption.toUtf8().constData(),
                         strText.toUtf8().constData(), informative.isEmpty() ? "" : "\n",
                         informative.toUtf8().constData());
            switch (nType & MB_TYPEMASK) {
            case MB_OK:
                return IDOK;
            case MB_YESNO:
                return IDNO;
            default:
                return IDCANCEL;
            }
        }
        if ((nType & MB_TYPEMASK) == MB_OVERWRITESAVEASCANCEL)
            return OverwriteBox(strText, strCaption, nType);
        QMessageBox box(MessageBoxIcon(nType), strCaption, strText, MessageBoxButtons(nType),
                        QApplication::activeWindow());
        box.setInformativeText(MessageBoxInformativeText());
        box.setDefaultButton(MessageBoxDefaultButton(nType));
        // Enter answers with the default button: it takes the focus too, or the first button,
        // holding the focus, would take Enter for itself.
        box.defaultButton()->setFocus();
        // Closing the box with Escape or its title bar button answers Cancel where there
        // is one; an OK box answers OK.
        const int result = box.exec();
        const auto button = static_cast<QMessageBox::StandardButton>(result);
        if (box.clickedButton() == nullptr)
            return (nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
        return MessageBoxAnswer(button);
    });
}
