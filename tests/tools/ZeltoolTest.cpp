// zeltool end to end: the commands as scripts use them, on good, bad and hostile input.
#include "tests/support/TestSupport.h"
#include "tests/tools/ZeltoolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using Result = ZeltoolResult;

// Goes through RunZeltool with its defaults: empty standard input and a limit of 120000 ms, which
// counts for each run, not for the whole test.
Result Zeltool(const QStringList& args) {
    return RunZeltool(args);
}

// GoogleTest builds a new fixture for each test, so each starts with its own empty m_dir, and
// QTemporaryDir deletes it with its contents afterwards. Tests can therefore reuse names such as
// bad.zel or out.zel without meeting each other's files.
class ZeltoolTest : public ::testing::Test {
protected:
    // Puts the bytes down unchanged, replacing a file of that name. The QFile closes on return, so
    // the data is flushed before zeltool opens the path. The check is EXPECT, not ASSERT, because
    // ASSERT returns void and cannot stand in a function with a result. A plain literal passed as
    // bytes ends at its first NUL; content with a NUL needs a QByteArray with a length.
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

// Set during static initialisation, before main runs, so SourcePath must not need anything that
// main sets up.
const QString kExample = SourcePath(QStringLiteral("examples/example.zel"));
const QString kTemplate = SourcePath(QStringLiteral("examples/default.zel"));

TEST_F(ZeltoolTest, CheckReportsEachFile) {
    const QString bad = Write("bad.zel", "hello");
    const QString missing = m_dir.filePath(QStringLiteral("missing.zel"));
    // The fourth argument is the temporary folder itself. One bad argument must not stop the run:
    // the lines come in argument order, and a single failure is enough to make the exit code 1.
    const Result r = Zeltool({QStringLiteral("check"), kExample, bad, missing, m_dir.path()});
    EXPECT_EQ(r.code, 1);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // ASSERT, since with fewer lines the indexing below would run past the end of the list.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(kExample + QStringLiteral(": ok ("))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" tokens, ")));
    EXPECT_EQ(lines[1],
              bad + QStringLiteral(": not a song file (it does not begin with \"TZEL;\")"));
    EXPECT_EQ(lines[2], missing + QStringLiteral(": cannot be read: ") + missing +
                            QStringLiteral(" was not found."));
    EXPECT_TRUE(lines[3].startsWith(m_dir.path() + QStringLiteral(": cannot be read: ") +
                                    m_dir.path() + QStringLiteral(" is a folder, not a file.")));

    // Good files alone give 0, which shows that the 1 above came from the bad arguments.
    EXPECT_EQ(Zeltool({QStringLiteral("check"), kExample, kTemplate}).code, 0);
}

TEST_F(ZeltoolTest, CheckCountsTokensAndColumnsAfterAlignment) {
    // The file holds four tokens: a, b, [%1] and c. Track 0 has nothing opposite the [%1] of track
    // 1, so aligning puts an empty [] before its a, and the count becomes five.
    const QString song = Write("s.zel", "TZEL;\r\n[Code]\r\n0=ab\r\n1=[%1]c\r\n");
    const Result r = Zeltool({QStringLiteral("check"), song});
    EXPECT_EQ(r.code, 0);
    // "[]ab" and "[%1]c": 5 tokens, the widest track 7 columns.
    EXPECT_EQ(QString::fromUtf8(r.out), song + QStringLiteral(": ok (5 tokens, 7 columns)\n"));
}

// A song that did not read whole is still a song, but the check says what was lost, by line,
// and fails, as saving it would make the loss permanent.
TEST_F(ZeltoolTest, CheckWarnsOfWhatASongLostOnReading) {
    // The length is given because the text has a NUL inside: 7 + 9 + 8 + 6 bytes for the first
    // four lines, 1 for the NUL and 5 for the rest make 36. The literal is split after \0 because
    // "\01" would be read as one octal escape. Change the text and the 36 must change too.
    const QString song = Write("lossy.zel", QByteArray("TZEL;\r\nTitle=\x82\r\n[Code]\r\n0=ab\r\n\0"
                                                       "1=c\r\n",
                                                       36));
    const Result r = Zeltool({QStringLiteral("check"), song, kExample});
    EXPECT_EQ(r.code, 1);
    // The first three lines belong to the lossy song; mid drops the line for kExample, whose
    // counts are not fixed here. Only 2 tokens are left because track 1 stands after the NUL.
    EXPECT_EQ(QString::fromUtf8(r.out).split(u'\n').mid(0, 3),
              (QStringList{song + QStringLiteral(": warning: line 2: bytes that are not code "
                                                 "page 932 were read as U+FFFD (saved as \"?\")"),
                           song + QStringLiteral(": warning: line 5: a NUL byte ends the text; "
                                                 "the rest was not read"),
                           song + QStringLiteral(": ok (2 tokens, 2 columns)")}));
}

// Other line ends: the song is read whole, the check says Save writes CR LF and passes.
TEST_F(ZeltoolTest, CheckWarnsOfOtherLineEndsAndPasses) {
    const QString lf = Write("lf.zel", "TZEL;\n[Code]\n0=ab\n");
    const QString cr = Write("cr.zel", "TZEL;\r[Code]\r0=ab\r");
    const Result r = Zeltool({QStringLiteral("check"), lf, cr});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(QString::fromUtf8(r.out).split(u'\n'),
              (QStringList{lf + QStringLiteral(": warning: line 1: the lines end in LF alone; "
                                               "Save writes CR LF"),
                           lf + QStringLiteral(": ok (2 tokens, 2 columns)"),
                           cr + QStringLiteral(": warning: line 1: the lines end in CR alone; "
                                               "Save writes CR LF"),
                           cr + QStringLiteral(": ok (2 tokens, 2 columns)"), QString()}));
    // Formatting does what the warning announces: the LF song comes out with CR LF.
    const Result format = Zeltool({QStringLiteral("format"), lf});
    EXPECT_EQ(format.code, 0);
    EXPECT_TRUE(format.out.contains("\r\n[Code]\r\n0=ab\r\n"));
}

// A pipe would block the check for ever, /dev/zero fill the memory: refused at once.
TEST_F(ZeltoolTest, CheckRefusesWhatIsNotARegularFile) {
    // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would
    // hang until RunZeltool kills the run.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.zel"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString zero = QStringLiteral("/dev/zero");
    const Result r = Zeltool({QStringLiteral("check"), fifo, zero, kExample});
    EXPECT_EQ(r.code, 1);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n');
    // Three reports, plus the empty part after the last newline.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], fifo + QStringLiteral(": cannot be read: not a regular file (a pipe, a "
                                              "device or a socket)"));
    EXPECT_EQ(lines[1], zero + QStringLiteral(": cannot be read: not a regular file (a pipe, a "
                                              "device or a socket)"));
    EXPECT_TRUE(lines[2].startsWith(kExample + QStringLiteral(": ok (")));
    // An input that cannot be read gives 2 from these commands, while one that is read but
    // rejected gives 1, as the tests on rejected files below expect.
    for (const char* command : {"dump", "format"})
        EXPECT_EQ(Zeltool({QString::fromUtf8(command), fifo}).code, 2) << command;
}

