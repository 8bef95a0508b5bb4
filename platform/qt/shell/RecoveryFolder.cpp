// The recovery folder's files: its checks, this editor's lock, writing and removing copies
// with their records, and claiming the songs of editors that are gone.
#include "platform/qt/shell/RecoveryFolder.h"

#include "platform/os/SystemUser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Keeps recovery copies of songs in a private folder that several editors may share, and hands the
// songs of editors that are gone to a later one. CRecoveryFolder marks its files with a random
// owner name and holds that owner's lock; WriteCopy stores a copy and then the record describing
// it. CRecoveryClaims tries the locks of the other owners, gathers the songs of those it gets and
// compares the copies with their records. It holds these locks until Release, so that two editors
// do not claim the same songs.
const QString kFormat = QStringLiteral("ZelEdit recovery 1");
const QByteArray kSongMagic = QByteArrayLiteral("TZEL;");
constexpr qint64 kMaxNumber = qint64(1) << 53; // what a JSON number holds exactly

const QRegularExpression& LockName() {
    static const QRegularExpression re(QStringLiteral("^([0-9a-f]{16})\\.lock$"));
    return re;
}
// The id has nine digits at most, so toInt cannot overflow: 999999999 is below 2147483647.
const QRegularExpression& RecordName() {
    static const QRegularExpression re(QStringLiteral("^([0-9a-f]{16})-([0-9]{1,9})\\.rec$"));
    return re;
}
// Owner, song id and serial number: "0123456789abcdef-3-12.zel" is copy 12 of song 3.
const QRegularExpression& CopyName() {
    static const QRegularExpression re(
        QStringLiteral("^([0-9a-f]{16})-([0-9]{1,9})-([0-9]{1,9})\\.zel$"));
    return re;
}

QString RecordFile(const QString& strOwner, int nId) {
    return QStringLiteral("%1-%2.rec").arg(strOwner).arg(nId);
}
QString CopyFile(const QString& strOwner, int nId, int nSerial) {
    return QStringLiteral("%1-%2-%3.zel").arg(strOwner).arg(nId).arg(nSerial);
}

QString SystemError(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

void SetError(QString* pError, const QString& strText) {
    if (pError)
        *pError = strText;
}

// A regular file, not a link: what else stands in the folder is not ours to read.
bool IsPlainFile(const QString& strPath) {
    const QFileInfo info(strPath);
    return !info.isSymLink() && info.isFile();
}

// The copies of one song in the folder, by serial number.
std::map<int, QString> CopiesOf(const QDir& dir, const QString& strOwner, int nId) {
    std::map<int, QString> copies;
    // The closing dash keeps song 1 from taking in the copies of song 12. The wildcard is only a
    // first sieve; the pattern below decides.
    const QString prefix = QStringLiteral("%1-%2-").arg(strOwner).arg(nId);
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch m = CopyName().match(name);
        if (m.hasMatch() && m.captured(1) == strOwner && m.captured(2).toInt() == nId)
            copies.emplace(m.captured(3).toInt(), name);
    }
    // Ordered by number and not by name, so the last entry is the newest copy: 10 comes after 9.
    // Links may be among the names, so callers that read a copy test it with IsPlainFile first.
    return copies;
}

// Removes the record and whatever copies the song has. If this is cut short after the record is
// gone, the copies left are still found by Claim, as a song without a record.
void RemoveSong(const QString& strPath, const QString& strOwner, int nId) {
    const QDir dir(strPath);
    QFile::remove(dir.filePath(RecordFile(strOwner, nId)));
    for (const auto& [nSerial, name] : CopiesOf(dir, strOwner, nId))
        QFile::remove(dir.filePath(name));
}

// Whether the copy is whole: the size and checksum of its record, and a song file's start.
bool CopyMatches(const QString& strPath, const RecoveryRecord& record) {
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() != record.m_nCopySize)
        return false;
    // Reading the start moves the file position; without the seek back to 0 the checksum would
    // miss these first bytes.
    if (file.read(kSongMagic.size()) != kSongMagic || !file.seek(0))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return false;
    return hash.result().toHex() == record.m_copyHash;
}

