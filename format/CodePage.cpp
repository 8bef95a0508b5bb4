// Code page 932 conversion: ASCII and half-width katakana by arithmetic, double-byte
// characters through ICU ("windows-31j"), each looked up once and kept in a table.
#include "format/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char kUnmappable = '?';
constexpr const char* kIcuName = "windows-31j";

constexpr bool IsLeadByte(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(unsigned b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
constexpr bool IsKanaByte(unsigned b) {
    return b >= 0xA1 && b <= 0xDF;
}
constexpr bool IsKanaChar(char16_t u) {
    return u >= 0xFF61 && u <= 0xFF9F;
}
constexpr bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// 60 lead bytes by 189 trail slots (0x40-0xFC; the slot of 0x7F stays unused).
constexpr std::size_t kLeadCount = 60;
constexpr std::size_t kTrailSlots = 0xFC - 0x40 + 1;

constexpr std::size_t PairSlot(unsigned lead, unsigned trail) {
    const unsigned row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return row * kTrailSlots + (trail - 0x40);
}

// The tables fill lazily: 0 means "not looked up yet" (no double-byte character decodes to
// U+0000 and no character encodes to byte 0 through them). Entries are atomics so that a
// conversion on another thread never races; two threads at worst compute the same value.
std::array<std::atomic<std::uint16_t>, kLeadCount * kTrailSlots> g_decodeTable{};
std::array<std::atomic<std::uint16_t>, 0x10000> g_encodeTable{};

// ICU's answer for one pair, if it is a real character. ICU gives U+001A or U+FFFD for an
// unassigned pair; every assigned pair decodes to a single character at or above U+0080.
char16_t DecodePairByIcu(unsigned lead, unsigned trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    // A fresh decoder per pair carries no state over from an earlier look-up.
    QStringDecoder decoder(kIcuName);
    if (!decoder.isValid())
        return kReplacement;
    const QString text = decoder.decode(QByteArrayView(pair, 2));
    if (text.size() != 1)
        return kReplacement;
    const char16_t u = text.front().unicode();
    if (u < 0x80 || u == kReplacement || IsSurrogate(u))
        return kReplacement;
    return u;
}

char16_t DecodePair(unsigned lead, unsigned trail) {
    std::atomic<std::uint16_t>& entry = g_decodeTable[PairSlot(lead, trail)];
    std::uint16_t u = entry.load(std::memory_order_relaxed);
    if (u == 0) {
        u = DecodePairByIcu(lead, trail);
        entry.store(u, std::memory_order_relaxed);
    }
    return u;
}

// The bytes of one character other than ASCII and half-width katakana, as (lead << 8) |
// trail, or "?". ICU's result counts only when it decodes back to the same character: that
// turns away its substitution (0xFC 0xFC), the characters it drops without output (soft
// hyphen, zero-width and variation marks) and its one-way fallbacks.
std::uint16_t EncodeCharByIcu(char16_t u) {
    if (IsSurrogate(u) || u == kReplacement)
        return static_cast<std::uint16_t>(kUnmappable);
    QStringEncoder encoder(kIcuName);
    if (!encoder.isValid())
        return static_cast<std::uint16_t>(kUnmappable);
    const QByteArray bytes = encoder.encode(QStringView(&u, 1));
    if (bytes.size() != 2)
        return static_cast<std::uint16_t>(kUnmappable);
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (!IsLeadByte(lead) || !IsTrailByte(trail) || DecodePair(lead, trail) != u)
        return static_cast<std::uint16_t>(kUnmappable);
    return static_cast<std::uint16_t>((lead << 8) | trail);
}

std::uint16_t EncodeChar(char16_t u) {
    std::atomic<std::uint16_t>& entry = g_encodeTable[u];
    std::uint16_t code = entry.load(std::memory_order_relaxed);
    if (code == 0) {
        code = EncodeCharByIcu(u);
        entry.store(code, std::memory_order_relaxed);
    }
    return code;
}

// The length of the run of bytes below 0x80 at the start of p, eight bytes at a time.
qsizetype AsciiRun(const unsigned char* p, qsizetype n) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if ((word & 0x8080808080808080U) != 0)
            break;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

} // namespace

void DecodeAnsiInto(QByteArrayView bytes, QString& text) {
    const qsizetype n = bytes.size();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // Every byte gives at most one character.
    text.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype i = 0;
    qsizetype o = 0;
    while (i < n) {
        const qsizetype run = AsciiRun(in + i, n - i);
        for (qsizetype k = 0; k < run; ++k)
            out[o + k] = in[i + k];
        i += run;
        o += run;
        if (i == n)
            break;
        const unsigned b = in[i];
        if (IsKanaByte(b)) {
            out[o++] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
            ++i;
        } else if (IsLeadByte(b) && i + 1 < n && IsTrailByte(in[i + 1])) {
            out[o++] = DecodePair(b, in[i + 1]);
            i += 2;
        } else {
            // A stray byte, or a lead byte without its trail: the next byte starts afresh,
            // so a cut character never swallows the CR LF after it.
            out[o++] = kReplacement;
            ++i;
        }
    }
    text.truncate(o);
}

QString DecodeAnsi(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return QString();
    QString text;
    DecodeAnsiInto(bytes, text);
    return text;
}

void EncodeAnsiInto(QStringView text, QByteArray& bytes) {
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    // Every character gives at most two bytes.
    bytes.resize(2 * n);
    char* out = bytes.data();
    qsizetype i = 0;
    qsizetype o = 0;
    while (i < n) {
        while (i < n && in[i] < 0x80)
            out[o++] = static_cast<char>(in[i++]);
        if (i == n)
            break;
        const char16_t u = in[i];
        if (IsKanaChar(u)) {
            out[o++] = static_cast<char>(u - 0xFF61 + 0xA1);
            ++i;
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // One character outside the BMP: one replacement, not one per half.
            out[o++] = kUnmappable;
            i += 2;
            continue;
        }
        const std::uint16_t code = EncodeChar(u);
        if (code < 0x100) {
            out[o++] = static_cast<char>(code);
        } else {
            out[o++] = static_cast<char>(code >> 8);
            out[o++] = static_cast<char>(code & 0xFF);
        }
        ++i;
    }
    bytes.truncate(o);
}

QByteArray EncodeAnsi(QStringView text) {
    if (text.isEmpty())
        return QByteArray();
    QByteArray bytes;
    EncodeAnsiInto(text, bytes);
    return bytes;
}

namespace {

// Calls f(first unit, length in units, code point) for every character of text that
// EncodeAnsi cannot represent.
template <class F> void ForEachUnencodable(QStringView text, F f) {
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = in[i];
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            f(i, 2, QChar::surrogateToUcs4(u, in[i + 1]));
            i += 2;
            continue;
        }
        if (u >= 0x80 && !IsKanaChar(u) && EncodeChar(u) == static_cast<std::uint16_t>(kUnmappable))
            f(i, 1, static_cast<char32_t>(u));
        ++i;
    }
}

} // namespace

QList<char32_t> UnencodableChars(QStringView text) {
    QList<char32_t> chars;
    ForEachUnencodable(text, [&chars](qsizetype, qsizetype, char32_t c) {
        if (!chars.contains(c))
            chars.append(c);
    });
    return chars;
}

QString WithUnencodableReplaced(QStringView text) {
    QString out;
    qsizetype done = 0;
    ForEachUnencodable(text, [&](qsizetype at, qsizetype length, char32_t) {
        out += text.sliced(done, at - done);
        out += QLatin1Char(kUnmappable);
        done = at + length;
    });
    if (done == 0)
        return text.toString();
    out += text.sliced(done);
    return out;
}
