// The Open and Save As dialogs on Qt's file dialog.
#include "platform/qt/shell/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

// Sets up and runs the file dialogs. The callable from FileDialogPrompt builds a new dialog on
// each call, has PrepareFileDialog configure it and then blocks in exec() until the user decides.
// The proposed name matters only when saving; for Open it is ignored.
void PrepareFileDialog(QFileDialog& dialog, const CDocManager& manager, const QString& strFileName,
                       bool bOpen) {
    // Qt's own dialog speaks the application's language through Qt's translations.
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(manager.FileDialogFilters());
    if (bOpen) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QString ext = manager.GetTemplate().GetDocString(CMultiDocTemplate::filterExt);
        // An extension ".abc" becomes "abc", the suffix added to a typed name that has none.
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        if (!strFileName.isEmpty()) {
            const QFileInfo info(strFileName);
            // "/a/b.txt" opens folder /a with b.txt proposed; a bare name leaves the dialog's
            // folder alone.
            if (info.isAbsolute())
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
}

// The callable keeps a reference to the manager, which must outlive it.
CDocManager::FileNamePrompt FileDialogPrompt(const CDocManager& manager) {
    return [&manager](QString& strFileName, bool bOpen) {
        QFileDialog dialog(QApplication::activeWindow());
        PrepareFileDialog(dialog, manager, strFileName, bOpen);
        // Cancelling leaves strFileName unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        strFileName = dialog.selectedFiles().constFirst();
        return true;
    };
}
