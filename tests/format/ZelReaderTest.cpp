// The song file reader: magic, keys found only at line starts, values, tracks, and files
// that are large, odd or hostile. The tracks are checked as the reader gives them, before the
// document aligns the song (CZelCode::KeepLinesAsRead).
#include "format/ZelReader.h"

#include "format/CodePage.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Lines joined into file bytes, every line ended by CR LF (text is encoded as code page 932).
QByteArray File(std::initializer_list<const char*> lines) {
    // The literals are UTF-8 and pass through QString, so a Japanese title in a test reaches the
    // reader as code page 932 bytes, as in a real song file.
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return EncodeAnsi(text);
}

// The tokens of a track as the reader appended them.
std::vector<CZelObj> AsRead(const CZelCode& code, int t) {
    // An optional without a value reads as an empty list, so a check for emptiness does not tell a
    // track without tokens from one the code holds no lines for.
    return code.TokensAsRead(t).value_or(std::vector<CZelObj>{});
}

// Joins the tokens back into song text, so a test can compare a track with a literal. What the
// reader dropped on the way does not show up again: a line end inside the notes is missing here.
QString ReadText(const CZelCode& code, int t) {
    QString text;
    for (const CZelObj& obj : AsRead(code, t))
        text += obj.FormatToken();
    return text;
}

// Gives one text for each track from 0 to TRACK_COUNT - 1, so a comparison also catches text that
// landed in a wrong track.
QStringList ReadTexts(const CZelCode& code) {
    QStringList texts;
    for (int t = 0; t < TRACK_COUNT; ++t)
        texts << ReadText(code, t);
    return texts;
}

// Shared fixture: one header and one song body that Load fills. A test may call Load several times
// on the same pair, and what the earlier call left must then be replaced, not added to.
class Reader : public ::testing::Test {
protected:
    // Must run before the first Load, because the tests look at tokens through TokensAsRead. Tests
    // below that make their own CZelCode make this call themselves.
    Reader() { code.KeepLinesAsRead(); }
    // Passes no loss list; that argument of LoadSongBytes is optional and has its own tests in
    // ReadLossTest.
    bool Load(QByteArrayView bytes) { return LoadSongBytes(bytes, header, code); }
    QString Track(int t) const { return ReadText(code, t); }

    // Collects the message boxes raised during the test, so accepted files can be checked for
    // silence and rejected ones for the exact message.
    ScopedMessageLog messages;
    CZelHeader header;
    CZelCode code;
};

