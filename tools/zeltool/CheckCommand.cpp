// zeltool check FILE...: one line per file, "FILE: ok (N tokens, W columns)" or the reason,
// after a warning line for each place where the song lost or replaced part of the file.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include <algorithm>

namespace {

QString LossText(CReadLoss::Kind kind) {
    switch (kind) {
    case CReadLoss::NUL_CUT:
        return QStringLiteral("a NUL byte ends the text; the rest was not read");
    case CReadLoss::UNDECODABLE:
        return QStringLiteral("bytes that are not code page 932 were read as U+FFFD (saved as "
                              "\"?\")");
    case CReadLoss::LF_LINE_ENDS:
        return QStringLiteral("the lines end in LF alone; Save writes CR LF");
    case CReadLoss::CR_LINE_ENDS:
        return QStringLiteral("the lines end in CR alone; Save writes CR LF");
    }
    return {};
}

} // namespace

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
            tokens += code.TrackLength(t);
            width = std::max(width, code.WidthOfTrack(t));
        }
        // What Save would not write back as the file has it: the song is read, but not whole.
        // Other line ends lose nothing: a warning, not a failure.
        for (const CReadLoss& loss : song.losses) {
            Out(QStringLiteral("%1: warning: line %2: %3\n")
                    .arg(path)
                    .arg(loss.m_nLine)
                    .arg(LossText(loss.m_kind)));
            if (loss.LosesText())
                status = 1;
        }
        Out(QStringLiteral("%1: ok (%2 tokens, %3 columns)\n").arg(path).arg(tokens).arg(width));
    }
    return status;
}
