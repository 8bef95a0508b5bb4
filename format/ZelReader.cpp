// The song file reader: the magic check, the header keys and the 19 track lines.
#include "format/ZelReader.h"

#include "format/CodePage.h"
#include "model/NumberReading.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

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

// The header keys, in the order ReadHeader takes them.
enum HeaderKey { BUILDER, TITLE, COMMENT, DEVICE, TIMEBASE, TRACK, OCTAVE, RHYTHM, PROGRAM };
constexpr const char* kHeaderKeys[] = {"Builder=", "Title=",  "Comment=", "Device=", "TimeBase=",
                                       "Track=",   "Octave=", "Rhythm=",  "Program="};
constexpr int kHeaderKeyCount = PROGRAM + 1;

char16_t Unit(QChar ch) {
    return ch.unicode();
}
char16_t Unit(char ch) {
    return static_cast<unsigned char>(ch);
}

// The values of all 28 keys, found in one pass over the line starts instead of one search
// of the whole text per key: a song of 10 MB is 20 MB of text. Gives what ValueView gives
// for each key. Works on the text, or on the file's bytes: every key is ASCII, and in code
// page 932 a CR LF pair and the ASCII bytes after it are the same characters in the text
// (no lead byte takes CR as its trail), so keys and values stand at the same places.
template <class View> class KeyValues {
public:
    explicit KeyValues(View text) : m_text(text) {
        int nMissing = kHeaderKeyCount + TRACK_COUNT;
        for (qsizetype line = 0; line >= 0 && nMissing > 0;) {
            const qsizetype next = IndexOfCrLf(line);
            nMissing -= Match(line, next);
            line = next < 0 ? -1 : next + 2;
        }
    }
    View Header(HeaderKey key) const { return m_header[key]; }
    View Track(int nTrackNo) const { return m_track[static_cast<std::size_t>(nTrackNo)]; }
    // The line of the file on which a value found here stands, 1 for the first.
    int LineOf(View value) const {
        const qsizetype at = value.data() - m_text.data();
        if constexpr (std::is_same_v<View, QStringView>)
            return 1 + static_cast<int>(m_text.first(at).count(u'\n'));
        else
            return 1 + static_cast<int>(m_text.first(at).count('\n'));
    }

private:
    qsizetype IndexOfCrLf(qsizetype from) const {
        if constexpr (std::is_same_v<View, QStringView>)
            return m_text.indexOf(kCrLf, from);
        else
            return m_text.indexOf(QByteArrayView("\r\n"), from);
    }

    // The length of key when rest starts with it, else 0.
    static qsizetype KeyLength(View rest, const char* key) {
        qsizetype n = 0;
        for (; key[n] != 0; ++n)
            if (n >= rest.size() || Unit(rest[n]) != static_cast<unsigned char>(key[n]))
                return 0;
        return n;
    }

    // The key the line starting at line begins with, if any and if not met before; its value
    // runs to the first CR LF after the key. nEnd: that CR LF of the line, -1 when none.
    // Returns 1 when a key was met for the first time.
    int Match(qsizetype line, qsizetype nEnd) {
        const View rest = m_text.sliced(line);
        View* pValue = nullptr;
        qsizetype nKey = 0;
        const char16_t first = rest.isEmpty() ? 0 : Unit(rest[0]);
        if (first >= u'0' && first <= u'9') {
            // "0=" to "18=": one digit, or "1" and a digit, then "=".
            int n = first - u'0';
            qsizetype i = 1;
            if (n == 1 && rest.size() > 1 && Unit(rest[1]) >= u'0' && Unit(rest[1]) <= u'8') {
                n = 10 + (Unit(rest[1]) - u'0');
                i = 2;
            }
            if (rest.size() > i && Unit(rest[i]) == u'=') {
                if (m_bTrackSeen[static_cast<std::size_t>(n)])
                    return 0;
                m_bTrackSeen[static_cast<std::size_t>(n)] = true;
                pValue = &m_track[static_cast<std::size_t>(n)];
                nKey = i + 1;
            }
        } else {
            for (int k = 0; k < kHeaderKeyCount; ++k) {
                const qsizetype n = KeyLength(rest, kHeaderKeys[k]);
                if (n > 0) {
                    if (m_bHeaderSeen[k])
                        return 0;
                    m_bHeaderSeen[k] = true;
                    pValue = &m_header[k];
                    nKey = n;
                    break;
                }
            }
        }
        if (!pValue)
            return 0;
        // Keys hold no CR, so the line's CR LF, if any, comes after the key.
        if (nEnd >= 0)
            *pValue = m_text.sliced(line + nKey, nEnd - line - nKey);
        return 1;
    }

    View m_text;
    View m_header[kHeaderKeyCount];
    View m_track[TRACK_COUNT];
    bool m_bHeaderSeen[kHeaderKeyCount] = {};
    bool m_bTrackSeen[TRACK_COUNT] = {};
};

