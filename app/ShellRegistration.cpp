// The files that make "*.zel" known to the desktop.
#include "app/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A resource that cannot be opened gives an empty array, with no other sign of the failure.
QByteArray ResourceBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value of type string in a desktop entry: backslashes and line breaks escaped.
QString DesktopString(QString text) {
    // Backslashes go first: later, this would double those that the other replacements add.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\t', QStringLiteral("\\t"));
    text.replace(u'\r', QStringLiteral("\\r"));
    return text;
}

} // namespace

// A folder counts only if default.zel is in it, not merely because it exists.
QString TemplateFolder(const QString& strExePath) {
    const QString templateName = QStringLiteral("/default.zel");
    const QString installed = QStringLiteral(ZEL_INSTALL_DATADIR);
    if (QFileInfo::exists(installed + templateName))
        return installed;
    // For /opt/zel/bin/zeledit this gives /opt/zel/share/zeledit; cleanPath resolves the "..".
    const QString beside =
        QDir::cleanPath(QFileInfo(strExePath).absolutePath() + QStringLiteral("/../share/zeledit"));
    if (QFileInfo::exists(beside + templateName))
        return beside;
    if (QFileInfo::exists(QDir::currentPath() + templateName))
        return QDir::currentPath();
    // With no default.zel found the installed folder is still the answer, even if it does not
    // exist; DesktopEntry then leaves out the Path= line.
    return installed;
}

// Three layers in a fixed order: percent signs doubled, the argument quoted, then the string
// escapes. "/a$b" becomes "/a\$b" inside quotes, and the last step makes that "/a\\$b".
QString DesktopExecArgument(const QString& strPath) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = strPath;
    // A single percent sign starts a field code in Exec. It needs no quotes, so it is missing from
    // the reserved characters.
    arg.replace(u'%', QStringLiteral("%%"));
    bool bQuote = false;
    for (const QChar c : strPath)
        bQuote = bQuote || reserved.contains(c);
    if (bQuote) {
        QString quoted;
        for (const QChar c : arg) {
            // Only these four need a backslash inside the quotes; the other reserved characters
            // are literal there.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        arg = u'"' + quoted + u'"';
    }
    // The quoting rule applies after the string escapes are undone: escape once more.
    return DesktopString(arg);
}

QByteArray DesktopEntry(const QString& strExePath, const QString& strWorkDir) {
    QString text = QString::fromUtf8(ResourceBytes(QStringLiteral(":/shell/zeledit.desktop.in")));
    text.replace(QStringLiteral("@ZEL_DESKTOP_EXEC@"), DesktopExecArgument(strExePath));
    // A Path= that does not exist makes the desktop refuse to start the editor at all.
    if (strWorkDir.isEmpty() || !QFileInfo(strWorkDir).isDir())
        text.remove(QStringLiteral("Path=@ZEL_DESKTOP_PATH@\n"));
    // Path is a plain string value: it takes the string escapes but not the quoting of Exec.
    text.replace(QStringLiteral("@ZEL_DESKTOP_PATH@"), DesktopString(strWorkDir));
    return text.toUtf8();
}

// Builds the contents in memory and writes nothing. CZelEditApp uses the same list to register and
// to unregister, so a file has to be listed here to take part in either.
QList<DesktopFile> ZelEditDesktopFiles(const QString& strExePath, const QString& strWorkDir) {
    QList<DesktopFile> files;
    files.append({QStringLiteral("applications/%1.desktop").arg(QStringLiteral(ZEL_APP_ID)),
                  DesktopEntry(strExePath, strWorkDir)});
    files.append({QStringLiteral("mime/packages/zeledit.xml"),
                  ResourceBytes(QStringLiteral(":/shell/zeledit-mime.xml"))});
    // One arg() fills both places of %1: 48 gives icons/hicolor/48x48/apps/zeledit.png. A size
    // added to the array needs a resource of the matching name.
    for (const int size : kAppIconSizes)
        files.append({QStringLiteral("icons/hicolor/%1x%1/apps/zeledit.png").arg(size),
                      ResourceBytes(QStringLiteral(":/shell/zeledit-%1.png").arg(size))});
    // The icon's name is the MIME type with its slash as a hyphen, which is how desktops look it
    // up; it has to change together with kZelMimeType.
    for (const int size : kDocIconSizes)
        files.append(
            {QStringLiteral("icons/hicolor/%1x%1/mimetypes/application-x-zelnote.png").arg(size),
             ResourceBytes(QStringLiteral(":/shell/zeledit-doc-%1.png").arg(size))});
    // The scalable icons serve sizes that the PNG files do not cover.
    files.append({QStringLiteral("icons/hicolor/scalable/apps/zeledit.svg"),
                  ResourceBytes(QStringLiteral(":/shell/zeledit.svg"))});
    files.append({QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-zelnote.svg"),
                  ResourceBytes(QStringLiteral(":/shell/zeledit-doc.svg"))});
    return files;
}
