// The dialogs' run hook.
#include "platform/qt/shell/DialogRun.h"

#include <QDialog>
#include <QPointer>
#include <utility>

namespace {

// Keeps one process-wide hook, empty at first, which RunModal asks before it falls back to the
// dialog's own exec().
DialogRunHook& Hook() {
    static DialogRunHook hook;
    return hook;
}

} // namespace

DialogRunHook SetDialogRunHook(DialogRunHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

int RunModal(QDialog& dlg) {
    if (Hook())
        return Hook()(dlg);
    // The window the dialog belongs to is made active again as it closes, not when the window
    // system gets round to it: until then its shortcuts do not match, and a Ctrl+Z pressed
    // right after OK would reach the song view as a plain character instead of undoing.
    const QPointer<QWidget> pOwner = dlg.parentWidget() ? dlg.parentWidget()->window() : nullptr;
    const int nResult = dlg.exec();
    if (pOwner && pOwner->isVisible() && !pOwner->isActiveWindow())
        pOwner->activateWindow();
    return nResult;
}
