// CRecentFileList: the most recently opened or saved files, newest first, kept in the
// application's settings (section "Recent File List", values "File1", "File2", ...).
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    CRecentFileList(QString strSection, QString strEntryFormat, int nSize);

    // Puts the file first; an entry for the same file moves up, the oldest falls out.
    void Add(const QString& strPathName);
    void Remove(int nIndex);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_arrNames.size()); }
    const QString& operator[](int nIndex) const { return m_arrNames.at(nIndex); }
    const QStringList& GetNames() const { return m_arrNames; }

    // The text of a menu item: the file name when the file lies in strCurDir, otherwise the
    // path, shortened in the middle to about nMaxDispLen characters.
    QString GetDisplayName(int nIndex, const QString& strCurDir, int nMaxDispLen = 30) const;

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

private:
    QString EntryName(int nIndex) const;

    QString m_strSectionName;
    QString m_strEntryFormat; // "%1" stands for the entry's number, from 1
    int m_nSize;
    QStringList m_arrNames;
};
