// zeltool dump [--no-align] FILE: the song as the editor has it after opening, as JSON.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject HeaderJson(const CZelHeader& h) {
    return QJsonObject{
        {QStringLiteral("builder"), h.m_strBuilder}, {QStringLiteral("title"), h.m_strTitle},
        {QStringLiteral("comment"), h.m_strComment}, {QStringLiteral("device"), h.m_strDevice},
        {QStringLiteral("timeBase"), h.m_nTimeBase}, {QStringLiteral("track"), h.m_nTrack},
        {QStringLiteral("octave"), h.m_nOctave},     {QStringLiteral("rhythm"), h.m_bRhythm},
        {QStringLiteral("program"), h.m_nProgram},
    };
}

} // namespace

int RunDump(const QStringList& args) {
    bool align = true;
    QStringList files;
    for (const QString& arg : args) {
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
    const CZelCode& code = song.doc->m_Code;
    QJsonArray tracks;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        QJsonArray tokens;
        for (const CZelObj& obj : code.Track(t))
            tokens.append(obj.FormatToken());
        tracks.append(tokens);
    }
    const QJsonObject root{
        {QStringLiteral("accepted"), song.accepted},
        {QStringLiteral("header"), HeaderJson(song.doc->m_Header)},
        {QStringLiteral("cursor"), QJsonObject{{QStringLiteral("track"), code.m_Cursor.m_nTrackNo},
                                               {QStringLiteral("column"), code.ColumnOf()}}},
        {QStringLiteral("tracks"), tracks},
    };
    const QString error =
        WriteOutput(QString(), QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!error.isEmpty()) {
        Err(QStringLiteral("zeltool dump: %1\n").arg(error));
        return 2;
    }
    return song.accepted ? 0 : 1;
}
