// The song file reader: the magic check, the header keys and the 19 track lines.
#include "format/ZelReader.h"

#include "format/CodePage.h"
#include "model/NumberReading.h"
#include "platform/MessageBox.h"

namespace {

constexpr QStringView kMagic = u"TZEL;";
constexpr QStringView kCrLf = u"\r\n";

// Where the value of key starts: just after its first occurrence at the start of the text or
// right after a CR LF; -1 when there is none. Searching for CR LF and the key together finds
// only such places, so every key costs one pass over the text, whatever the text holds.
qsizetype ValueStart(QStringView text, QStringView key) {
    if (text.startsWith(key))
        return key.size();
    QString needle;
    needle.reserve(kCrLf.size() + key.size());
    needle += kCrLf;
    needle += key;
    const qsizetype at = text.indexOf(needle);
    return at < 0 ? -1 : at + needle.size();
}

QStringView ValueView(QStringView text, QStringView key, QStringView terminator) {
    const qsizetype start = ValueStart(text, key);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(terminator, start);
    if (end < 0)
        return {};
    return text.sliced(start, end - start);
}

bool ReadSong(QByteArrayView bytes, CZelHeader& header, CZelCode& code) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = DecodeAnsi(bytes);
    if (!text.startsWith(kMagic)) {
        AfxMessageBox(QStringLiteral("予期しないファイル形式です。"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ReadHeader(text, header);
    ReadBody(text, code);
    return true;
}

void ClearBody(CZelCode& code) {
    code.Clear();
    // The cursor's token is gone with the others.
    code.m_Cursor.m_pos = nullptr;
}

} // namespace

bool LoadSong(CArchive& ar, CZelHeader& header, CZelCode& code) {
    ClearBody(code);
    const QByteArray bytes = ar.ReadAll();
    return ReadSong(bytes, header, code);
}

bool LoadSongBytes(QByteArrayView bytes, CZelHeader& header, CZelCode& code) {
    ClearBody(code);
    return ReadSong(bytes, header, code);
}

void ReadHeader(QStringView text, CZelHeader& header) {
    const auto value = [text](QStringView key) { return ValueView(text, key, kCrLf); };
    header.m_strBuilder = value(u"Builder=").toString();
    header.m_strTitle = value(u"Title=").toString();
    header.m_strComment =
        value(u"Comment=").toString().replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    header.m_strDevice = value(u"Device=").toString();
    header.m_nTimeBase = ReadNumber(value(u"TimeBase="));
    header.m_nTrack = ReadNumber(value(u"Track="));
    header.m_nOctave = ReadNumber(value(u"Octave="));
    header.m_bRhythm = value(u"Rhythm=") == u"1";
    header.m_nProgram = ReadNumber(value(u"Program="));
}

void ReadBody(QStringView text, CZelCode& code) {
    for (int t = 0; t < TRACK_COUNT; ++t) {
        code.m_Cursor = TrackPos{nullptr, t};
        const QString key = QString::number(t) + u'=';
        code.InsertTokensAtCursor(ValueView(text, key, kCrLf));
    }
    code.m_Cursor = TrackPos{code.Track(0).GetHeadPosition(), 0};
}

QString ExtractValue(QStringView text, QStringView key, QStringView terminator) {
    return ValueView(text, key, terminator).toString();
}
