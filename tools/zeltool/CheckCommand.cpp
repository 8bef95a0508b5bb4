// zeltool check FILE...: one line per file, "FILE: ok (N tokens, W columns)" or the reason,
// after a warning line for each place where the song lost or replaced part of the file.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include <algorithm>

int RunCheck(const QStringList& args) {
    if (args.isEmpty()) {
        Err(QStringLiteral("zeltool check: no file given\nusage: zeltool check FILE...\n"));
        return 2;
    }
    int status = 0;
    for (const QString& path : args) {
        const OpenedSong song = OpenSong(path);
        if (!song.readable) {
            Out(QStringLiteral("%1: cannot be read: %2\n").arg(path, song.error));
            status = 1;
            continue;
        }
        if (!song.accepted) {
            Out(QStringLiteral("%1: not a song file (it does not begin with \"TZEL;\")\n")
                    .arg(path));
            status = 1;
            continue;
        }
        const CZelCode& code = song.doc->m_Code;
        std::size_t tokens = 0;
        int width = 0;
        for (int t = 0; t < TRACK_COUNT; ++t) {
            tokens += code.Track(t).GetCount();
            width = std::max(width, code.WidthOfTrack(t));
        }
        // What Save would not write back as the file has it: the song is read, but not whole.
        for (const CReadLoss& loss : song.losses) {
            Out(QStringLiteral("%1: warning: line %2: %3\n")
                    .arg(path)
                    .arg(loss.m_nLine)
                    .arg(loss.m_kind == CReadLoss::NUL_CUT
                             ? QStringLiteral("a NUL byte ends the text; the rest was not read")
                             : QStringLiteral("bytes that are not code page 932 were read as "
                                              "U+FFFD (saved as \"?\")")));
            status = 1;
        }
        Out(QStringLiteral("%1: ok (%2 tokens, %3 columns)\n").arg(path).arg(tokens).arg(width));
    }
    return status;
}
