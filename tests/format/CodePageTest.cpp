// Code page 932: control bytes survive, invalid bytes and unmappable characters, and the
// whole table checked against glibc's CP932 converter.
#include "format/CodePage.h"

#include <gtest/gtest.h>

#include <QString>

#include <iconv.h>

#include <optional>
#include <set>

namespace {

QByteArray Bytes(std::initializer_list<unsigned> values) {
    QByteArray bytes;
    for (unsigned v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// "82 a0" to the two bytes 0x82 0xA0.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// glibc's converter, an implementation independent of ICU; nullopt when it refuses the input.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (IsOpen())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<QByteArray> Convert(QByteArray in) const {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char out[64];
        char* inPtr = in.data();
        std::size_t inLeft = static_cast<std::size_t>(in.size());
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0)
            return std::nullopt;
        return QByteArray(out, static_cast<qsizetype>(sizeof out - outLeft));
    }

private:
    iconv_t m_cd;
};

std::optional<QString> GlibcDecode(const Iconv& cd, const QByteArray& bytes) {
    const auto utf8 = cd.Convert(bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::string ShowHex(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}

QString CodePoints(const QString& text) {
    QString result;
    for (QChar ch : text)
        result += QStringLiteral("U+%1 ").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    return result;
}

TEST(CodePage, AsciiBytesRoundTripByteForByte) {
    QByteArray bytes;
    QString expected;
    for (unsigned b = 0; b < 0x80; ++b) {
        bytes += static_cast<char>(b);
        expected += QChar(static_cast<char16_t>(b));
    }
    // 0x1A, 0x1C and 0x7F among them: some ICU tables swap these control codes.
    const QString text = DecodeAnsi(bytes);
    EXPECT_EQ(text, expected) << CodePoints(text).toStdString();
    EXPECT_EQ(EncodeAnsi(text), bytes);
}

TEST(CodePage, HalfWidthKatakanaAreSingleBytes) {
    QByteArray bytes;
    QString expected;
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {
        bytes += static_cast<char>(b);
        expected += QChar(static_cast<char16_t>(0xFF61 + (b - 0xA1)));
    }
    EXPECT_EQ(DecodeAnsi(bytes), expected);
    EXPECT_EQ(EncodeAnsi(expected), bytes);
}

struct CharCase {
    const char* utf8;
    const char* hex;
};

// Characters of Japanese songs with their Windows code page 932 bytes.
const CharCase kJapanese[] = {
    {"あ", "82 a0"}, {"ん", "82 f1"},
    {"ア", "83 41"}, {"ヴ", "83 94"},
    {"漢", "8a bf"}, {"字", "8e 9a"},
    {"、", "81 41"}, {"ー", "81 5b"},
    {"～", "81 60"}, {"―", "81 5c"},
    {"＼", "81 5f"}, {"∥", "81 61"},
    {"－", "81 7c"}, {"￠", "81 91"},
    {"￢", "81 ca"}, {"①", "87 40"},
    {"Ⅰ", "87 54"},  {"㈱", "87 8a"},
    {"≒", "81 e0"},  {"髙", "fb fc"},
    {"纊", "fa 5c"}, {"ⅰ", "fa 40"},
    {"ｱ", "b1"},     {"\\", "5c"},
    {"~", "7e"},     {"\xEE\x80\x80", "f0 40"}, // user-defined area U+E000
};

TEST(CodePage, JapaneseCharactersMatchWindowsBytesAndGlibc) {
    const Iconv toCp932("CP932", "UTF-8");
    const Iconv fromCp932("UTF-8", "CP932");
    if (!toCp932.IsOpen() || !fromCp932.IsOpen())
        GTEST_SKIP() << "glibc has no CP932 converter here";
    for (const CharCase& c : kJapanese) {
        const QString ch = QString::fromUtf8(c.utf8);
        const QByteArray bytes = Hex(c.hex);
        EXPECT_EQ(EncodeAnsi(ch), bytes) << c.utf8;
        EXPECT_EQ(DecodeAnsi(bytes), ch) << c.utf8;
        EXPECT_EQ(toCp932.Convert(ch.toUtf8()), bytes) << c.utf8;
        EXPECT_EQ(GlibcDecode(fromCp932, bytes), ch) << c.utf8;
    }
}

TEST(CodePage, DuplicateCodesDecodeToOneCharacterThatEncodesToTheFirstCode) {
    // NEC row 13 and the NEC-selected IBM rows repeat characters of the main table; like
    // Windows, the character goes back to one code.
    struct {
        const char* duplicate;
        const char* preferred;
    } cases[] = {{"87 90", "81 e0"},  // ≒
                 {"ee f9", "81 ca"},  // ￢
                 {"ed 40", "fa 5c"},  // 纊
                 {"fa 4a", "87 54"}}; // Ⅰ
    for (const auto& c : cases) {
        const QString text = DecodeAnsi(Hex(c.duplicate));
        ASSERT_EQ(text.size(), 1) << c.duplicate;
        EXPECT_NE(text.front().unicode(), 0xFFFD) << c.duplicate;
        EXPECT_EQ(EncodeAnsi(text), Hex(c.preferred)) << c.duplicate;
    }
}

struct InvalidCase {
    const char* hex;
    const char16_t* text;
};

class InvalidBytesTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidBytesTest, BecomeReplacementCharacters) {
    const QByteArray bytes = Hex(GetParam().hex);
    EXPECT_EQ(DecodeAnsi(bytes), QString::fromUtf16(GetParam().text)) << ShowHex(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, InvalidBytesTest,
    ::testing::Values(InvalidCase{"80", u"\uFFFD"}, InvalidCase{"a0", u"\uFFFD"},
                      InvalidCase{"fd fe ff", u"\uFFFD\uFFFD\uFFFD"},
                      // A lead byte at the end, or before a byte that cannot trail it: the
                      // next byte is read on its own, so a line end survives.
                      InvalidCase{"61 82", u"a\uFFFD"}, InvalidCase{"82 0d 0a", u"\uFFFD\r\n"},
                      InvalidCase{"82 7f", u"\uFFFD\u007F"},
                      InvalidCase{"82 20 82 a0", u"\uFFFD \u3042"},
                      // An unassigned pair is one character.
                      InvalidCase{"85 40 78", u"\uFFFDx"}, InvalidCase{"ef 40", u"\uFFFD"},
                      InvalidCase{"fc fc", u"\uFFFD"}));

struct UnmappableCase {
    const char16_t* text;
    const char* bytes;
};

class UnmappableTest : public ::testing::TestWithParam<UnmappableCase> {};

TEST_P(UnmappableTest, BecomesQuestionMark) {
    EXPECT_EQ(EncodeAnsi(QString::fromUtf16(GetParam().text)), QByteArray(GetParam().bytes));
}

TEST_P(UnmappableTest, IsFoundAndReplacedAsTheWriterWouldWriteIt) {
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_FALSE(UnencodableChars(text).isEmpty());
    EXPECT_EQ(WithUnencodableReplaced(text), DecodeAnsi(EncodeAnsi(text)));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, UnmappableTest,
    ::testing::Values(UnmappableCase{u"caf\u00E9", "caf?"}, UnmappableCase{u"\u4E02", "?"},
                      UnmappableCase{u"\uFFFD", "?"},
                      // One character beyond the BMP is one "?".
                      UnmappableCase{u"a\U0001F3B5b", "a?b"},
                      UnmappableCase{u"\xD800x\xDC00", "?x?"},
                      // ICU drops these without output; they must not vanish silently.
                      UnmappableCase{u"a\u200Bb\u00ADc\uFE0F", "a?b?c?"},
                      // ICU maps this private-use character one way onto № (0x8782).
                      UnmappableCase{u"\uF86F", "?"}));

// glibc maps these JIS variants one way onto code page 932 characters (¢ onto ￠, ¥ onto
// the backslash, 〜 onto ～, ...). Windows' code page 932 table has no entry for them, so here
// they become "?" like any other character outside the code page.
const std::set<char16_t> kGlibcOneWayFallbacks = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014,
                                                  0x2016, 0x203E, 0x2212, 0x301C};

TEST(CodePage, EveryDoubleBytePairDecodesAsGlibcDoes) {
    const Iconv fromCp932("UTF-8", "CP932");
    if (!fromCp932.IsOpen())
        GTEST_SKIP() << "glibc has no CP932 converter here";
    int assigned = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray pair = Bytes({lead, trail});
            const auto expected = GlibcDecode(fromCp932, pair);
            const QString text = DecodeAnsi(pair);
            if (expected) {
                ++assigned;
                EXPECT_EQ(text, *expected) << ShowHex(pair);
            } else {
                EXPECT_EQ(text, QStringLiteral("\uFFFD")) << ShowHex(pair);
            }
        }
    }
    // 6,879 of JIS X 0208, 83 of NEC row 13, 374 NEC-selected and 388 IBM extensions, and
    // 1,880 of the user-defined area.
    EXPECT_EQ(assigned, 9604);
    for (unsigned b : {0x80U, 0xA0U, 0xFDU, 0xFEU, 0xFFU})
        EXPECT_FALSE(GlibcDecode(fromCp932, Bytes({b})));
}

