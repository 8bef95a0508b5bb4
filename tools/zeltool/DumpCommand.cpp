// zeltool dump [--no-align] FILE: the song as the editor has it after opening, as JSON.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include <QJsonDocument>
#include <QJsonObject>

// Exits with 0 for a song, 1 for a file that was read but is not accepted as a song, and 2 for a
// bad command line, an unreadable file or failed output.
int RunDump(const QStringList& args) {
    bool align = true;
    QStringList files;
    for (const QString& arg : args) {
        // A lone "-" is no option: it goes on to the file list like a path.
        if (arg == u"--no-align")
            align = false;
        else if (arg.startsWith(u'-') && arg != u"-") {
            Err(QStringLiteral("zeltool dump: unknown option %1\n").arg(arg));
            return 2;
        } else
            files << arg;
    }
    if (files.size() != 1) {
        Err(QStringLiteral("usage: zeltool dump [--no-align] FILE\n"));
        return 2;
    }
    const OpenedSong song = OpenSong(files.front(), align);
    if (!song.readable) {
        Err(QStringLiteral("zeltool dump: %1: %2\n").arg(files.front(), song.error));
        return 2;
    }
    // A refused file still gives JSON, so a caller has to look at the exit code as well.
    const QJsonObject root = SongJson(*song.doc, song.accepted);
    const QString error =
        WriteOutput(QString(), QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!error.isEmpty()) {
        Err(QStringLiteral("zeltool dump: %1\n").arg(error));
        return 2;
    }
    return song.accepted ? 0 : 1;
}
