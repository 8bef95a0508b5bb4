// The run hook of modal dialogs, beside the message-box hook: a dialog runs through RunModal,
// which calls exec() unless a tool (zeltool edit) or a test has installed a hook that
// answers the dialog itself.
#pragma once

#include <functional>

class QDialog;

// Runs a dialog that is set up already; QDialog::Accepted or QDialog::Rejected.
using DialogRunHook = std::function<int(QDialog& dlg)>;

// Installs a hook (an empty one restores exec()) and returns the one it replaces.
DialogRunHook SetDialogRunHook(DialogRunHook hook);

// Runs dlg modally through the hook, or with exec() when none is installed.
int RunModal(QDialog& dlg);