// A whole file in section order. The Comment line holds the four characters backslash, r,
// backslash, n, which the reader turns into a real CR LF. Tracks 2 to 17 have a key with nothing
// after it, which must give no tokens.
TEST_F(Reader, SongFromWriterLayoutFillsHeaderAndTracks) {
    ASSERT_TRUE(Load(File({"TZEL;",
                           "",
                           "[Program]",
                           "Version=ZELEdit ver1.0.1.4",
                           "",
                           "[FileData]",
                           "Builder=作者",
                           "Title=曲名",
                           "Comment=一行目\\r\\n二行目",
                           "Device=GS",
                           "TimeBase=960",
                           "",
                           "[SoundTest]",
                           "Track=2",
                           "Octave=-1",
                           "Rhythm=1",
                           "Program=25",
                           "",
                           "[Code]",
                           "0=[%8][#3:120]",
                           "1=[]cd",
                           "2=",
                           "3=",
                           "4=",
                           "5=",
                           "6=",
                           "7=",
                           "8=",
                           "9=",
                           "10=",
                           "11=",
                           "12=",
                           "13=",
                           "14=",
                           "15=",
                           "16=",
                           "17=",
                           "18=[$7:ボリューム]ab"})));
    EXPECT_EQ(header.m_strBuilder, QStringLiteral("作者"));
    EXPECT_EQ(header.m_strTitle, QStringLiteral("曲名"));
    EXPECT_EQ(header.m_strComment, QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(header.m_strDevice, QStringLiteral("GS"));
    EXPECT_EQ(header.m_nTimeBase, 960);
    EXPECT_EQ(header.m_nTrack, 2);
    EXPECT_EQ(header.m_nOctave, -1);
    EXPECT_TRUE(header.m_bRhythm);
    EXPECT_EQ(header.m_nProgram, 25);
    EXPECT_EQ(Track(0), QStringLiteral("[%8][#3:120]"));
    EXPECT_EQ(Track(1), QStringLiteral("[]cd"));
    EXPECT_EQ(Track(18), QStringLiteral("[$7:ボリューム]ab"));
    for (int t = 2; t < 18; ++t)
        EXPECT_TRUE(AsRead(code, t).empty()) << t;
    // The reader fills the tracks without moving the cursor.
    EXPECT_EQ(code.m_Cursor, TrackPos{});
    EXPECT_TRUE(messages.log.entries.empty());
}

// The magic needs no line end after it. With no keys at all the two numbers below read as 0,
// whatever a new CZelHeader holds, so they are set by hand; the remaining fields must match a new
// header.
TEST_F(Reader, MagicAloneGivesEmptySongWithZeroNumbers) {
    ASSERT_TRUE(Load("TZEL;"));
    CZelHeader expected;
    expected.m_nTimeBase = 0;
    expected.m_nOctave = 0;
    EXPECT_EQ(header, expected);
    EXPECT_EQ(ReadTexts(code), QStringList(TRACK_COUNT, QString()));
    EXPECT_EQ(code.m_Cursor, (TrackPos{0, 0}));
}

// Loads the same song twice into the same objects, with sections and keys in different orders.
// Section lines and the unknown key Other have no effect on the result.
TEST_F(Reader, KeysInAnyOrderWithoutSectionsReadTheSame) {
    ASSERT_TRUE(Load(File({"TZEL;", "[Code]", "1=ab", "0=[%1]", "[SoundTest]", "Program=5",
                           "Track=3", "Octave=4", "Rhythm=1", "[FileData]", "TimeBase=96",
                           "Device=d", "Comment=c", "Title=t", "Builder=b"})));
    // Copied here because the second Load overwrites both members.
    CZelHeader shuffled = header;
    const QStringList tracks = ReadTexts(code);

    ASSERT_TRUE(Load(File({"TZEL;", "Other=1", "Builder=b", "Title=t", "", "Comment=c", "Device=d",
                           "TimeBase=96", "Track=3", "Octave=4", "Rhythm=1", "Program=5",
                           "[Unknown]", "0=[%1]", "1=ab"})));
    EXPECT_EQ(header, shuffled);
    EXPECT_EQ(ReadTexts(code), tracks);
    // Ties the result to real values; two loads that both lost the tracks would otherwise still
    // compare equal.
    EXPECT_EQ(tracks.mid(0, 2), (QStringList{QStringLiteral("[%1]"), QStringLiteral("ab")}));
}

// Near misses for a key: Title= straight after the magic, Title= as the tail of SubTitle=, and
// Builder= behind a space. Keys inside a value, such as 1= in A1=B or Title= in a bracket, stay
// part of that value. Of two lines with the same key the earlier one is kept, so track 1 is c and
// not second.
TEST_F(Reader, KeyCountsOnlyAtLineStartAndFirstOneWins) {
    ASSERT_TRUE(Load(File({"TZEL;Title=not at a line start", "SubTitle=not a key",
                           " Builder=indented", "Builder=real", "Title=A1=B",
                           "10=d", // "0=" inside "10=" is not track 0
                           "0=a[%4:x1=y]b[%5:Title=z]", "1=c", "1=second", "Title=second"})));
    EXPECT_EQ(header.m_strTitle, QStringLiteral("A1=B"));
    EXPECT_EQ(header.m_strBuilder, QStringLiteral("real"));
    EXPECT_EQ(Track(0), QStringLiteral("a[%4:x1=y]b[%5:Title=z]"));
    EXPECT_EQ(Track(1), QStringLiteral("c"));
    EXPECT_EQ(Track(10), QStringLiteral("d"));
}

TEST_F(Reader, ValueWithoutLineEndIsEmpty) {
    // The last line is appended raw, since File would have ended it with CR LF. Track 17 is
    // terminated and reads ab, while 18=cd runs to the end of the text and gives nothing.
    const QByteArray bytes = File({"TZEL;", "Title=t", "17=ab"}) + "18=cd";
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Track(17), QStringLiteral("ab"));
    EXPECT_TRUE(AsRead(code, 18).empty());
    EXPECT_EQ(header.m_strTitle, QStringLiteral("t"));
}

