// The user checks: POSIX calls (and the peer credentials of Linux) where the build has them,
// otherwise Qt's file information.
#include "platform/os/SystemUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if ZEL_OS_LINUX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if ZEL_OS_LINUX

unsigned CurrentUserId() {
    return ::geteuid();
}

bool IsOtherUsersFile(const QString& strPath) {
    struct stat st {};
    // A path that cannot be examined, a missing one included, gives false, so false does not prove
    // that the file is this user's.
    if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0)
        return false;
    return st.st_uid != ::geteuid();
}

bool IsPrivateFolder(const QString& strPath) {
    struct stat st {};
    // stat follows a link, so the folder it leads to is judged; st is read only after the call
    // succeeds. The group and other bits are octal 077: mode 0700 passes, while 0750 leaves 050
    // and fails.
    return ::stat(QFile::encodeName(strPath).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool PeerIsThisUser(qintptr nSocketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    const auto fd = static_cast<int>(nSocketDescriptor);
    // The kernel recorded these credentials when the connection was made; if they cannot be read,
    // the peer is refused.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

bool HasSystemUsers() {
    return true;
}

#else

namespace {

// QFileInfo's id for "no owner" on systems without user ids.
constexpr uint kNoOwner = static_cast<uint>(-2);

} // namespace

unsigned CurrentUserId() {
    const uint owner = QFileInfo(QDir::homePath()).ownerId();
    return owner == kNoOwner ? 0 : owner;
}

bool IsOtherUsersFile(const QString& strPath) {
    const QFileInfo info(strPath);
    // exists() follows a link and is false when its target is gone, so isSymLink() keeps such a
    // link in the check.
    if (!info.exists() && !info.isSymLink())
        return false;
    const uint owner = info.ownerId();
    // kNoOwner is ruled out first because CurrentUserId() never returns it: a file without an
    // owner would otherwise count as another user's.
    return owner != kNoOwner && owner != CurrentUserId();
}

bool IsPrivateFolder(const QString& strPath) {
    const QFileInfo info(strPath);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return info.isDir() && info.ownerId() == CurrentUserId() && !(info.permissions() & others);
}

bool PeerIsThisUser(qintptr nSocketDescriptor) {
    Q_UNUSED(nSocketDescriptor);
    return true;
}

bool HasSystemUsers() {
    return false;
}

#endif
