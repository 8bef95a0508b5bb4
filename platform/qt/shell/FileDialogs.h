// The document manager's Open and Save As dialogs on Qt's file dialog.
#pragma once

#include "platform/DocManager.h"

#include <QString>

class QFileDialog;

// Sets up Qt's dialog for Open or Save As (strFileName: the proposed name) with the
// manager's filters and extension.
void PrepareFileDialog(QFileDialog& dialog, const CDocManager& manager, const QString& strFileName,
                       bool bOpen);
// The manager's file name prompt as the user sees it: Qt's dialog over the active window.
CDocManager::FileNamePrompt FileDialogPrompt(const CDocManager& manager);
