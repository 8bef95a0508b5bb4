// Writing a file that stays the same file: POSIX calls and Linux's extended attributes where
// the build has them, otherwise Qt's save file with the permissions copied.
#include "platform/os/SystemFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#if ZEL_OS_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

constexpr int kSuffixLength = 6;

} // namespace

bool IsTemporarySaveName(const QString& strFileName, const QString& strOf) {
    if (strFileName.size() != strOf.size() + 1 + kSuffixLength ||
        !strFileName.startsWith(strOf + u'.'))
        return false;
    bool bLower = false;
    bool bUpper = false;
    bool bDigit = false;
    for (const QChar c : QStringView(strFileName).right(kSuffixLength)) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            bLower = true;
        else if (u >= u'A' && u <= u'Z')
            bUpper = true;
        else if (u >= u'0' && u <= u'9')
            bDigit = true;
        else
            return false;
    }
    return bLower && bUpper && bDigit;
}

QString SystemErrorText(int nError) {
    return QString::fromLocal8Bit(std::strerror(nError));
}

#if ZEL_OS_LINUX

namespace {

// Taken for a leftover only when nobody could still be about to rename it.
constexpr qint64 kLeftoverAgeSeconds = 60;
constexpr int kMaxLinks = 40;

// A name of the temporary pattern: each class of character once at a random place, the others
// random, so that a name of the user's ("song.zel.backup") never looks like ours.
QString TemporaryName(const QString& strOf) {
    static constexpr char kLower[] = "abcdefghijklmnopqrstuvwxyz";
    static constexpr char kUpper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr char kDigit[] = "0123456789";
    static constexpr char kAll[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator* random = QRandomGenerator::global();
    char suffix[kSuffixLength];
    for (char& c : suffix)
        c = kAll[random->bounded(static_cast<int>(sizeof(kAll) - 1))];
    const int a = random->bounded(kSuffixLength);
    const int b = (a + 1 + random->bounded(kSuffixLength - 1)) % kSuffixLength;
    int c = (b + 1) % kSuffixLength;
    while (c == a)
        c = (c + 1) % kSuffixLength;
    suffix[a] = kLower[random->bounded(26)];
    suffix[b] = kUpper[random->bounded(26)];
    suffix[c] = kDigit[random->bounded(10)];
    return strOf + u'.' + QString::fromLatin1(suffix, kSuffixLength);
}

// The file a path finally names: symbolic links followed (a relative target from the link's
// folder); the last link's target when it points nowhere.
QByteArray FollowLinks(const QByteArray& path, int* pError) {
    QByteArray current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.constData(), buffer.data(), buffer.size());
        if (n < 0) {
            *pError = errno;
            return {};
        }
        QByteArray target(buffer.data(), n);
        if (!target.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            target = (slash < 0 ? QByteArray() : current.left(slash + 1)) + target;
        }
        current = target;
    }
    *pError = ELOOP;
    return {};
}

int WriteAll(int fd, QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// Writes bytes over the open file from its start, cuts it to their length, syncs it.
int WriteOver(int fd, QByteArrayView bytes, bool bRegular) {
    if (bRegular && ::lseek(fd, 0, SEEK_SET) < 0)
        return errno;
    if (const int error = WriteAll(fd, bytes))
        return error;
    if (bRegular && (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0))
        return errno;
    return 0;
}

QByteArray ReadWhole(int fd, int* pError) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *pError = errno;
            return {};
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// Copies every extended attribute that can be listed (user.*, the POSIX ACLs) from the file
// to the open one; false when one of them could not be copied. A file system without them has
// none to lose.
bool CopyAttributes(const QByteArray& from, int toFd) {
    ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    if (size == 0)
        return true;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::listxattr(from.constData(), names.data(), names.size());
    if (size < 0)
        return false;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        const ssize_t n = ::getxattr(from.constData(), name, nullptr, 0);
        if (n < 0)
            return false;
        value.resize(static_cast<std::size_t>(n));
        const ssize_t got = ::getxattr(from.constData(), name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(toFd, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// Removes what an earlier save of this file left when it died before its rename: files of
// the temporary pattern beside it, of this user, not touched for a while, holding a song.
void RemoveLeftovers(const QByteArray& folder, const QString& strName) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!IsTemporarySaveName(name, strName))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || st.st_nlink != 1 ||
            now - st.st_mtim.tv_sec < kLeftoverAgeSeconds)
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        char magic[5] = {};
        const bool bSong =
            ::read(fd, magic, sizeof(magic)) == 5 && std::memcmp(magic, "TZEL;", 5) == 0;
        ::close(fd);
        if (bSong)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

enum class Replaced { done, failed, inPlace };

// Gives the open new file the owner, group, extended attributes and mode of the old one;
// inPlace when one of them cannot be had.
Replaced MakeLike(const QByteArray& target, int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return Replaced::inPlace;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return Replaced::inPlace;
    if (!CopyAttributes(target, fd))
        return Replaced::inPlace;
    // The mode last: a change of owner clears the set-group-id bit, and an ACL sets the group
    // bits. Without the right to keep the bit the system drops it silently: look.
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &made) != 0 ||
        (made.st_mode & 07777) != (old.st_mode & 07777))
        return Replaced::inPlace;
    return Replaced::done;
}

