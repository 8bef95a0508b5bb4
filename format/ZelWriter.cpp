// The song file writer: the header sections from the string table's formats, then one line
// per track.
#include "format/ZelWriter.h"

#include "format/CodePage.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QBuffer>

#include <initializer_list>

namespace {

// Puts the arguments, in order, in place of the "%s" and "%d" of a format text ("%%" gives
// "%"). Numbers come already in decimal, so both placeholders take a text. Inserted texts are
// not scanned again: a title holding "%s" stays as it is.
QString FillFormat(QStringView format, std::initializer_list<QString> args) {
    QString text;
    text.reserve(format.size() + 64);
    auto arg = args.begin();
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = format[i];
        if (ch == u'%' && i + 1 < n) {
            const QChar conversion = format[i + 1];
            if (conversion == u's' || conversion == u'd') {
                if (arg != args.end())
                    text += *arg++;
                ++i;
                continue;
            }
            if (conversion == u'%') {
                text += u'%';
                ++i;
                continue;
            }
        }
        text += ch;
    }
    return text;
}

QString EscapeComment(QString comment) {
    return comment.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
}

void WriteText(CArchive& ar, QStringView text) {
    ar.Write(EncodeAnsi(text));
}

} // namespace

void WriteHeader(const CZelHeader& header, CArchive& ar) {
    WriteText(ar, u"TZEL;\r\n\r\n");
    WriteText(ar, FillFormat(LoadString(IDS_FMT_PROGRAM), {LoadString(IDS_VERSION)}));
    WriteText(
        ar, FillFormat(LoadString(IDS_FMT_FILEDATA),
                       {header.m_strBuilder, header.m_strTitle, EscapeComment(header.m_strComment),
                        header.m_strDevice, QString::number(header.m_nTimeBase)}));
    WriteText(ar, FillFormat(LoadString(IDS_FMT_SOUNDTEST),
                             {QString::number(header.m_nTrack), QString::number(header.m_nOctave),
                              QString::number(header.m_bRhythm ? 1 : 0),
                              QString::number(header.m_nProgram)}));
}

void WriteBody(const CZelCode& code, CArchive& ar, const CProgressRange& progress) {
    WriteText(ar, u"[Code]\r\n");
    qint64 nTotal = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        nTotal += static_cast<qint64>(code.TrackLength(t));
    qint64 nDone = 0;
    // One text and one byte buffer, kept by the thread, serve all lines of every save: a line
    // of a large song is megabytes, and fresh memory for it costs more than building it.
    thread_local std::u16string text;
    thread_local QByteArray line;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        // The whole line is converted at once and goes out in one write.
        text.clear();
        text += QString::number(t).toStdU16String();
        text += u'=';
        code.AppendText(t, 0, code.TrackLength(t), text);
        EncodeAnsiInto(QStringView(text.data(), static_cast<qsizetype>(text.size())), line);
        line += "\r\n";
        ar.Write(line);
        nDone += static_cast<qint64>(code.TrackLength(t));
        progress.Report(nDone, nTotal);
    }
}

QByteArray SongBytes(const CZelHeader& header, const CZelCode& code) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    WriteHeader(header, ar);
    WriteBody(code, ar);
    return buffer.data();
}