QByteArray ReadSmallFile(const QString& strPath, qsizetype nMax) {
    if (!IsPlainFile(strPath))
        return {};
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > nMax)
        return {};
    // One byte more than allowed is asked for: should the file grow after the size check, the
    // result is longer than nMax and Decode refuses it, instead of parsing a cut-off record.
    return file.read(nMax + 1);
}

QDateTime ModifiedTime(const QString& strPath) {
    return QFileInfo(strPath).lastModified().toUTC();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Records

QByteArray RecoveryRecordFormat::Encode(const RecoveryRecord& record) {
    QJsonObject object;
    object.insert(QStringLiteral("format"), kFormat);
    object.insert(QStringLiteral("path"), record.m_strPathName);
    // Cut to the length Decode accepts; a longer title would make the whole record unreadable.
    object.insert(QStringLiteral("title"), record.m_strTitle.left(kMaxTitle));
    object.insert(QStringLiteral("pid"), record.m_nProcessId);
    object.insert(QStringLiteral("copied"),
                  record.m_timeCopied.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("copy"), record.m_strCopyName);
    object.insert(QStringLiteral("size"), record.m_nCopySize);
    object.insert(QStringLiteral("sha1"), QString::fromLatin1(record.m_copyHash));
    if (!record.m_strFileStamp.isEmpty())
        object.insert(QStringLiteral("file"), record.m_strFileStamp);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Takes a record whole or not at all: a field that is missing, of the wrong type or out of range
// gives nullopt. Only "file" may be absent or malformed. strOwner and nId come from the record's
// file name, and the copy named inside must agree with them.
std::optional<RecoveryRecord> RecoveryRecordFormat::Decode(QByteArrayView bytes,
                                                           QStringView strOwner, int nId) {
    if (bytes.size() > kMaxBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // An absent key yields an undefined value, which is not a string, so missing and mistyped
    // fields end alike.
    const auto text = [&object](const char* key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    };
    const auto number = [&object](const char* key) -> std::optional<qint64> {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (!value.isDouble())
            return std::nullopt;
        const double d = value.toDouble();
        // Written as a negated range so that NaN fails too, and tested before the cast, which is
        // undefined for values qint64 cannot hold. The second test refuses fractions: 1.5 casts to
        // 1, which differs.
        if (!(d >= 0 && d <= static_cast<double>(kMaxNumber)) ||
            d != static_cast<double>(static_cast<qint64>(d)))
            return std::nullopt;
        return static_cast<qint64>(d);
    };
    const std::optional<QString> format = text("format");
    const std::optional<QString> path = text("path");
    const std::optional<QString> title = text("title");
    const std::optional<QString> copied = text("copied");
    const std::optional<QString> copy = text("copy");
    const std::optional<QString> sha1 = text("sha1");
    const std::optional<qint64> pid = number("pid");
    const std::optional<qint64> size = number("size");
    if (!format || *format != kFormat || !path || !title || !copied || !copy || !sha1 || !pid ||
        !size)
        return std::nullopt;
    // An empty path is accepted; any other must be absolute and free of NUL characters.
    if (!path->isEmpty() && (!QDir::isAbsolutePath(*path) || path->contains(QChar(0))))
        return std::nullopt;
    if (title->size() > kMaxTitle)
        return std::nullopt;
    // The pattern allows no slash, so the name cannot lead out of the folder. The owner and id
    // tests keep the record of song 3 from naming a copy of song 4.
    const QRegularExpressionMatch m = CopyName().match(*copy);
    if (!m.hasMatch() || m.captured(1) != strOwner || m.captured(2).toInt() != nId)
        return std::nullopt;
    // SHA-1 gives 20 bytes, thus 40 digits, in lower case as toHex writes them; CopyMatches
    // compares the text as it is.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    if (!hex.match(*sha1).hasMatch())
        return std::nullopt;
    RecoveryRecord record;
    record.m_timeCopied = QDateTime::fromString(*copied, Qt::ISODateWithMs);
    if (!record.m_timeCopied.isValid())
        return std::nullopt;
    record.m_timeCopied = record.m_timeCopied.toUTC();
    record.m_strPathName = *path;
    record.m_strTitle = *title;
    record.m_nProcessId = *pid;
    record.m_strCopyName = *copy;
    record.m_nCopySize = *size;
    record.m_copyHash = sha1->toLatin1();
    // Records of earlier editors have no "file"; one that is not five numbers is passed over.
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{1,20}( [0-9]{1,20}){4}$"));
    if (const std::optional<QString> file = text("file"); file && stamp.match(*file).hasMatch())
        record.m_strFileStamp = *file;
    return record;
}

// ---------------------------------------------------------------------------------------
// The folder

bool PrepareRecoveryFolder(const QString& strPath, bool bCreate, QString* pError) {
    constexpr QFileDevice::Permissions kOwnerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFileInfo info(strPath);
    // exists() follows links, so a link to nothing counts as absent. The isSymLink test sends it
    // to the refusal below instead of trying to create a folder there.
    if (!info.exists() && !info.isSymLink()) {
        if (!bCreate) {
            SetError(pError, SystemError(ENOENT));
            return false;
        }
        // Only the parents are made here, with default permissions; the folder itself follows with
        // its own. If mkdir then fails because another editor has just made the folder, the checks
        // below judge that one.
        QDir().mkpath(info.absolutePath());
        // Made private at once: no moment in which others may enter it.
        if (!QDir().mkdir(strPath, kOwnerOnly) && !QFileInfo::exists(strPath)) {
            SetError(pError, SystemError(EACCES));
            return false;
        }
        // QFileInfo caches what it saw; without the refresh the new folder would still look absent
        // and isDir would fail.
        info.refresh();
    }
    if (info.isSymLink() || !info.isDir()) {
        SetError(pError, QStringLiteral("フォルダーではありません"));
        return false;
    }
    if (IsOtherUsersFile(strPath)) {
        SetError(pError, QStringLiteral("ほかのユーザーのフォルダーです"));
        return false;
    }
    // Comes after the link and owner checks, because setPermissions follows links and would change
    // the target. A folder of ours that is open to others is narrowed here rather than refused.
    if (!IsPrivateFolder(strPath) && !QFile::setPermissions(strPath, kOwnerOnly)) {
        SetError(pError, SystemError(EACCES));
        return false;
    }
    return true;
}

QString CRecoveryFolder::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

// 64 random bits as 16 hexadecimal digits, padded with zeros: 255 becomes "00000000000000ff".
// Without the padding a small number would give file names that the patterns above do not match.
CRecoveryFolder::CRecoveryFolder(QString strPath)
    : m_strPath(std::move(strPath)),
      m_strOwner(QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                          QChar(u'0'))) {}

CRecoveryFolder::~CRecoveryFolder() = default;

bool CRecoveryFolder::IsOpen() const {
    return m_pLock && m_pLock->isLocked();
}

// May be called again at no cost, as WriteCopy does before it writes. The folder must be ready
// before the lock file can be made in it, and m_pLock is set only on success, so a failed call can
// be repeated.
bool CRecoveryFolder::Open(QString* pError) {
    if (IsOpen())
        return true;
    if (!PrepareRecoveryFolder(m_strPath, true, pError))
        return false;
    auto lock =
        std::make_unique<QLockFile>(QDir(m_strPath).filePath(m_strOwner + QStringLiteral(".lock")));
    // Held for the editor's whole life: only a process that is gone makes it stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        SetError(pError, lock->error() == QLockFile::PermissionError
                             ? SystemError(EACCES)
                             : QStringLiteral("ロックファイルを作れません"));
        return false;
    }
    m_pLock = std::move(lock);
    return true;
}