// A text without a single CR LF reads with LF, else CR, as its line end; one CR LF anywhere
// keeps CR LF the only line end, and a lone LF or CR stays part of its value.
struct LineEndCase {
    // Becomes the last part of the test name, so it must be unique in the suite and hold only
    // letters and digits.
    const char* name;
    QByteArray bytes;
    const char16_t* title;
    // 0 where the file has no TimeBase line.
    std::int32_t timeBase;
    QStringList tracks; // from track 0 on; the others are empty
};

// Reader is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LineEndTest : public Reader, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndTest, ReadsTheLinesOfTheFile) {
    const LineEndCase& c = GetParam();
    ASSERT_TRUE(Load(c.bytes));
    EXPECT_EQ(header.m_strTitle, QString::fromUtf16(c.title));
    EXPECT_EQ(header.m_nTimeBase, c.timeBase);
    // The case lists the leading tracks only; filling up with empty texts lets one comparison
    // cover the tracks that must stay empty as well.
    QStringList tracks = c.tracks;
    while (tracks.size() < TRACK_COUNT)
        tracks.append(QString());
    EXPECT_EQ(ReadTexts(code), tracks);
    EXPECT_TRUE(messages.log.entries.empty());
}

// Splitting explains the odd rows. LfWinsOverCr has the lines "TZEL;\r0=a" and "Title=b\r0=c", so
// neither 0= is at a line start and the title keeps its CR. In LfCr the lines after the first
// begin with CR, which hides their keys. In OneCrLfKeepsCrLfTheLineEnd the second line runs from
// Title to 1=c, and 2=d has no CR LF behind it. In CrInsideAnLfFile the title keeps its CR, but
// between notes a CR makes no token, so the track is cd.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEndTest,
    ::testing::Values(
        LineEndCase{"LfOnly",
                    "TZEL;\n\nTitle=t\nTimeBase=480\nComment=a\\r\\nb\n0=abc\n1=d\n18=[%1]\n",
                    u"t",
                    480,
                    {u"abc"_s,
                     u"d"_s,
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     u"[%1]"_s}},
        LineEndCase{"CrOnly",
                    "TZEL;\r\rTitle=t\rTimeBase=480\r0=abc\r1=d\r",
                    u"t",
                    480,
                    {u"abc"_s, u"d"_s}},
        // The lone line end is read as CR LF would be: a last line without one reads empty.
        LineEndCase{"LfOnlyLastLineWithoutEnd", "TZEL;\nTitle=t\n0=ab\n1=cd", u"t", 0, {u"ab"_s}},
        LineEndCase{"CrInsideAnLfFile", "TZEL;\nTitle=a\rb\n0=c\rd\n", u"a\rb", 0, {u"cd"_s}},
        // LF and CR but no CR LF: LF is the line end.
        LineEndCase{"LfWinsOverCr", "TZEL;\r0=a\nTitle=b\r0=c\n", u"b\r0=c", 0, {}},
        // Read with LF: the CR before each LF stays in the value.
        LineEndCase{"LfCr", "TZEL;\n\rTitle=t\n\r0=a\n\r", u"", 0, {}},
        LineEndCase{"OneCrLfKeepsCrLfTheLineEnd",
                    "TZEL;\r\nTitle=t\n0=ab\n1=c\r\n2=d\n",
                    u"t\n0=ab\n1=c",
                    0,
                    {}},
        LineEndCase{"CrLfAtTheEndOnly", "TZEL;\nTitle=t\n0=ab\r\n", u"", 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Reader, NulByteEndsTheText) {
    // An array with its size, because a plain char pointer would stop at the inner NUL; the 1
    // taken off is the literal's own terminator. The text the reader sees ends at "1=c", a line
    // without an end, so track 1 is empty along with the keys behind the NUL.
    constexpr char raw[] = "TZEL;\r\n0=ab\r\n1=c\0d\r\n2=e\r\nTitle=t\r\n";
    ASSERT_TRUE(Load(QByteArray(raw, sizeof raw - 1)));
    EXPECT_EQ(Track(0), QStringLiteral("ab"));
    EXPECT_TRUE(AsRead(code, 1).empty());
    EXPECT_TRUE(AsRead(code, 2).empty());
    EXPECT_TRUE(header.m_strTitle.isEmpty());
}

// Keys stand at both ends of more than 20,000,000 bytes, so a reader that stopped at a fixed size
// would lose track 18 and the title.
TEST_F(Reader, FileBeyondAMillionBytesKeepsItsEnd) {
    QByteArray bytes = File({"TZEL;", "0=a"});
    const QByteArray filler = "; a line no key reads, written by another tool\r\n";
    while (bytes.size() < 20'000'000)
        bytes += filler;
    bytes += File({"Title=at the end", "18=[%9]z"});
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Track(0), QStringLiteral("a"));
    EXPECT_EQ(Track(18), QStringLiteral("[%9]z"));
    EXPECT_EQ(header.m_strTitle, QStringLiteral("at the end"));
}

