// mime_probe: prints the MIME type Qt's shared-mime-info database gives each file, one a line.
// The registration test runs it as a fresh process, so that it reads the database as it is
// on disk now (QMimeDatabase keeps what it has read for the life of a process), with the
// test's XDG_DATA_HOME, as Qt's file dialogs and Qt-based file managers would.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QMimeDatabase db;
    for (const QString& path : QCoreApplication::arguments().mid(1))
        std::printf("%s\n", qPrintable(db.mimeTypeForFile(path).name()));
    return 0;
}
