// The song file writer: exact bytes, one write per line, header texts and the comment escape,
// and songs that survive writing and reading back.
#include "format/ZelWriter.h"

#include "format/CodePage.h"
#include "format/ZelReader.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QIODevice>

#include <vector>

namespace {

// Records every write it is given, one entry per call.
class RecordingDevice : public QIODevice {
public:
    // One entry per writeData call, in call order, so an index into this list is the position of a
    // write in the file.
    std::vector<QByteArray> writes;

protected:
    // QIODevice declares this pure virtual, so it needs a body; -1 reports an error, as nothing is
    // ever read from this device.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        // The bytes are copied because the caller's buffer need not outlive the call. Returning
        // the full length reports a complete write, so no rest is left to be sent as a second
        // entry.
        writes.emplace_back(data, static_cast<qsizetype>(len));
        return len;
    }
};

// A default header and 19 empty tracks, numbered 0 to 18. The values 480, 3 and 0 are the defaults
// of CZelHeader, so a changed default must be changed here too.
constexpr char kNewSong[] = "TZEL;\r\n"
                            "\r\n"
                            "[Program]\r\n"
                            "Version=ZELEdit ver1.0.1.4\r\n"
                            "\r\n"
                            "[FileData]\r\n"
                            "Builder=\r\n"
                            "Title=\r\n"
                            "Comment=\r\n"
                            "Device=\r\n"
                            "TimeBase=480\r\n"
                            "\r\n"
                            "[SoundTest]\r\n"
                            "Track=0\r\n"
                            "Octave=3\r\n"
                            "Rhythm=0\r\n"
                            "Program=0\r\n"
                            "\r\n"
                            "[Code]\r\n"
                            "0=\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=\r\n6=\r\n7=\r\n8=\r\n9=\r\n"
                            "10=\r\n11=\r\n12=\r\n13=\r\n14=\r\n15=\r\n16=\r\n17=\r\n18=\r\n";

// The line of one key as written, without its CR LF.
QByteArray LineOf(const QByteArray& file, const QByteArray& key) {
    // The CR LF in front ties the key to the start of a line: "3=" does not match inside "13=".
    // The first matching line wins, and a key on the very first line of the file is not found.
    const qsizetype start = file.indexOf("\r\n" + key);
    if (start < 0)
        return {};
    // The search starts behind the two bytes of the leading CR LF; from start itself it would find
    // that same pair again.
    const qsizetype end = file.indexOf("\r\n", start + 2);
    return file.mid(start + 2, end - start - 2);
}

TEST(Writer, NewSongGivesExactBytes) {
    EXPECT_EQ(SongBytes(CZelHeader{}, CZelCode{}), QByteArray(kNewSong));
}

TEST(Writer, EachSectionAndTrackLineIsOneWrite) {
    CZelCode code;
    FillTracks(code, {"", "[%8]cd", "[$7:64]"});
    // Token 0 of track 5. Tracks 3 and 4 stay empty, so the write at index 10 also shows that a
    // gap in the filled tracks does not shift the numbering.
    code.m_Cursor = TrackPos{0, 5};
    code.InsertTokensAtCursor(u"[#-1:x]a");
    RecordingDevice device;
    // A device that is not open for writing refuses the data before writeData is reached, and
    // nothing would be recorded.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    CArchive ar(&device, CArchive::store);
    WriteHeader(CZelHeader{}, ar);
    WriteBody(code, ar);

    // Four writes for the header, one for the [Code] line and one for each of the 19 tracks. Track
    // t is therefore at index 5 + t: track 5 at 10, track 18 at 23. This must be an ASSERT, as the
    // indexes below would otherwise run past the list.
    ASSERT_EQ(device.writes.size(), 4U + 1U + 19U);
    EXPECT_EQ(device.writes[0], QByteArray("TZEL;\r\n\r\n"));
    EXPECT_EQ(device.writes[1], QByteArray("[Program]\r\nVersion=ZELEdit ver1.0.1.4\r\n\r\n"));
    EXPECT_TRUE(device.writes[2].startsWith("[FileData]\r\n"));
    EXPECT_TRUE(device.writes[3].startsWith("[SoundTest]\r\n"));
    EXPECT_EQ(device.writes[4], QByteArray("[Code]\r\n"));
    EXPECT_EQ(device.writes[5], QByteArray("0=\r\n"));
    EXPECT_EQ(device.writes[6], QByteArray("1=[%8]cd\r\n"));
    EXPECT_EQ(device.writes[7], QByteArray("2=[$7:64]\r\n"));
    EXPECT_EQ(device.writes[10], QByteArray("5=[#-1:x]a\r\n"));
    EXPECT_EQ(device.writes[23], QByteArray("18=\r\n"));
    QByteArray joined;
    for (const QByteArray& chunk : device.writes)
        joined += chunk;
    // Ties the separate writes to the whole file: put together, they must give the same bytes as
    // SongBytes.
    EXPECT_EQ(joined, SongBytes(CZelHeader{}, code));
}