// Writes the new copy, then the record naming it, and only then removes older copies. Going from
// serial 4 to 5, the record names copy 4 until copy 5 is complete, so a crash in between leaves a
// record whose copy exists. nSerial should rise with each call for a song, since the highest
// counts as the newest, and neither number may exceed nine digits.
bool CRecoveryFolder::WriteCopy(int nId, int nSerial, const QByteArray& bytes,
                                RecoveryRecord record, QString* pError) {
    if (!Open(pError))
        return false;
    const QDir dir(m_strPath);
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    // Nothing changed since the last copy (the cursor moved): that copy stays.
    if (const auto last = m_written.find(nId);
        last != m_written.end() && last->second.m_copyHash == hash &&
        last->second.m_strPathName == record.m_strPathName &&
        last->second.m_strTitle == record.m_strTitle &&
        IsPlainFile(dir.filePath(last->second.m_strCopyName)))
        return true;
    const QString name = CopyFile(m_strOwner, nId, nSerial);
    const QString copyPath = dir.filePath(name);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure leaves
    // an earlier record as it was.
    const auto write = [pError](QSaveFile& file, const QByteArray& data) {
        if (!file.open(QIODevice::WriteOnly)) {
            SetError(pError, file.errorString());
            return false;
        }
        // commit() would rename a file whose buffer did not all reach the disk: flush first.
        if (file.write(data) != data.size() || !file.flush()) {
            SetError(pError, file.errorString());
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            SetError(pError, file.errorString());
            return false;
        }
        return true;
    };
    QSaveFile copy(copyPath);
    if (!write(copy, bytes))
        return false;
    // These three fields describe the bytes just written, whatever the caller had put in them.
    record.m_strCopyName = name;
    record.m_nCopySize = bytes.size();
    record.m_copyHash = hash;
    QSaveFile recordFile(dir.filePath(RecordFile(m_strOwner, nId)));
    if (!write(recordFile, RecoveryRecordFormat::Encode(record))) {
        // The earlier record, if there is one, still names the earlier copy, so the new one is
        // taken back.
        QFile::remove(copyPath);
        return false;
    }
    for (const auto& [nOther, other] : CopiesOf(dir, m_strOwner, nId))
        if (nOther != nSerial)
            QFile::remove(dir.filePath(other));
    // Remembered only after both files are written: after a failure the next call does not mistake
    // this state for a saved one.
    m_written[nId] = std::move(record);
    return true;
}