// 0x82 opens a two-byte character in code page 932. If the decoder took the following CR as its
// second byte, the line would have no CR LF and would run on into the next one.
TEST_F(Reader, InvalidCodePageBytesDoNotSwallowLineEnds) {
    ASSERT_TRUE(
        Load(QByteArray("TZEL;\r\nTitle=\x82\r\nBuilder=\x80\xFF\x85\x40x\r\n0=a\x82\r\n")));
    EXPECT_EQ(header.m_strTitle, QStringLiteral("\uFFFD"));
    // Three marks for four bytes: 0x80 and 0xFF give one each, and the pair 0x85 0x40 gives one
    // together, so no @ is left over from 0x40.
    EXPECT_EQ(header.m_strBuilder, QStringLiteral("\uFFFD\uFFFD\uFFFDx"));
    // The replacement character is no note, so it adds no token to the track.
    EXPECT_EQ(Track(0), QStringLiteral("a"));
}

// One file with the losses expected from it, in the order they are reported. The number in a loss
// is the line, counted from 1.
struct LossCase {
    const char* name;
    QByteArray bytes;
    CReadLosses losses;
};

// Takes TestWithParam directly, as it does not build on Reader; the test makes its own header,
// code and message log.
class ReadLossTest : public ::testing::TestWithParam<LossCase> {};

