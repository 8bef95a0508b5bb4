// The song file type on a freedesktop desktop: the desktop entry, the shared-mime-info type
// "application/x-zelnote" for "*.zel" and the icons, as files below a data folder.
#pragma once

#include "platform/qt/shell/DesktopRegistration.h"

#include <QList>
#include <QString>

inline constexpr char kZelMimeType[] = "application/x-zelnote";

// The sizes in pixels of the application's and the song files' icons (":/shell/zeledit-N.png",
// ":/shell/zeledit-doc-N.png"); each has an SVG as well.
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};
inline constexpr int kDocIconSizes[] = {16, 32, 48, 64, 128, 256};

// The folder the desktop entry starts the editor in, so that new songs find default.zel:
// the installed data folder, or the one next to the program, or else the current folder
// when it holds default.zel.
QString TemplateFolder(const QString& strExePath);

// A program path as one argument of a desktop entry's Exec key (quoted where needed).
QString DesktopExecArgument(const QString& strPath);

// The desktop entry for the program at strExePath, started in strWorkDir (no Path= when that
// folder does not exist).
QByteArray DesktopEntry(const QString& strExePath, const QString& strWorkDir);

// Every file of the registration, paths relative to the data home. The desktop entry has the
// name of the installed one (ZEL_APP_ID), so that the user's copy takes its place in menus.
QList<DesktopFile> ZelEditDesktopFiles(const QString& strExePath, const QString& strWorkDir);