// A new file beside the old one, made like it, renamed over it. inPlace when the new file
// could not be made, or not be made the same as the old one (owner, group, mode, attributes).
Replaced WriteReplacing(const QByteArray& target, const QByteArray& folder, const QString& strName,
                        QByteArrayView bytes, const struct stat* pOld, int* pError) {
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + '/' + QFile::encodeName(TemporaryName(strName));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            *pError = errno;
            return Replaced::inPlace; // the folder takes no new file
        }
    }
    if (fd < 0)
        return Replaced::inPlace;
    const auto give_up = [&](Replaced how, int error) {
        ::close(fd);
        ::unlink(temp.constData());
        *pError = error;
        return how;
    };
    if (pOld == nullptr) {
        // A new file: the mode new files get here.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0)
            return give_up(Replaced::failed, errno);
    } else if (const Replaced how = MakeLike(target, fd, *pOld); how != Replaced::done) {
        return give_up(how, 0);
    }
    if (const int error = WriteAll(fd, bytes))
        return give_up(Replaced::failed, error);
    if (::fsync(fd) != 0)
        return give_up(Replaced::failed, errno);
    if (::close(fd) != 0) {
        *pError = errno;
        ::unlink(temp.constData());
        return Replaced::failed;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        *pError = errno;
        ::unlink(temp.constData());
        return Replaced::failed;
    }
    return Replaced::done;
}

// Writes over the file itself, after a backup copy beside it (where the folder takes one) that
// goes once the write succeeded; a failed write puts the old content back.
int WriteInPlace(const QByteArray& target, const QByteArray& folder, const QString& strName,
                 QByteArrayView bytes) {
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    const QByteArray old = ReadWhole(fd, &error);
    if (error) {
        ::close(fd);
        return error;
    }
    QByteArray backup;
    for (int attempt = 0; attempt < 100 && backup.isEmpty(); ++attempt) {
        const QByteArray name = folder + '/' + QFile::encodeName(TemporaryName(strName + u'~'));
        const int bfd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (bfd < 0) {
            if (errno == EEXIST)
                continue;
            break; // no backup where the folder takes no file; the old bytes stay in memory
        }
        const bool bWritten = WriteAll(bfd, old) == 0 && ::fsync(bfd) == 0;
        ::close(bfd);
        if (bWritten)
            backup = name;
        else
            ::unlink(name.constData());
        break;
    }
    error = WriteOver(fd, bytes, true);
    if (error && WriteOver(fd, old, true) != 0)
        backup.clear(); // the backup is all that is left of the old content: it stays
    ::close(fd);
    if (!backup.isEmpty())
        ::unlink(backup.constData());
    return error;
}

} // namespace

FileState StatFile(const QString& strPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return {};
    return {true, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<quint64>(st.st_ino), static_cast<quint64>(st.st_dev)};
}

int WriteFileKeepingIdentity(const QString& strPath, QByteArrayView bytes) {
    int error = 0;
    const QByteArray target = FollowLinks(QFile::encodeName(strPath), &error);
    if (error)
        return error;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : target.left(slash);
    const QString name = QFile::decodeName(slash < 0 ? target : target.mid(slash + 1));
    struct stat st {};
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        if (WriteReplacing(target, folder, name, bytes, nullptr, &error) == Replaced::done)
            return 0;
        return error ? error : EACCES;
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (::access(target.constData(), W_OK) != 0)
        return errno;
    if (!S_ISREG(st.st_mode)) {
        const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        error = WriteOver(fd, bytes, false);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        return error;
    }
    RemoveLeftovers(folder, name);
    if (st.st_nlink == 1) {
        switch (WriteReplacing(target, folder, name, bytes, &st, &error)) {
        case Replaced::done:
            return 0;
        case Replaced::failed:
            return error;
        case Replaced::inPlace:
            break;
        }
    }
    return WriteInPlace(target, folder, name, bytes);
}

bool HasFileIdentityWrites() {
    return true;
}

#else

FileState StatFile(const QString& strPath) {
    const QFileInfo info(strPath);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000LL, 0, 0};
}

int WriteFileKeepingIdentity(const QString& strPath, QByteArrayView bytes) {
    const QFileInfo info(strPath);
    if (info.isDir())
        return EISDIR;
    if (info.exists() && !info.isWritable())
        return EACCES;
    if (info.exists() && !info.isFile()) {
        // A device: written as it is, never replaced by a file.
        QFile device(strPath);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly) ||
            device.write(bytes.data(), bytes.size()) != bytes.size() || !device.flush())
            return errno ? errno : EIO;
        return 0;
    }
    const QFileDevice::Permissions permissions =
        info.exists() ? info.permissions() : QFileDevice::Permissions();
    QSaveFile file(info.exists() ? info.canonicalFilePath() : strPath);
    if (!file.open(QIODevice::WriteOnly))
        return errno ? errno : EACCES;
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        const int error = errno ? errno : EIO;
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return errno ? errno : EIO;
    if (permissions)
        QFile::setPermissions(file.fileName(), permissions);
    return 0;
}

bool HasFileIdentityWrites() {
    return false;
}

#endif
