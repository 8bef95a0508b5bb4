// zeltool check FILE...: one line per file, "FILE: ok (N tokens, W columns)" or the reason.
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
        Out(QStringLiteral("%1: ok (%2 tokens, %3 columns)\n").arg(path).arg(tokens).arg(width));
    }
    return status;
}