// What a song lost on reading is told by line: the text after a NUL byte, and the header
// texts and track lines holding bytes that are no code page 932.
TEST_P(ReadLossTest, IsReportedByLine) {
    const LossCase& c = GetParam();
    ScopedMessageLog messages;
    CZelHeader header;
    CZelCode code;
    code.KeepLinesAsRead();
    // Starts with a stale entry on purpose: the load must replace the list, not add to it, or the
    // cases that expect no loss would fail.
    CReadLosses losses{{CReadLoss::NUL_CUT, 99}};
    ASSERT_TRUE(LoadSongBytes(c.bytes, header, code, &losses));
    EXPECT_EQ(losses, c.losses);
    // Losses are told through the list alone; no message box appears for a file that was accepted.
    EXPECT_TRUE(messages.log.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadLossTest,
    ::testing::Values(
        LossCase{"Clean", QByteArray("TZEL;\r\nTitle=\x89\xcc\r\n0=ab\r\n"), {}},
        LossCase{"NulOnLineThree",
                 QByteArray("TZEL;\r\n0=ab\r\n1=c\0d\r\n2=e\r\n", 25),
                 {{CReadLoss::NUL_CUT, 3}}},
        // Only NUL bytes after the first one: nothing is lost.
        LossCase{"TrailingNuls", QByteArray("TZEL;\r\n0=ab\r\n\0\0", 15), {}},
        LossCase{"Undecodable",
                 QByteArray("TZEL;\r\nTitle=\x82\r\nTimeBase=9\xFF\r\n0=a\r\n1=[%1:\x80]\r\n"
                            "Comment=ok\r\nDevice=\xFD\r\n"),
                 {{CReadLoss::UNDECODABLE, 2},
                  {CReadLoss::UNDECODABLE, 5},
                  {CReadLoss::UNDECODABLE, 7}}},
        // Bytes in lines that no key reads are not part of the song.
        LossCase{"UndecodableInAnIgnoredLine", QByteArray("TZEL;\r\n;\xFF\r\n0=a\r\n"), {}},
        LossCase{"Both",
                 QByteArray("TZEL;\r\n0=\x80\r\n\0Title=t\r\n", 22),
                 {{CReadLoss::UNDECODABLE, 2}, {CReadLoss::NUL_CUT, 3}}},
        // Other line ends are told on the first line, and the other losses on their lines.
        LossCase{"LfOnly", QByteArray("TZEL;\n0=ab\n"), {{CReadLoss::LF_LINE_ENDS, 1}}},
        LossCase{"CrOnly", QByteArray("TZEL;\r0=ab\r"), {{CReadLoss::CR_LINE_ENDS, 1}}},
        LossCase{
            "LfOnlyWithLosses",
            QByteArray("TZEL;\nTitle=\x82\n0=a\n1=b\0c\n2=\xFF\n", 28),
            {{CReadLoss::LF_LINE_ENDS, 1}, {CReadLoss::UNDECODABLE, 2}, {CReadLoss::NUL_CUT, 4}}},
        LossCase{"CrOnlyNulOnLineThree",
                 QByteArray("TZEL;\r0=a\r1\0\r2=b\r", 17),
                 {{CReadLoss::CR_LINE_ENDS, 1}, {CReadLoss::NUL_CUT, 3}}},
        // Line ends after the NUL byte are not read: no line end at all in the text.
        LossCase{
            "LineEndsOnlyAfterNul", QByteArray("TZEL;\0\n0=a\n", 11), {{CReadLoss::NUL_CUT, 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Only backslash r directly followed by backslash n is an escape; either half alone stays as
// written. In the third case the scan passes the first backslash r, since another one follows it,
// converts the middle pair and leaves the last backslash n.
TEST_F(Reader, CommentEscapesBecomeLineBreaks) {
    struct {
        const char* value;
        const char16_t* comment;
    } cases[] = {{"ab\\r\\ncd\\r\\nef", u"ab\r\ncd\r\nef"},
                 {"\\r\\n\\r\\n", u"\r\n\r\n"},
                 {"\\r\\r\\n\\n", u"\\r\r\n\\n"}, // left to right, no overlap
                 {"a\\rb\\nc\\n\\r", u"a\\rb\\nc\\n\\r"},
                 {"", u""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(File({"TZEL;", (QByteArray("Comment=") + c.value).constData()})));
        EXPECT_EQ(header.m_strComment, QString::fromUtf16(c.comment)) << c.value;
    }
}

// The same text is given to a number key and to the flag key, so one row states how both read it.
struct HeaderValueCase {
    const char* line;
    std::int32_t timeBase;
    bool rhythm;
};

class HeaderValueTest : public Reader, public ::testing::WithParamInterface<HeaderValueCase> {};

TEST_P(HeaderValueTest, ReadsNumberAndFlag) {
    const QByteArray line = GetParam().line;
    // The joined byte arrays are temporaries; they live until the whole expression is done, so the
    // pointers handed to File stay valid while it copies them.
    ASSERT_TRUE(
        Load(File({"TZEL;", ("TimeBase=" + line).constData(), ("Rhythm=" + line).constData()})));
    EXPECT_EQ(header.m_nTimeBase, GetParam().timeBase);
    EXPECT_EQ(header.m_bRhythm, GetParam().rhythm);
}

// The flag is set by the exact text 1 and by nothing that merely has the value 1, such as 01 or a
// 1 with a space. The number skips leading spaces, takes a sign and reads digits up to the first
// other character: " 960x" gives 960 and x960 gives 0. Too large a value stops at the int32
// maximum, and full-width digits count as digits.
INSTANTIATE_TEST_SUITE_P(
    Values, HeaderValueTest,
    ::testing::Values(HeaderValueCase{"1", 1, true}, HeaderValueCase{" 1", 1, false},
                      HeaderValueCase{"01", 1, false}, HeaderValueCase{"1 ", 1, false},
                      HeaderValueCase{"", 0, false}, HeaderValueCase{"2", 2, false},
                      HeaderValueCase{" 960x", 960, false}, HeaderValueCase{"x960", 0, false},
                      HeaderValueCase{"-480", -480, false}, HeaderValueCase{"+12", 12, false},
                      HeaderValueCase{"99999999999", std::numeric_limits<std::int32_t>::max(),
                                      false},
                      HeaderValueCase{"４８０", 480, false}));

// The header is given a title and a set flag first, to show that a key missing from the file
// clears the old value instead of leaving it.
TEST_F(Reader, MissingKeysGiveEmptyValues) {
    header.m_strTitle = QStringLiteral("old");
    header.m_bRhythm = true;
    ASSERT_TRUE(Load(File({"TZEL;", "Builder=b"})));
    EXPECT_EQ(header.m_strBuilder, QStringLiteral("b"));
    EXPECT_TRUE(header.m_strTitle.isEmpty());
    EXPECT_FALSE(header.m_bRhythm);
    EXPECT_EQ(header.m_nProgram, 0);
}

struct MagicCase {
    const char* name;
    QByteArray bytes;
};

class WrongMagicTest : public Reader, public ::testing::WithParamInterface<MagicCase> {};

// A rejected file treats the two parts differently: the header keeps what it had, but the song
// body is emptied and the cursor goes back to the start. Both are filled beforehand so that the
// difference shows.
TEST_P(WrongMagicTest, IsRejectedWithMessageAndEmptyBody) {
    FillTracks(code, {"abc", "[%1]"});
    header.m_strTitle = QStringLiteral("kept");
    const CZelHeader before = header;

    EXPECT_FALSE(Load(GetParam().bytes));

    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(messages.log.entries.size(), 1U);
    EXPECT_EQ(messages.log.entries[0].text, QStringLiteral("予期しないファイル形式です。"));
    EXPECT_EQ(messages.log.entries[0].caption, QStringLiteral("ZelEdit"));
    EXPECT_EQ(messages.log.entries[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(header, before);
    EXPECT_EQ(ReadTexts(code), QStringList(TRACK_COUNT, QString()));
    EXPECT_EQ(code.m_Cursor, (TrackPos{0, 0}));
}

// The magic must be the very first bytes and match in case. CutByNul ends as TZE and Utf16 as T,
// since the text stops at the first NUL. FullWidth starts with the two-byte full-width T, which
// does not count as the ASCII letter.
INSTANTIATE_TEST_SUITE_P(
    Files, WrongMagicTest,
    ::testing::Values(MagicCase{"Empty", QByteArray()}, MagicCase{"Short", "TZEL"},
                      MagicCase{"LowerCase", "tzel;\r\n0=a\r\n"},
                      MagicCase{"ByteOrderMark", "\xEF\xBB\xBFTZEL;\r\n0=a\r\n"},
                      MagicCase{"LeadingSpace", " TZEL;\r\n"}, MagicCase{"Colon", "TZEL:\r\n"},
                      MagicCase{"FullWidth", "\x82\x73ZEL;\r\n"},
                      MagicCase{"CutByNul", QByteArray("TZE\0L;\r\n", 8)},
                      MagicCase{"Utf16", QByteArray("T\0Z\0E\0L\0;\0", 10)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReaderArchive, LoadSongReadsTheWholeStream) {
    QByteArray bytes = File({"TZEL;", "0=a", "Title=x"});
    // The empty first line ends the long run of spaces with CR LF; without it 18= would stand in
    // the middle of a line and not be read as a key.
    bytes += QByteArray(2'000'000, ' ') + File({"", "18=b"});
    // QBuffer works on this byte array without copying it, so the array must outlive the buffer
    // and the archive.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CArchive ar(&buffer, CArchive::load, QStringLiteral("song.zel"));
    CZelHeader header;
    CZelCode code;
    code.KeepLinesAsRead();
    ASSERT_TRUE(LoadSong(ar, header, code));
    EXPECT_EQ(ReadText(code, 0), QStringLiteral("a"));
    EXPECT_EQ(ReadText(code, 18), QStringLiteral("b"));
    EXPECT_EQ(header.m_strTitle, QStringLiteral("x"));
}

// Works on plain text with a terminator of the caller's choice. The first k= wins over the second,
// x= has no semicolon after it and so gives nothing, and a bare = is found in the text but not at
// a line start.
TEST(ExtractValueTest, TakesTheTextUpToTheTerminator) {
    const QString text = QStringLiteral("k=1;\r\nk=2;\r\nx=3");
    EXPECT_EQ(ExtractValue(text, u"k=", u";"), QStringLiteral("1"));
    EXPECT_EQ(ExtractValue(text, u"x=", u";"), QString());
    EXPECT_EQ(ExtractValue(text, u"=", u";"), QString());
    EXPECT_EQ(ExtractValue(QString(), u"k=", u"\r\n"), QString());
}

// Files that could make a careless reader crash or take quadratic time. They are loaded, not
// timed; each checks what can still be said of the result.
struct HostileCase {
    const char* name;
    // A function instead of ready bytes, so that the many megabytes are built when the case runs
    // and freed after the load, not held for all cases from the start of the program.
    QByteArray (*make)();
    // Receives the load's result too, because one of the cases must be rejected.
    void (*check)(bool accepted, const CZelHeader& header, const CZelCode& code);
};

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, LoadsWithoutHarm) {
    // Also collects the message raised by the case whose magic is wrong.
    ScopedMessageLog messages;
    CZelHeader header;
    CZelCode code;
    code.KeepLinesAsRead();
    const bool accepted = LoadSongBytes(GetParam().make(), header, code);
    GetParam().check(accepted, header, code);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    ::testing::Values(
        HostileCase{"MillionOpenBrackets",
                    [] { return "TZEL;\r\n0=ab" + QByteArray(1'000'000, '[') + "\r\n1=c\r\n"; },
                    [](bool accepted, const CZelHeader&, const CZelCode& code) {
                        EXPECT_TRUE(accepted);
                        // A bracket that is not closed makes no token, so the million of them
                        // vanish, and the line end still closes the track before 1=c.
                        EXPECT_EQ(ReadText(code, 0), QStringLiteral("ab"));
                        EXPECT_EQ(ReadText(code, 1), QStringLiteral("c"));
                    }},
        HostileCase{
            "TenMegabyteLine",
            [] { return "TZEL;\r\n0=[%1:" + QByteArray(10'000'000, 'v') + "]a\r\n1=b\r\n"; },
            [](bool accepted, const CZelHeader&, const CZelCode& code) {
                EXPECT_TRUE(accepted);
                // The long bracket is one token and the note a the second; ASSERT, as the next
                // line reads the first one.
                ASSERT_EQ(AsRead(code, 0).size(), 2U);
                EXPECT_EQ(AsRead(code, 0).at(0).m_strText.size(), 10'000'000);
                EXPECT_EQ(ReadText(code, 1), QStringLiteral("b"));
            }},
        HostileCase{"MillionsOfKeysInsideValues",
                    [] {
                        QByteArray bytes = "TZEL;\r\nTitle=";
                        for (int i = 0; i < 2'000'000; ++i)
                            bytes += "0=1=";
                        return bytes + "\r\n0=a\r\n1=b\r\n";
                    },
                    [](bool accepted, const CZelHeader& header, const CZelCode& code) {
                        EXPECT_TRUE(accepted);
                        // 2,000,000 rounds of the four characters 0=1= make 8,000,000, all title
                        // text because none of the keys starts a line.
                        EXPECT_EQ(header.m_strTitle.size(), 8'000'000);
                        EXPECT_EQ(ReadText(code, 0), QStringLiteral("a"));
                        EXPECT_EQ(ReadText(code, 1), QStringLiteral("b"));
                    }},
        HostileCase{"MillionsOfTrackLines",
                    [] {
                        QByteArray bytes = "TZEL;";
                        for (int i = 0; i < 2'000'000; ++i)
                            bytes += "\r\n0=";
                        return bytes + "\r\n";
                    },
                    [](bool accepted, const CZelHeader& header, const CZelCode& code) {
                        EXPECT_TRUE(accepted);
                        EXPECT_TRUE(header.m_strTitle.isEmpty());
                        // The same key two million times, each with an empty value.
                        EXPECT_TRUE(AsRead(code, 0).empty());
                    }},
        // Each lone line end becomes a CR LF: twice the text, still one pass.
        HostileCase{"MillionsOfLfLines",
                    [] {
                        QByteArray bytes = "TZEL;";
                        for (int i = 0; i < 2'000'000; ++i)
                            bytes += "\n1=a";
                        return bytes + "\n0=[%1:" + QByteArray(5'000'000, '\r') + "]\n";
                    },
                    [](bool accepted, const CZelHeader&, const CZelCode& code) {
                        EXPECT_TRUE(accepted);
                        EXPECT_EQ(ReadText(code, 1), QStringLiteral("a"));
                        ASSERT_EQ(AsRead(code, 0).size(), 1U);
                        // The file has no CR LF, as a bracket stands between the last CR and the
                        // LF, so LF ends the lines. Inside a bracket the CRs are kept as value
                        // text, unlike a CR between notes.
                        EXPECT_EQ(AsRead(code, 0).at(0).m_strText.size(), 5'000'000);
                    }},
        HostileCase{"MillionsOfCrOnlyLines",
                    [] {
                        QByteArray bytes = "TZEL;";
                        // Four million CRs give that many empty lines before the one key, which
                        // must still be found at its line start.
                        for (int i = 0; i < 2'000'000; ++i)
                            bytes += "\r\r";
                        return bytes + "18=b\r";
                    },
                    [](bool accepted, const CZelHeader&, const CZelCode& code) {
                        EXPECT_TRUE(accepted);
                        EXPECT_EQ(ReadText(code, 18), QStringLiteral("b"));
                    }},
        HostileCase{
            "RandomBinary",
            [] {
                // The fixed seed gives the same bytes in every run, so a failure can be repeated.
                std::mt19937 random(932);
                QByteArray bytes = "TZEL;";
                for (int i = 0; i < 4'000'000; ++i)
                    bytes += static_cast<char>(random() & 0xFF);
                return bytes;
            },
            [](bool accepted, const CZelHeader&, const CZelCode&) { EXPECT_TRUE(accepted); }},
        HostileCase{
            "EveryByteValueRepeated",
            [] {
                QByteArray bytes = "TZEL;\r\n0=";
                for (int round = 0; round < 1000; ++round)
                    for (int b = 1; b < 256; ++b)
                        bytes += static_cast<char>(b);
                return bytes;
            },
            [](bool accepted, const CZelHeader&, const CZelCode&) { EXPECT_TRUE(accepted); }},
        HostileCase{"BinaryWithoutMagic", [] { return QByteArray(5'000'000, '\xFF'); },
                    [](bool accepted, const CZelHeader&, const CZelCode& code) {
                        EXPECT_FALSE(accepted);
                        EXPECT_TRUE(AsRead(code, 0).empty());
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
