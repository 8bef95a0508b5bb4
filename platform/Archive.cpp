// Reading and writing through a CArchive, with the framework's file error texts.
#include "platform/Archive.h"

#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QHashFunctions>
#include <cerrno>

// Moves a document's bytes between memory and a QIODevice, and turns system and Qt errors into the
// causes a CFileException carries. ReadAll and Write throw when the device fails, so callers need
// no status check; ReadAll also leaves a hash of the bytes for later comparison.
std::size_t ContentHash(QByteArrayView bytes) {
    return qHashBits(bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
}

QString CFileException::GetErrorMessage() const {
    // The cause is an offset from AFX_IDP_FILE_NONE, so the enum's order must match the string
    // ids: fileNotFound is 2 and isFolder 15.
    return LoadString(AFX_IDP_FILE_NONE + static_cast<unsigned>(m_cause)).arg(m_strFileName);
}

CFileException::Cause CFileException::CauseOfError(int nOsError) {
    switch (nOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
        return badSeek;
    case EISDIR:
        return isFolder;
    case EBUSY:
        return sharingViolation;
    default:
        return genericException;
    }
}

// Qt's error is coarse, so errno refines it. Call this right after the failed operation, before
// another call can overwrite errno.
CFileException::Cause CFileException::CauseOf(const QFileDevice& file) {
    switch (file.error()) {
    case QFileDevice::NoError:
        return none;
    case QFileDevice::PermissionsError:
        return accessDenied;
    case QFileDevice::ResizeError:
    case QFileDevice::WriteError:
        return errno == ENOSPC ? diskFull : genericException;
    case QFileDevice::PositionError:
        return badSeek;
    default:
        break;
    }
    if (errno == ENOENT)
        return fileNotFound;
    if (errno == EACCES || errno == EPERM || errno == EROFS)
        return accessDenied;
    if (errno == ENOSPC)
        return diskFull;
    if (errno == EMFILE || errno == ENFILE)
        return tooManyOpenFiles;
    return genericException;
}

QByteArray CArchive::ReadAll(const CProgressRange& progress) {
    auto* file = qobject_cast<QFileDevice*>(m_pFile);
    // A sequential device has no known size; 0 sends it to the single readAll below.
    const qint64 nSize = m_pFile->isSequential() ? 0 : m_pFile->size() - m_pFile->pos();
    QByteArray bytes;
    if (progress.GetProgress() && nSize > 0) {
        // Parts of a few megabytes: a slow disk or a network folder still shows movement.
        constexpr qint64 kPart = 4 << 20;
        bytes.reserve(nSize);
        for (;;) {
            const QByteArray part = m_pFile->read(kPart);
            bytes += part;
            progress.Report(bytes.size(), nSize);
            // A short part ends the loop: 10 MB arrives as 4, 4 and 2, while exactly 8 MB needs a
            // third, empty read.
            if (part.size() < kPart)
                break;
        }
        // A file that grew while it was read gives the rest too.
        bytes += m_pFile->readAll();
    } else {
        bytes = m_pFile->readAll();
    }
    if (file && file->error() != QFileDevice::NoError)
        throw CFileException(CFileException::hardIO, m_strFileName);
    // Set after the error check, so a failed read leaves the earlier hash in place.
    m_nReadHash = ContentHash(bytes);
    return bytes;
}

void CArchive::Write(QByteArrayView bytes) {
    const qint64 written = m_pFile->write(bytes.data(), bytes.size());
    if (written != bytes.size()) {
        auto* file = qobject_cast<QFileDevice*>(m_pFile);
        CFileException::Cause cause =
            file ? CFileException::CauseOf(*file) : CFileException::genericException;
        // A short write is a failure even when the device reports no error, so the exception must
        // not carry none.
        if (cause == CFileException::none)
            cause = CFileException::genericException;
        throw CFileException(cause, m_strFileName);
    }
}