TEST(Writer, NullEventDropsItsText) {
    // A Null stands in a song opposite an event of another track that is not Null.
    CZelCode code;
    // The event in track 4 shares its column with the Null in track 3, which is what lets that
    // Null stay.
    FillTracks(code, {"", "", "", "[]", "[%1]"});
    CZelObj obj;
    obj.Set(TYPE_NULL, 7, QStringLiteral("lost"));
    code.m_Cursor = TrackPos{0, 3};
    code.SetTokenAtCursor(obj);
    // Makes sure the song still holds the number 7 and the text, so that their absence below comes
    // from writing and not from the edit before it.
    ASSERT_EQ(code.TokenAt(3, 0), obj);
    EXPECT_EQ(LineOf(SongBytes(CZelHeader{}, code), "3="), QByteArray("3=[]"));
}

TEST(Writer, HeaderFieldsAndNumbers) {
    CZelHeader header;
    // The two kanji take two bytes each in code page 932 and the half-width kana takes one, B1,
    // which gives the five bytes expected below.
    header.m_strBuilder = QStringLiteral("作者ｱ");
    header.m_strTitle = QStringLiteral("%s%d%% 100%"); // a value is never a format
    // Neither the accented letter nor the emoji exists in code page 932. The emoji is two UTF-16
    // units but must give a single question mark.
    header.m_strDevice = QStringLiteral("caf\u00E9 \U0001F3B5");
    header.m_nTimeBase = -96;
    header.m_nTrack = 2147483647;
    // The smallest int is spelled as a subtraction because 2147483648 alone does not fit an int.
    header.m_nOctave = -2147483647 - 1;
    header.m_bRhythm = true;
    header.m_nProgram = 127;
    const QByteArray file = SongBytes(header, CZelCode{});
    EXPECT_EQ(LineOf(file, "Builder="), QByteArray("Builder=\x8D\xEC\x8E\xD2\xB1"));
    EXPECT_EQ(LineOf(file, "Title="), QByteArray("Title=%s%d%% 100%"));
    EXPECT_EQ(LineOf(file, "Device="), QByteArray("Device=caf? ?"));
    EXPECT_EQ(LineOf(file, "TimeBase="), QByteArray("TimeBase=-96"));
    EXPECT_EQ(LineOf(file, "Track="), QByteArray("Track=2147483647"));
    EXPECT_EQ(LineOf(file, "Octave="), QByteArray("Octave=-2147483648"));
    EXPECT_EQ(LineOf(file, "Rhythm="), QByteArray("Rhythm=1"));
    EXPECT_EQ(LineOf(file, "Program="), QByteArray("Program=127"));
}

struct CommentCase {
    const char16_t* comment;
    const char* written;      // the Comment line without its CR LF
    // Differs from comment where the text already held typed escape characters, since the file
    // cannot tell those from an escaped line break.
    const char16_t* readBack; // the comment after reading the file back
};

class CommentTest : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentTest, EscapesLineBreaksBothWays) {
    CZelHeader header;
    header.m_strComment = QString::fromUtf16(GetParam().comment);
    const QByteArray file = SongBytes(header, CZelCode{});
    EXPECT_EQ(LineOf(file, "Comment="), QByteArray("Comment=") + GetParam().written);

    CZelHeader read;
    CZelCode code;
    ASSERT_TRUE(LoadSongBytes(file, read, code));
    EXPECT_EQ(read.m_strComment, QString::fromUtf16(GetParam().readBack));
}

