// The recent-file list and its settings.
#include "platform/qt/shell/RecentFileList.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Paths compare by their absolute, clean form; on Windows without regard to case.
bool SamePath(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), cs) == 0;
}

} // namespace

CRecentFileList::CRecentFileList(QString strSection, QString strEntryFormat, int nSize)
    : m_strSectionName(std::move(strSection)), m_strEntryFormat(std::move(strEntryFormat)),
      m_nSize(nSize) {}

// Keeps the newest path first and each added path once: with room for three and A, B, C listed,
// adding C gives C, A, B, and adding D then gives D, C, A.
void CRecentFileList::Add(const QString& strPathName) {
    if (strPathName.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(strPathName).absoluteFilePath());
    for (qsizetype i = 0; i < m_arrNames.size(); ++i) {
        if (SamePath(m_arrNames.at(i), path)) {
            // Removal shifts the later entries, so the loop ends here instead of going on with the
            // old index.
            m_arrNames.removeAt(i);
            break;
        }
    }
    m_arrNames.prepend(path);
    while (m_arrNames.size() > m_nSize)
        m_arrNames.removeLast();
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_arrNames.removeAt(nIndex);
}

// nIndex must be valid: unlike Remove, this does not check it.
QString CRecentFileList::GetDisplayName(int nIndex, const QString& strCurDir,
                                        int nMaxDispLen) const {
    const QString& path = m_arrNames.at(nIndex);
    const QFileInfo info(path);
    if (!strCurDir.isEmpty() && SamePath(info.absolutePath(), strCurDir))
        return info.fileName();
    if (path.size() <= nMaxDispLen)
        return path;
    // Keep the root and the file name, drop folders from the front of the rest.
    const QString name = info.fileName();
    const QChar sep = QDir::separator();
    // The search skips a leading separator, so /home/ann/a.txt has the root /home/ rather than a
    // bare slash.
    const qsizetype rootEnd = path.indexOf(sep, path.startsWith(sep) ? 1 : 0);
    const QString root = rootEnd < 0 ? QString() : path.left(rootEnd + 1);
    QString middle = path.mid(root.size(), path.size() - root.size() - name.size());
    const QString ellipsis = QStringLiteral("...");
    // With a limit of 22, /home/ann/work/notes/a.txt starts at 29 characters including the dots,
    // drops to 26, then to 21, and gives /home/.../notes/a.txt.
    while (!middle.isEmpty() &&
           root.size() + ellipsis.size() + middle.size() + name.size() > nMaxDispLen) {
        const qsizetype next = middle.indexOf(sep, 1);
        // No folder is left to drop: root and file name stay whole, even if the result exceeds
        // nMaxDispLen.
        if (next < 0) {
            middle = QString(sep);
            break;
        }
        middle = middle.mid(next);
    }
    return root + ellipsis + middle + name;
}

// Stored entries count from 1, so index 0 fills the format with 1.
QString CRecentFileList::EntryName(int nIndex) const {
    return m_strEntryFormat.arg(nIndex + 1);
}

void CRecentFileList::ReadList(QSettings& settings) {
    m_arrNames.clear();
    settings.beginGroup(m_strSectionName);
    for (int i = 0; i < m_nSize; ++i) {
        const QString name = settings.value(EntryName(i)).toString();
        // Missing or empty entries are skipped and the later ones move up.
        if (!name.isEmpty())
            m_arrNames.append(name);
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
    settings.beginGroup(m_strSectionName);
    for (int i = 0; i < m_nSize; ++i) {
        // Slots past the end of the list are removed, or entries of a longer list saved earlier
        // would come back in ReadList.
        if (i < GetCount())
            settings.setValue(EntryName(i), m_arrNames.at(i));
        else
            settings.remove(EntryName(i));
    }
    settings.endGroup();
}