void CRecoveryFolder::RemoveCopy(int nId) {
    m_written.erase(nId);
    RemoveSong(m_strPath, m_strOwner, nId);
}

// ---------------------------------------------------------------------------------------
// Claims

CRecoveryClaims::CRecoveryClaims(QString strPath, QString strOwnOwner)
    : m_strPath(std::move(strPath)), m_strOwnOwner(std::move(strOwnOwner)) {}

CRecoveryClaims::~CRecoveryClaims() {
    Release();
}

void CRecoveryClaims::Release() {
    // QLockFile removes its file when it lets go: the songs left then belong to nobody.
    m_locks.clear();
}

// Goes by owner and id, not by m_strCopyPath, so the record and copies that were not offered
// disappear as well.
void CRecoveryClaims::Discard(const QString& strPath, const RecoveredSong& song) {
    RemoveSong(strPath, song.m_strOwner, song.m_nId);
}

// Sorts the folder's files by owner, then takes the songs of each owner whose lock can be had, up
// to nMaxSongs. A folder that is missing or fails its checks gives an empty list and is not
// created.
std::vector<RecoveredSong> CRecoveryClaims::Claim(std::size_t nMaxSongs) {
    std::vector<RecoveredSong> songs;
    if (!PrepareRecoveryFolder(m_strPath, false, nullptr))
        return songs;
    const QDir dir(m_strPath);
    // owner -> song id -> whether it has a record
    std::map<QString, std::map<int, bool>> owners;
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::System | QDir::NoSymLinks, QDir::Name)) {
        // The order of the names does not matter: a record sets true over an earlier false, and
        // try_emplace for a copy leaves a true standing. A lock file alone gives its owner an
        // empty set of songs.
        if (const QRegularExpressionMatch m = RecordName().match(name); m.hasMatch())
            owners[m.captured(1)][m.captured(2).toInt()] = true;
        else if (const QRegularExpressionMatch c = CopyName().match(name); c.hasMatch())
            owners[c.captured(1)].try_emplace(c.captured(2).toInt(), false);
        else if (const QRegularExpressionMatch l = LockName().match(name); l.hasMatch())
            owners.try_emplace(l.captured(1));
    }
    for (const auto& [owner, ids] : owners) {
        // Once the list is full, the remaining owners are not locked, so their songs stay for
        // another claim.
        if (owner == m_strOwnOwner || songs.size() >= nMaxSongs)
            continue;
        auto lock = std::make_unique<QLockFile>(dir.filePath(owner + QStringLiteral(".lock")));
        lock->setStaleLockTime(0);
        // A lock its editor still holds is not stale: that editor keeps its songs.
        if (!lock->tryLock(0))
            continue;
        if (ids.empty())
            continue; // the lock of an editor that left nothing: removed as it goes
        // Songs beyond the limit stay on disk, but this owner's lock is still kept below, so they
        // too are out of other editors' reach until Release.
        for (const auto& [nId, bHasRecord] : ids) {
            if (songs.size() >= nMaxSongs)
                break;
            RecoveredSong song;
            song.m_strOwner = owner;
            song.m_nId = nId;
            const QString recordPath = dir.filePath(RecordFile(owner, nId));
            // A record that Decode refuses is treated just like a missing one.
            const std::optional<RecoveryRecord> record =
                bHasRecord
                    ? RecoveryRecordFormat::Decode(
                          ReadSmallFile(recordPath, RecoveryRecordFormat::kMaxBytes), owner, nId)
                    : std::nullopt;
            const std::map<int, QString> copies = CopiesOf(dir, owner, nId);
            const QString newest =
                copies.empty() ? QString() : dir.filePath(copies.rbegin()->second);
            if (record) {
                song.m_strPathName = record->m_strPathName;
                song.m_strTitle = record->m_strTitle;
                song.m_timeCopied = record->m_timeCopied;
                song.m_strFileStamp = record->m_strFileStamp;
                const QString named = dir.filePath(record->m_strCopyName);
                // A copy that fails the comparison is still offered, marked as damaged: if the
                // record says 100 bytes and the file has 60, the user may yet save part of the
                // song.
                if (IsPlainFile(named)) {
                    song.m_strCopyPath = named;
                    song.m_bDamaged = !CopyMatches(named, *record);
                } else {
                    // The newest copy stands in for the one the record names, and counts as
                    // damaged because the record does not describe it. With no copy left the path
                    // is empty, yet the song is still listed with its title and path.
                    song.m_strCopyPath = IsPlainFile(newest) ? newest : QString();
                    song.m_bDamaged = true;
                }
            } else {
                // The record is lost or unreadable: the newest copy, as far as it goes.
                song.m_strCopyPath = IsPlainFile(newest) ? newest : QString();
                // Without a usable record the file's own time has to serve: that of the copy, or
                // of the record file when there is no copy.
                song.m_timeCopied =
                    ModifiedTime(song.m_strCopyPath.isEmpty() ? recordPath : song.m_strCopyPath);
                song.m_bDamaged = true;
            }
            songs.push_back(std::move(song));
        }
        // Moving the lock into m_locks keeps it beyond this loop; otherwise it would be released
        // here, and another editor could claim the same songs.
        m_locks.push_back(std::move(lock));
    }
    // Oldest copy first; songs with equal times stay in order of owner and id.
    std::stable_sort(songs.begin(), songs.end(),
                     [](const RecoveredSong& a, const RecoveredSong& b) {
                         return a.m_timeCopied < b.m_timeCopied;
                     });
    return songs;
}

// Empty bytes stand for an empty path, a link, a missing file and one that cannot be opened, so
// the caller cannot tell these from an empty copy. The checksum is not compared again here;
// m_bDamaged holds what Claim found.
QByteArray ReadRecoveryCopy(const QString& strCopyPath) {
    if (strCopyPath.isEmpty() || !IsPlainFile(strCopyPath))
        return {};
    QFile file(strCopyPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