// Only a CR directly followed by LF is escaped. In CR CR LF LF the middle pair becomes \r\n as
// four typed characters, while the outer CR and LF stay raw. A lone CR or LF must not end the line
// for the reader. The case "end\r" puts CR CR LF into the file, and the first CR must still come
// back as part of the comment.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentTest,
    ::testing::Values(CommentCase{u"ab\r\ncd", "ab\\r\\ncd", u"ab\r\ncd"},
                      CommentCase{u"\r\n\r\n", "\\r\\n\\r\\n", u"\r\n\r\n"},
                      CommentCase{u"\r\r\n\n", "\r\\r\\n\n", u"\r\r\n\n"},
                      CommentCase{u"a\nb", "a\nb", u"a\nb"}, CommentCase{u"a\rb", "a\rb", u"a\rb"},
                      CommentCase{u"end\r", "end\r", u"end\r"},
                      // Typed escape characters come back as a line break.
                      CommentCase{u"x\\r\\ny", "x\\r\\ny", u"x\r\ny"},
                      CommentCase{u"一行目\r\n二行目",
                                  "\x88\xEA\x8D\x73\x96\xDA\\r\\n\x93\xF1\x8D\x73\x96\xDA",
                                  u"一行目\r\n二行目"}));

TEST(Writer, LineBreakInTitleIsWrittenAsItIs) {
    // Only the comment is escaped; what follows the CR LF reads as a line of its own.
    CZelHeader header;
    header.m_strTitle = QStringLiteral("ab\r\nTrack=9");
    const QByteArray file = SongBytes(header, CZelCode{});
    EXPECT_TRUE(file.contains("Title=ab\r\nTrack=9\r\n"));
    CZelHeader read;
    CZelCode code;
    ASSERT_TRUE(LoadSongBytes(file, read, code));
    EXPECT_EQ(read.m_strTitle, QStringLiteral("ab"));
    // The file holds two Track lines: this one inside [FileData] and the header's own Track=0
    // further down in [SoundTest]. The earlier one is expected to count.
    EXPECT_EQ(read.m_nTrack, 9);
}

// A song that uses every part of the format and text from all over code page 932.
void MakeRichSong(CZelHeader& header, CZelCode& code) {
    header.m_strBuilder = QStringLiteral("ビルダー");
    // The equals sign must not split the value a second time, and the other characters must map to
    // code page 932 and back to the same code points, or the header comparison fails.
    header.m_strTitle = QStringLiteral("A1=B ～―＼ ①髙");
    // The blank line, the brackets and the "0=" look like parts of the file format, but must come
    // back as plain comment text.
    header.m_strComment = QStringLiteral("一行目\r\n\r\n三行目 [x] 0=");
    header.m_strDevice = QStringLiteral("SC-88");
    header.m_nTimeBase = 960;
    header.m_nTrack = 16;
    header.m_nOctave = -1;
    header.m_bRhythm = true;
    header.m_nProgram = 48;
    QStringList lines;
    lines << QStringLiteral("[%8][%3:ﾋﾟｱﾉ 1=x][#120:0=]a-/[%9]");
    // Each track gets a different length, 10 * t notes at the end, so swapped or cut tracks show
    // up. QString::arg replaces only %1 here; "%-5" is no place marker and stays in the text.
    for (int t = 1; t < TRACK_COUNT; ++t)
        lines << QStringLiteral("[$7:%1]opq[]rX[%-5]").arg(t) + QString(t * 10, u'c');
    FillTracks(code, lines);
}

TEST(Writer, SongRoundTripsByteForByte) {
    for (bool rich : {false, true}) {
        CZelHeader header;
        CZelCode code;
        if (rich)
            MakeRichSong(header, code);
        const QByteArray first = SongBytes(header, code);

        CZelHeader read;
        CZelCode readCode;
        // Collects messages while the song is read; the check at the end of the loop requires that
        // there were none.
        ScopedMessageLog messages;
        ASSERT_TRUE(LoadSongBytes(first, read, readCode));
        // As the document opens a song: the reader fills the tracks, then they are aligned.
        readCode.AlignAll();
        EXPECT_EQ(read, header);
        EXPECT_EQ(TrackTexts(readCode), TrackTexts(code));
        // Writing the song that was read must give the first file again, so the format is stable
        // after one round trip.
        EXPECT_EQ(SongBytes(read, readCode), first);
        EXPECT_TRUE(messages.log.entries.empty());
    }
}

} // namespace