TEST(CodePage, EveryBmpCharacterEncodesAsGlibcDoes) {
    const Iconv toCp932("CP932", "UTF-8");
    if (!toCp932.IsOpen())
        GTEST_SKIP() << "glibc has no CP932 converter here";
    int mapped = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString ch(QChar(static_cast<char16_t>(u)));
        const QByteArray bytes = EncodeAnsi(ch);
        const auto expected = toCp932.Convert(ch.toUtf8());
        const std::string where =
            QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0')).toStdString();
        if (kGlibcOneWayFallbacks.count(static_cast<char16_t>(u))) {
            EXPECT_TRUE(expected) << where;
            EXPECT_EQ(bytes, QByteArray("?")) << where;
        } else if (expected) {
            ++mapped;
            EXPECT_EQ(bytes, *expected) << where;
        } else {
            EXPECT_EQ(bytes, QByteArray("?")) << where;
        }
    }
    // 128 ASCII, 63 half-width katakana, and the double-byte characters without duplicates.
    EXPECT_GT(mapped, 9000);
}

TEST(CodePage, MixedTextRoundTripsAcrossAsciiRunBoundaries) {
    // ASCII runs of every length around the eight-byte steps of the fast path.
    for (int run = 0; run < 20; ++run) {
        const QString text = QString(run, u'a') + QStringLiteral("あｱ漢") + QString(run, u'\x7F') +
                             QStringLiteral("①");
        const QByteArray bytes = EncodeAnsi(text);
        EXPECT_EQ(bytes.size(), 2 * run + 7) << run;
        EXPECT_EQ(DecodeAnsi(bytes), text) << run;
    }
}

