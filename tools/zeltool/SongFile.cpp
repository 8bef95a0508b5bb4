// Song opening and output helpers shared by the zeltool commands.
#include "tools/zeltool/SongFile.h"

#include "format/ZelReader.h"
#include "platform/MessageBox.h"
#include "platform/os/SystemFile.h"
#include "tools/zeltool/EnglishTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

OpenedSong OpenSong(const QString& path, bool bAlign) {
    OpenedSong song;
    song.doc = std::make_unique<CZelEditDoc>();
    // A pipe would block for ever, a device might never end.
    if (IsSpecialFile(path)) {
        song.error = QStringLiteral("not a regular file (a pipe, a device or a socket)");
        return song;
    }
    ScopedMessageLog messages; // the editor's message boxes become our error texts
    const ScopedEnglishTexts english;
    if (bAlign) {
        // The document refuses a file without the magic, which is still a file that was read.
        song.accepted = song.doc->OnOpenDocument(path);
        song.readable = song.accepted || !song.doc->WasAccepted();
    } else {
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            // Let the document produce the framework's message for the failure.
            song.readable = song.doc->OnOpenDocument(path);
        } else {
            try {
                CArchive ar(&file, CArchive::load, path);
                song.readable = true;
                song.doc->m_Code.KeepLinesAsRead();
                song.accepted = LoadSong(ar, song.doc->m_Header, song.doc->m_Code, &song.losses);
                // The song is aligned all the same (it holds no other form); the dump shows
                // the lines as read.
                song.doc->m_Code.AlignAll();
                // The reader leaves the cursor alone: a song read stands at its start.
                song.doc->MoveCursor([](CZelCode& code) { code.CursorToStart(); },
                                     CZelEditDoc::Anchor::COLLAPSE, CZelEditDoc::Notice::NO_VIEW);
            } catch (const CFileException& e) {
                song.readable = false;
                messages.log.entries.push_back({e.GetErrorMessage(), QString(), 0});
            }
        }
    }
    if (bAlign)
        song.losses = song.doc->ReadLosses();
    if (!song.readable) {
        song.error = messages.log.entries.empty() ? QStringLiteral("cannot be read")
                                                  : messages.log.entries.front().text;
    }
    return song;
}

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

QJsonObject SongJson(const CZelEditDoc& doc, bool bAccepted) {
    const CZelCode& code = doc.m_Code;
    QJsonArray tracks;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        QJsonArray tokens;
        const auto append = [&tokens](const CZelObj& obj) { tokens.append(obj.FormatToken()); };
        // A song not aligned shows its tracks as the file has them.
        if (const std::optional<std::vector<CZelObj>> asRead = code.TokensAsRead(t))
            std::for_each(asRead->begin(), asRead->end(), append);
        else
            code.ForEach(t, append);
        tracks.append(tokens);
    }
    return QJsonObject{
        {QStringLiteral("accepted"), bAccepted},
        {QStringLiteral("header"), HeaderJson(doc.m_Header)},
        {QStringLiteral("cursor"), QJsonObject{{QStringLiteral("track"), code.m_Cursor.m_nTrackNo},
                                               {QStringLiteral("column"), code.ColumnOf()}}},
        {QStringLiteral("tracks"), tracks},
    };
}

QString WriteOutput(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || path == u"-") {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
            !out.flush())
            return QStringLiteral("cannot write to standard output");
        return QString();
    }
    // As the editor's Save writes it: the system's own words when it fails (a full disk).
    if (const int error = WriteFileKeepingIdentity(path, bytes))
        return QStringLiteral("cannot write %1: %2").arg(path, SystemErrorText(error));
    return QString();
}

// The length is passed explicitly, so a null character inside the text does not cut the output
// short.
void Out(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void Err(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}
