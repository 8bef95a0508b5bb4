// The recovery folder: copies of modified songs that outlive a crash of the editor.
//
// Each editor holds a lock file of its own in the folder for its whole life (QLockFile: the
// process id, its program's name, the host and the boot; a lock whose process is gone is
// stale). A copy belongs to the editor whose lock names it: while that editor runs, no other
// lists, restores or removes it. A starting editor takes over the locks of editors that are
// gone and offers their copies; what the user neither restores nor discards stays for the
// next start once the lock is let go.
//
// The folder is private to the user (mode 0700, the user's own, not a link): a folder that is
// not is neither written nor read. What is read from it is treated as outside input: names
// that are not ours are passed over, records are small and checked field by field, and a copy
// counts as whole only when its size and checksum match its record and it begins as a song
// file does.
//
// Files: "<owner>.lock", one per editor; "<owner>-<id>.rec", the record of song <id> (JSON:
// path, title, process, time of the copy, the copy's name, size and SHA-1);
// "<owner>-<id>-<n>.zel", its copies in the song format. A new copy is written whole (QSaveFile)
// before the record names it, and the copy it replaces goes after: a crash at any moment
// leaves a record naming a whole copy.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

struct RecoveryRecord {
    QString m_strPathName; // the song's file (absolute); empty for a song never saved
    QString m_strTitle;
    qint64 m_nProcessId = 0;
    QDateTime m_timeCopied; // UTC
    QString m_strCopyName;  // the current copy's file name in the folder
    qint64 m_nCopySize = 0;
    QByteArray m_copyHash;  // SHA-1 of the copy, in hex
    QString m_strFileStamp; // what the editor knew of the song's file (CDocument::DiskFileStamp)
};

namespace RecoveryRecordFormat {
inline constexpr qsizetype kMaxBytes = 64 * 1024;
inline constexpr qsizetype kMaxTitle = 1024;
QByteArray Encode(const RecoveryRecord& record);
// The record of song nId of owner strOwner; nothing when the bytes are not one (too long, not
// JSON, a field missing or of the wrong kind, a relative path, a copy name of someone else).
std::optional<RecoveryRecord> Decode(QByteArrayView bytes, QStringView strOwner, int nId);
} // namespace RecoveryRecordFormat

// A song left by an editor that is gone, as the start offers it.
struct RecoveredSong {
    QString m_strOwner;
    int m_nId = 0;
    QString m_strPathName; // empty for a song never saved (or when the record is lost)
    QString m_strTitle;
    QDateTime m_timeCopied;
    QString m_strFileStamp;
    QString m_strCopyPath;   // the copy to open; empty when none is left
    bool m_bDamaged = false; // the copy is cut short, is no song, or its record is lost
};

// The folder's checks: a folder of this user that nobody else may enter. With bCreate a
// missing folder is made (0700); one of the user's with wider rights is narrowed. False with
// pError set when the folder is missing (without bCreate), cannot be made, is a link or
// belongs to someone else.
bool PrepareRecoveryFolder(const QString& strPath, bool bCreate, QString* pError);

// The folder of this editor's copies; used on one thread at a time (the recovery worker).
class CRecoveryFolder {
public:
    // The user's folder: the application's local data folder and "recovery".
    static QString DefaultPath();

    explicit CRecoveryFolder(QString strPath);
    ~CRecoveryFolder(); // lets go of this editor's lock
    CRecoveryFolder(const CRecoveryFolder&) = delete;
    CRecoveryFolder& operator=(const CRecoveryFolder&) = delete;

    const QString& Path() const { return m_strPath; }
    // This editor's name in the folder: 16 hexadecimal digits, drawn at random.
    const QString& Owner() const { return m_strOwner; }

    // Makes and checks the folder and takes this editor's lock (once); false with pError.
    bool Open(QString* pError);
    bool IsOpen() const;

    // Writes copy nSerial of song nId, then its record (naming the copy, with its size and
    // checksum), then removes the song's older copies; a copy equal to the last one written
    // (the same bytes, path and title) is not written again. False with pError set; the
    // previous copy and record then stay as they were.
    bool WriteCopy(int nId, int nSerial, const QByteArray& bytes, RecoveryRecord record,
                   QString* pError);
    // Removes the record and every copy of song nId.
    void RemoveCopy(int nId);

private:
    QString m_strPath;
    QString m_strOwner;
    std::unique_ptr<QLockFile> m_pLock;
    std::map<int, RecoveryRecord> m_written; // the last record written of each song
};

// The songs of editors that are gone, on the user-interface thread at start-up. Claiming a
// song takes its editor's lock, so that two starting editors never offer the same songs;
// Release lets go of them, and the songs left stay for the next start.
class CRecoveryClaims {
public:
    // strOwnOwner: this editor's name, passed over.
    CRecoveryClaims(QString strPath, QString strOwnOwner);
    ~CRecoveryClaims();
    CRecoveryClaims(const CRecoveryClaims&) = delete;
    CRecoveryClaims& operator=(const CRecoveryClaims&) = delete;

    // Takes the locks of gone editors and lists their songs, oldest editor first, at most
    // nMaxSongs (the rest wait for a later start). Nothing when the folder fails its checks.
    std::vector<RecoveredSong> Claim(std::size_t nMaxSongs);
    // Removes a claimed song's record and copies (any thread while the claim is held).
    static void Discard(const QString& strPath, const RecoveredSong& song);
    void Release();

private:
    QString m_strPath;
    QString m_strOwnOwner;
    std::vector<std::unique_ptr<QLockFile>> m_locks;
};

// Reads a copy for restoring: the whole file, empty when it cannot be read.
QByteArray ReadRecoveryCopy(const QString& strCopyPath);