TEST(CodePage, ConversionIntoABufferReplacesWhatItHeld) {
    QString text = QStringLiteral("a much longer text than the next one");
    QByteArray bytes = "leftover bytes of an earlier line";
    for (const QString& line : {QStringLiteral("[%3:ピアノ]ab"), QString(), QStringLiteral("x")}) {
        DecodeAnsiInto(EncodeAnsi(line), text);
        EXPECT_EQ(text, line);
        EncodeAnsiInto(line, bytes);
        EXPECT_EQ(bytes, EncodeAnsi(line));
    }
}

TEST(CodePage, EmptyInput) {
    EXPECT_TRUE(DecodeAnsi(QByteArrayView()).isEmpty());
    EXPECT_TRUE(EncodeAnsi(QStringView()).isEmpty());
}

} // namespace

// The query and the replacement agree with the writer on every character of the BMP: what a
// paste keeps is what Save writes and reading gives back.
TEST(CodePage, UnencodableCharsAreWhatTheWriterCannotWrite) {
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString text(QChar(static_cast<char16_t>(u)));
        const QByteArray bytes = EncodeAnsi(text);
        const bool bLost = bytes == "?" && u != u'?';
        ASSERT_EQ(UnencodableChars(text), bLost ? QList<char32_t>{u} : QList<char32_t>{})
            << static_cast<unsigned>(u);
        ASSERT_EQ(WithUnencodableReplaced(text), bLost ? QStringLiteral("?") : text)
            << static_cast<unsigned>(u);
    }
    // Each character once, in the order met; a character beyond the BMP is one.
    EXPECT_EQ(UnencodableChars(u"a\U0001F3B5歌\u00E9\U0001F3B5ｱ\u00E9"),
              (QList<char32_t>{0x1F3B5, 0xE9}));
    EXPECT_EQ(WithUnencodableReplaced(u"a\U0001F3B5歌\u00E9ｱ"), QStringLiteral("a?歌?ｱ"));
}
