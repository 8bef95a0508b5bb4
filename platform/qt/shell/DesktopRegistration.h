// Making a file type known to a freedesktop desktop for the current user: a desktop entry,
// a shared-mime-info package and icons, written under $XDG_DATA_HOME (by default
// ~/.local/share) and removed from there again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct DesktopFile {
    QString m_strRelativePath; // below the data home, e.g. "applications/app.desktop"
    QByteArray m_contents;
};

// $XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
QString UserDataHome();

// The data folders the desktop reads, the user's first: $XDG_DATA_HOME, then each absolute
// folder of $XDG_DATA_DIRS (by default /usr/local/share and /usr/share).
QStringList DesktopDataFolders();

// Whether a desktop entry in one of those folders opens files of strMimeType: an entry below
// applications/ whose MimeType lists it, or one that applications/mimeinfo.cache names for it.
// An entry that would start in a folder that does not exist (Path=) does not count: the
// desktop could not open a file with it.
bool HasDesktopEntryFor(const QString& strMimeType);

struct RegistrationResult {
    bool m_bOk = true;       // every file is in place (or was removed)
    bool m_bChanged = false; // some file was written (or removed)
};

// Writes the files that are missing or differ, leaving equal ones untouched, and refreshes
// the desktop's caches when something changed. Where the desktop does not follow these
// conventions (platform/os/SystemDesktop.h), both write nothing and report m_bOk false.
RegistrationResult RegisterDesktopFiles(const QString& strDataHome,
                                        const QList<DesktopFile>& files);
// Removes the files and refreshes the caches; m_bOk is false when one could not be removed.
RegistrationResult UnregisterDesktopFiles(const QString& strDataHome,
                                          const QList<DesktopFile>& files);

// Runs update-mime-database and update-desktop-database on the data home's folders (those
// whose files changed) when they are installed; a missing tool is no failure.
void RefreshDesktopCaches(const QString& strDataHome, bool bMime = true, bool bApplications = true);
