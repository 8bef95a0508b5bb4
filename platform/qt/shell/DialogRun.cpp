// The dialogs' run hook.
#include "platform/qt/shell/DialogRun.h"

#include <QDialog>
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
    return dlg.exec();
}
