// CArchive: a byte stream open for loading or storing a document; CFileException: why a
// file could not be read or written.
#pragma once

#include "platform/Progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

class CFileException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // Not the framework's: a folder named where a file was expected.
        isFolder,
    };

    CFileException(Cause cause, QString strFileName, int nOsError = 0)
        : m_cause(cause), m_strFileName(std::move(strFileName)), m_nOsError(nOsError) {}

    // The framework's text for the cause, "%1" filled with the file name.
    QString GetErrorMessage() const;
    // The cause of a failed QFile/QSaveFile operation (with the system error where known).
    static Cause CauseOf(const QFileDevice& file);
    // The cause of a system error number (errno).
    static Cause CauseOfError(int nOsError);

    Cause m_cause;
    QString m_strFileName;
    int m_nOsError; // the system's error number where known, else 0
};

class CArchive {
public:
    enum Mode { load, store };

    CArchive(QIODevice* pFile, Mode mode, QString strFileName = QString())
        : m_pFile(pFile), m_mode(mode), m_strFileName(std::move(strFileName)) {}

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    QIODevice* GetFile() const { return m_pFile; }
    const QString& GetFileName() const { return m_strFileName; }

    // Reads everything that is left; throws CFileException on a read error. A file of known
    // size is read in parts, each reported to progress.
    QByteArray ReadAll(const CProgressRange& progress = {});
    // The content hash (ContentHash) of what ReadAll read.
    std::size_t ReadHash() const { return m_nReadHash; }
    // Writes all bytes; throws CFileException when the device takes fewer.
    void Write(QByteArrayView bytes);

    // Where the reading and writing of the document report how far they have come (the
    // whole job; nothing by default).
    void SetProgress(CProgress* pProgress) { m_pProgress = pProgress; }
    CProgressRange Progress() const { return {m_pProgress, 0, CProgress::STEPS}; }

private:
    CProgress* m_pProgress = nullptr;
    QIODevice* m_pFile;
    Mode m_mode;
    QString m_strFileName;
    std::size_t m_nReadHash = 0;
};

// A cheap hash of a file's bytes, to tell whether another program changed what it holds.
std::size_t ContentHash(QByteArrayView bytes);