// A value as text: unchanged from a text, through the code page from bytes.
QString ValueText(QStringView value) {
    return value.toString();
}
QString ValueText(QByteArrayView value) {
    return DecodeAnsi(value);
}

template <class View> void FillHeader(const KeyValues<View>& values, CZelHeader& header) {
    const auto value = [&values](HeaderKey key) { return ValueText(values.Header(key)); };
    header.m_strBuilder = value(BUILDER);
    header.m_strTitle = value(TITLE);
    header.m_strComment = value(COMMENT).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    header.m_strDevice = value(DEVICE);
    header.m_nTimeBase = ReadNumber(value(TIMEBASE));
    header.m_nTrack = ReadNumber(value(TRACK));
    header.m_nOctave = ReadNumber(value(OCTAVE));
    header.m_bRhythm = value(RHYTHM) == u"1";
    header.m_nProgram = ReadNumber(value(PROGRAM));
}

void FillBody(const KeyValues<QStringView>& values, CZelCode& code) {
    for (int t = 0; t < TRACK_COUNT; ++t)
        code.AppendTokens(t, values.Track(t));
}

constexpr QChar kReplacementChar(0xFFFD);

// From bytes, each line is turned into text on its own, in one buffer for all of them: the
// text of the whole file never exists at once. Track lines that held undecodable bytes go
// to pLosses.
void FillBody(const KeyValues<QByteArrayView>& values, CZelCode& code, CReadLosses* pLosses,
              const CProgressRange& progress) {
    qint64 nTotal = 0;
    for (int t = 0; t < TRACK_COUNT; ++t)
        nTotal += values.Track(t).size();
    qint64 nDone = 0;
    QString line;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        DecodeAnsiInto(values.Track(t), line);
        if (pLosses && line.contains(kReplacementChar))
            pLosses->push_back({CReadLoss::UNDECODABLE, values.LineOf(values.Track(t))});
        code.AppendTokens(t, line);
        nDone += values.Track(t).size();
        progress.Report(nDone, nTotal);
    }
}

// Whether anything but NUL bytes follows the first NUL byte at nul.
bool TextAfterNul(QByteArrayView bytes, qsizetype nul) {
    for (qsizetype i = nul + 1; i < bytes.size(); ++i)
        if (bytes[i] != '\0')
            return true;
    return false;
}

// The header texts that held undecodable bytes (the numbers stop at the first non-digit
// anyway), then the track lines, in the order of the lines.
void CollectLosses(const KeyValues<QByteArrayView>& values, const CZelHeader& header,
                   CReadLosses& losses) {
    const std::pair<HeaderKey, const QString*> texts[] = {
        {BUILDER, &header.m_strBuilder},
        {TITLE, &header.m_strTitle},
        {COMMENT, &header.m_strComment},
        {DEVICE, &header.m_strDevice},
    };
    for (const auto& [key, text] : texts)
        if (text->contains(kReplacementChar))
            losses.push_back({CReadLoss::UNDECODABLE, values.LineOf(values.Header(key))});
}

