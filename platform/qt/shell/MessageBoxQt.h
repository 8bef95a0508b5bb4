// The message boxes of the application on screen: QMessageBox behind AfxMessageBox.
#pragma once

#include <QMessageBox>

// Installs the hook that shows every AfxMessageBox as a modal QMessageBox over the active
// window, with the icon and buttons of its type (their texts come from Qt's translations).
void InstallQtMessageBoxHook();

// The QMessageBox of a message-box type and its answers, for the hook and its tests.
QMessageBox::Icon MessageBoxIcon(unsigned nType);
QMessageBox::StandardButtons MessageBoxButtons(unsigned nType);
QMessageBox::StandardButton MessageBoxDefaultButton(unsigned nType);
int MessageBoxAnswer(QMessageBox::StandardButton button);
