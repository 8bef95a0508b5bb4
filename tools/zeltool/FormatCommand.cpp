// zeltool format FILE [-o OUT]: the bytes the editor's Save writes for the song as opened.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include "format/ZelWriter.h"

// Reads the arguments by hand, opens the song through OpenSong with its default alignment, and
// passes the bytes SongBytes makes from the header and code to WriteOutput. Nothing is written
// until the file has proved both readable and accepted. The result is the exit status: 0 when
// written, 1 when the file was read but is not a song, 2 for bad arguments and for read or write
// errors.
int RunFormat(const QStringList& args) {
    QString input, output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"-o" || arg == u"--output") {
            if (i + 1 >= args.size()) {
                Err(QStringLiteral("zeltool format: %1 needs a file name\n").arg(arg));
                return 2;
            }
            // The extra step of i keeps the file name from being read as the input. The name is
            // taken as it comes, so "-o -" stores "-", which WriteOutput sends to standard output,
            // as it does when no -o is given.
            output = args[++i];
        } else if (arg.startsWith(u'-') && arg != u"-") {
            Err(QStringLiteral("zeltool format: unknown option %1\n").arg(arg));
            return 2;
        } else if (input.isEmpty()) {
            input = arg;
        } else {
            Err(QStringLiteral("usage: zeltool format FILE [-o OUT]\n"));
            return 2;
        }
    }
    if (input.isEmpty()) {
        Err(QStringLiteral("usage: zeltool format FILE [-o OUT]\n"));
        return 2;
    }
    const OpenedSong song = OpenSong(input);
    if (!song.readable) {
        Err(QStringLiteral("zeltool format: %1: %2\n").arg(input, song.error));
        return 2;
    }
    if (!song.accepted) {
        Err(QStringLiteral(
                "zeltool format: %1: not a song file (it does not begin with \"TZEL;\"); "
                "nothing written\n")
                .arg(input));
        return 1;
    }
    const QString error = WriteOutput(output, SongBytes(song.doc->m_Header, song.doc->m_Code));
    if (!error.isEmpty()) {
        Err(QStringLiteral("zeltool format: %1\n").arg(error));
        return 2;
    }
    return 0;
}