// The lone line end a text without CR LF is read with: LF, else CR; 0 when the text holds a
// CR LF or no line end at all. In code page 932 no trail byte is a CR or an LF, so the bytes
// hold these exactly where the text does.
char LoneLineEnd(QByteArrayView bytes) {
    if (bytes.indexOf(QByteArrayView("\r\n")) >= 0)
        return 0;
    if (bytes.contains('\n'))
        return '\n';
    return bytes.contains('\r') ? '\r' : 0;
}

// The bytes with each lone line end made a CR LF.
QByteArray WithCrLf(QByteArrayView bytes, char lone) {
    QByteArray out;
    out.reserve(bytes.size() + bytes.count(lone));
    for (qsizetype from = 0; from <= bytes.size();) {
        qsizetype at = bytes.indexOf(lone, from);
        if (at < 0)
            at = bytes.size();
        out.append(bytes.sliced(from, at - from));
        if (at < bytes.size())
            out.append("\r\n", 2);
        from = at + 1;
    }
    return out;
}

bool ReadSong(QByteArrayView bytes, CZelHeader& header, CZelCode& code, CReadLosses* pLosses,
              const CProgressRange& progress, const QString& strFileName) {
    if (pLosses)
        pLosses->clear();
    const QByteArrayView whole = bytes;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // The magic is ASCII: the text starts with it exactly when the bytes do.
    if (!bytes.startsWith(QByteArrayView("TZEL;"))) {
        // Several files of one command line may fail alike: the box names the file.
        AfxMessageBox(QStringLiteral("予期しないファイル形式です。"),
                      strFileName.isEmpty() ? QString() : QDir::toNativeSeparators(strFileName),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const char lone = LoneLineEnd(bytes);
    QByteArray converted;
    if (lone != 0) {
        converted = WithCrLf(bytes, lone);
        bytes = converted;
    }
    const KeyValues<QByteArrayView> values(bytes);
    FillHeader(values, header);
    if (pLosses)
        CollectLosses(values, header, *pLosses);
    FillBody(values, code, pLosses, progress);
    if (pLosses) {
        if (lone != 0)
            pLosses->push_back(
                {lone == '\n' ? CReadLoss::LF_LINE_ENDS : CReadLoss::CR_LINE_ENDS, 1});
        // The NUL byte stood where the text read ends.
        if (nul >= 0 && TextAfterNul(whole, nul))
            pLosses->push_back({CReadLoss::NUL_CUT, values.LineOf(bytes.sliced(bytes.size()))});
        std::stable_sort(
            pLosses->begin(), pLosses->end(),
            [](const CReadLoss& a, const CReadLoss& b) { return a.m_nLine < b.m_nLine; });
        pLosses->erase(std::unique(pLosses->begin(), pLosses->end()), pLosses->end());
    }
    return true;
}

} // namespace

bool LoadSong(CArchive& ar, CZelHeader& header, CZelCode& code, CReadLosses* pLosses,
              const CProgressRange& progress) {
    code.Clear();
    // Reading a file from a local disk is quick beside making its tokens.
    const QByteArray bytes = ar.ReadAll(progress.Part(0, 1, 5));
    return ReadSong(bytes, header, code, pLosses, progress.Part(1, 5, 5), ar.GetFileName());
}

bool LoadSongBytes(QByteArrayView bytes, CZelHeader& header, CZelCode& code, CReadLosses* pLosses) {
    code.Clear();
    return ReadSong(bytes, header, code, pLosses, {}, QString());
}

void ReadHeader(QStringView text, CZelHeader& header) {
    FillHeader(KeyValues<QStringView>(text), header);
}

void ReadBody(QStringView text, CZelCode& code) {
    FillBody(KeyValues<QStringView>(text), code);
}

QString ExtractValue(QStringView text, QStringView key, QStringView terminator) {
    return ValueView(text, key, terminator).toString();
}
