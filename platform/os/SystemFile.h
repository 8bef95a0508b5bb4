// A song file on disk: what it is now (to notice another program's change), and writing a new
// content into it so that it stays the same file (owner, group, mode, extended attributes,
// hard links and symbolic links survive).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// What a file was at one moment; equal states mean the file was not touched in between.
struct FileState {
    bool bExists = false;
    qint64 nSize = 0;
    qint64 nModifiedNs = 0; // modification time, nanoseconds since the epoch
    quint64 nInode = 0;     // 0 where the system does not tell
    quint64 nDevice = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
};

// The state of the file strPath names (a symbolic link is followed).
FileState StatFile(const QString& strPath);

// Writes bytes as the whole new content of strPath, which keeps being the same file: a new
// file beside it replaces it by rename only when the new one keeps its owner, group, mode and
// extended attributes and it has no other hard link; otherwise it is written in place, after a
// backup copy beside it that goes once the write succeeded. A symbolic link is followed (it
// keeps pointing where it did); a file that is not a regular one (a device) is written in
// place. A read-only file is refused, as is a folder. Leftovers of an earlier write that died
// before its rename are removed first. Returns 0, or the system's error number (errno): on
// failure the old content is there as it was.
int WriteFileKeepingIdentity(const QString& strPath, QByteArrayView bytes);

// The system's text for an error number.
QString SystemErrorText(int nError);

// True where WriteFileKeepingIdentity keeps owners, hard links and extended attributes; false
// with the portable fallback (a new file by rename, with the mode copied).
bool HasFileIdentityWrites();

// The name pattern of the new files written beside the song before their rename: the file's
// own name, a dot and six letters and digits mixing lower case, upper case and digits.
bool IsTemporarySaveName(const QString& strFileName, const QString& strOf);