TEST_F(ZeltoolTest, DumpGivesTheOpenedSong) {
    // The title is one character in code page 932, two bytes long. The comment holds backslash
    // escapes as text, which reading turns into a real CR LF.
    const QString song =
        Write("s.zel", QByteArray("TZEL;\r\nTitle=\x89\xcc\r\nRhythm=1\r\nComment=a\\r\\nb\r\n"
                                  "[Code]\r\n0=ab\r\n1=[%1]c\r\n"));
    const Result r = Zeltool({QStringLiteral("dump"), song});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(root[u"accepted"].toBool());
    const QJsonObject header = root[u"header"].toObject();
    EXPECT_EQ(header[u"title"].toString(), QStringLiteral("歌"));
    EXPECT_EQ(header[u"comment"].toString(), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(header[u"rhythm"].toBool());
    // The song sets neither key, and a missing key reads as 0. The 480 and 3 of a new song are not
    // filled in; compare the test of the rejected file.
    EXPECT_EQ(header[u"timeBase"].toInt(), 0);
    EXPECT_EQ(header[u"octave"].toInt(), 0);
    EXPECT_EQ(root[u"cursor"].toObject()[u"track"].toInt(), 0);
    EXPECT_EQ(root[u"cursor"].toObject()[u"column"].toInt(), 0);
    const QJsonArray tracks = root[u"tracks"].toArray();
    // All 19 tracks are listed, 0 to 18, though the file names only two; the others are empty
    // arrays.
    ASSERT_EQ(tracks.size(), 19);
    EXPECT_EQ(tracks[0].toArray(),
              (QJsonArray{QStringLiteral("[]"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(tracks[1].toArray(), (QJsonArray{QStringLiteral("[%1]"), QStringLiteral("c")}));
    EXPECT_TRUE(tracks[18].toArray().isEmpty());

    // Without aligning, track 0 is as the file has it, so the [] seen above came from aligning and
    // not from reading.
    const Result raw = Zeltool({QStringLiteral("dump"), QStringLiteral("--no-align"), song});
    ASSERT_EQ(raw.code, 0);
    EXPECT_EQ(QJsonDocument::fromJson(raw.out).object()[u"tracks"].toArray()[0].toArray(),
              (QJsonArray{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ZeltoolTest, DumpOfRejectedFileIsANewEmptySong) {
    // The three bytes of a UTF-8 byte order mark come first, so the file does not begin with
    // "TZEL;" although the rest is well formed. The exit code is 1, yet standard output still
    // carries a whole JSON document.
    const Result r = Zeltool(
        {QStringLiteral("dump"), Write("bad.zel", "\xef\xbb\xbfTZEL;\r\n[Code]\r\n0=a\r\n")});
    EXPECT_EQ(r.code, 1);
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    EXPECT_FALSE(root[u"accepted"].toBool());
    EXPECT_EQ(root[u"header"].toObject()[u"timeBase"].toInt(), 480);
    EXPECT_EQ(root[u"header"].toObject()[u"octave"].toInt(), 3);
    for (const QJsonValue& track : root[u"tracks"].toArray())
        EXPECT_TRUE(track.toArray().isEmpty());
}

TEST_F(ZeltoolTest, FormatIsIdempotentAndKeepsTheSong) {
    for (const QString& input : {kExample, kTemplate}) {
        const QString once = m_dir.filePath(QStringLiteral("once.zel"));
        const QString twice = m_dir.filePath(QStringLiteral("twice.zel"));
        ASSERT_EQ(Zeltool({QStringLiteral("format"), input, QStringLiteral("-o"), once}).code, 0);
        // Formats the formatted file again; equal bytes below mean that the first pass already
        // reached a stable form.
        ASSERT_EQ(Zeltool({QStringLiteral("format"), once, QStringLiteral("-o"), twice}).code, 0);
        QFile a(once), b(twice);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        EXPECT_EQ(bytes, b.readAll());
        EXPECT_TRUE(bytes.startsWith("TZEL;\r\n\r\n[Program]\r\nVersion=ZELEdit ver1.0.1.4\r\n"));
        EXPECT_TRUE(bytes.endsWith("\r\n18=\r\n") || bytes.contains("\r\n18="));
        // Stable bytes alone could hide a loss made in the first pass, so the song is also
        // compared through dump, before and after formatting.
        EXPECT_EQ(Zeltool({QStringLiteral("dump"), input}).out,
                  Zeltool({QStringLiteral("dump"), once}).out);
        // Without -o the bytes go to standard output.
        EXPECT_EQ(Zeltool({QStringLiteral("format"), input}).out, bytes);
    }
}

TEST_F(ZeltoolTest, FormatOfRejectedFileWritesNothing) {
    const QString out = m_dir.filePath(QStringLiteral("out.zel"));
    // "TZE" is shorter than the opening mark itself. The output file must not even be created for
    // a rejected song.
    const Result r =
        Zeltool({QStringLiteral("format"), Write("bad.zel", "TZE"), QStringLiteral("-o"), out});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(r.err.isEmpty());
}

TEST_F(ZeltoolTest, FormatIntoAMissingFolderFailsCleanly) {
    const QString out = m_dir.filePath(QStringLiteral("no/such/dir/out.zel"));
    const Result r = Zeltool({QStringLiteral("format"), kExample, QStringLiteral("-o"), out});
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}

// A full disk (a link to /dev/full): the system's own words for it, not a generic failure.
TEST_F(ZeltoolTest, FormatOnAFullDiskSaysSo) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QString out = m_dir.filePath(QStringLiteral("full.zel"));
    // The link is what makes the write fail: data sent through it reaches the device, which
    // answers ENOSPC. The test holds only while zeltool writes through the link rather than
    // putting a new file in its place.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), out));
    const Result r = Zeltool({QStringLiteral("format"), kExample, QStringLiteral("-o"), out});
    EXPECT_NE(r.code, 0);
    // strerror gives the wording of this process's locale, so zeltool has to run under the same
    // one for the texts to match. The two-argument form of arg fills both places in one pass, so a
    // percent sign in the path is not taken for a place marker.
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("zeltool format: cannot write %1: %2\n")
                  .arg(out, QString::fromLocal8Bit(std::strerror(ENOSPC))));
}

// Hostile inputs: each must end normally, with a verdict, and leave no partial output.
TEST_F(ZeltoolTest, SurvivesHostileInput) {
    QByteArray binary;
    // As 7919 is odd, the low byte runs through all 256 values before it repeats, so NUL, CR and
    // LF all occur and the data is the same on each run. The first byte is NUL, which in
    // binmagic.zel therefore comes right after the opening mark.
    for (int i = 0; i < 65536; ++i)
        binary.append(static_cast<char>((i * 7919) & 0xFF));
    QByteArray big("TZEL;\r\n[Code]\r\n");
    for (int t = 0; t < 19; ++t) {
        big += QByteArray::number(t) + '=';
        // The pattern is 19 bytes, so each track gets 380000 and the 19 tracks about 7.2 million,
        // which leaves room below the 20 MiB total.
        for (int i = 0; i < 20000; ++i)
            big += "[%8]abc[$7:100]de[]";
        big += "\r\n";
    }
    // Fills up to exactly 20 MiB with one last line of about 13.7 million letters, with no "=" and
    // no line end.
    big += QByteArray(20 * 1024 * 1024 - big.size(), 'a');
    // Each entry strains something else: no content, raw bytes with and without the opening mark,
    // broken code page 932 pairs, a million unclosed brackets, one track of 10 MiB, and sheer
    // size. In badsjis.zel the track ends in a lead byte directly before CR, which must not cost
    // the line its end.
    const struct {
        const char* name;
        QByteArray bytes;
    } inputs[] = {
        {"empty.zel", QByteArray()},
        {"binary.zel", binary},
        {"binmagic.zel", QByteArray("TZEL;") + binary},
        {"badsjis.zel",
         QByteArray("TZEL;\r\nTitle=\x81\x20\xff\x80\xa0\xfd\r\n[Code]\r\n0=\x82\r\n")},
        {"brackets.zel", QByteArray("TZEL;\r\n[Code]\r\n0=") + QByteArray(1000000, '[') + "\r\n"},
        {"oneline.zel",
         QByteArray("TZEL;\r\n[Code]\r\n0=") + QByteArray(10 * 1024 * 1024, 'c') + "\r\n"},
        {"big.zel", big},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const QString path = Write(input.name, input.bytes);
        const QString out = m_dir.filePath(QStringLiteral("out.zel"));
        // The name is shared by all inputs, so a file left by the one before would spoil the
        // existence check below.
        QFile::remove(out);
        const Result check = Zeltool({QStringLiteral("check"), path});
        // Either verdict will do, but not -2 for a crash, nor 2.
        EXPECT_TRUE(check.code == 0 || check.code == 1) << check.code;
        const Result format = Zeltool({QStringLiteral("format"), path, QStringLiteral("-o"), out});
        EXPECT_TRUE(format.code == 0 || format.code == 1) << format.code;
        EXPECT_EQ(QFile::exists(out), format.code == 0);
        // Whatever format accepted, it must also accept its own output and give it back unchanged.
        if (format.code == 0) {
            const QString again = m_dir.filePath(QStringLiteral("again.zel"));
            ASSERT_EQ(Zeltool({QStringLiteral("format"), out, QStringLiteral("-o"), again}).code,
                      0);
            QFile a(out), b(again);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // A plain comparison of equality, as EXPECT_EQ would print both contents on a
            // mismatch, and these can be many megabytes.
            EXPECT_TRUE(a.readAll() == b.readAll());
        }
    }
}

TEST_F(ZeltoolTest, VocabListsEveryEntry) {
    const Result r = Zeltool({QStringLiteral("vocab")});
    ASSERT_EQ(r.code, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // The blocks are kernel, control, system and program, 449 lines in all. Program has 129
    // because number 128, the drum set, follows 0 to 127.
    ASSERT_EQ(lines.size(), 64 + 128 + 128 + 129);
    EXPECT_EQ(lines[0], QStringLiteral("kernel\t0\tKer0\t\t"));
    EXPECT_EQ(lines[8], QStringLiteral("kernel\t8\tPage=>\tPageBegin\tページの開始"));
    // An index is the sizes of the blocks before plus the entry's number: 64 + 7 = 71 is control
    // 7, and 64 + 128 = 192 is system 0.
    EXPECT_EQ(lines[64 + 7],
              QStringLiteral("control\t7\tVol(M)\tVolume MSB\tボリューム（上位ビット）"));
    EXPECT_EQ(lines[64 + 128], QStringLiteral("system\t0\tGMSysOn\tGM System On\tGM音源の初期化"));
    EXPECT_EQ(lines.last(), QStringLiteral("program\t128\tDrum Set"));
}

TEST_F(ZeltoolTest, UsageErrors) {
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("check")}, 2},
        {{QStringLiteral("dump")}, 2},
        {{QStringLiteral("dump"), QStringLiteral("--bogus"), kExample}, 2},
        {{QStringLiteral("format"), kExample, QStringLiteral("-o")}, 2},
        {{QStringLiteral("vocab"), QStringLiteral("extra")}, 2},
        {{QStringLiteral("--help")}, 0},
        {{QStringLiteral("--version")}, 0},
    };
    // Wrong usage must give 2 and say something on standard error. For --help and --version only
    // the exit code is checked.
    for (const auto& c : cases) {
        const Result r = Zeltool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        if (c.code != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << c.args.join(u' ').toStdString();
        }
    }
}

} // namespace
