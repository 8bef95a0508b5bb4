// The song document: new songs from the template, loading, saving, the modified flag.
#include "document/ZelEditDoc.h"

#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Boxes about a file that is no song are compared with this text as a whole, while the template
// message is used as a prefix, because the list of searched folders follows it.
const QString kUnexpected = QStringLiteral("予期しないファイル形式です。");
const QString kNoTemplate = QStringLiteral("default.zelの読み込みに失敗しました。");

// The header ends with the [Code] line, so the argument holds track lines such as "0=abc\r\n". It
// is taken as a C string and ends at the first NUL; a song with a NUL inside has to be built with
// an explicit length.
QByteArray SongText(const char* tracks) {
    return QByteArray("TZEL;\r\n\r\n[FileData]\r\nTitle=t\r\nTimeBase=960\r\n\r\n[Code]\r\n") +
           tracks;
}

// The file is opened without text mode, so CR, LF and NUL reach the disk exactly as given, and an
// older file of that name is emptied first. The QFile closes when the helper returns, so the bytes
// are on hand for the document. A failed ASSERT leaves this helper alone; the calling test runs
// on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array. Comparing the result with contents that
// are not empty therefore also proves that the file exists.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs each test in a temporary current directory, where "default.zel" is looked for.
class DocumentTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes a default.zel into
    // the directory the program was started from. The old directory is noted before the change,
    // for TearDown.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_old = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    // Leaves the temporary directory while it still exists: m_dir is a member and is removed
    // later, when the fixture is destroyed.
    void TearDown() override { QDir::setCurrent(m_old); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    QString m_old;
    // Collects the message boxes in log.entries and gives log.answer to those that ask. The
    // fixture is built anew for each test, so the log starts empty; a test that looks at several
    // steps clears the entries between them.
    ScopedMessageLog m_messages;
};

TEST_F(DocumentTest, NewDocumentFromTemplate) {
    WriteFile(Path("default.zel"), SongText("0=[%1]\r\n1=ab\r\n2=[]c\r\n"));
    CZelEditDoc doc;
    // Set beforehand so that the check at the end shows OnNewDocument clearing the flag, not just
    // a flag that was never set.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(m_messages.log.entries.empty());
    EXPECT_EQ(doc.m_Header.m_strTitle, QStringLiteral("t"));
    EXPECT_EQ(doc.m_Header.m_nTimeBase, 960);
    // Loading aligned the tracks: slot 0 became all events, and the cursor is on the first
    // token of track 0 as it stands after alignment.
    EXPECT_EQ(TrackTexts(doc.m_Code, 3),
              (QStringList{QStringLiteral("[%1]"), QStringLiteral("[]ab"), QStringLiteral("[]c")}));
    EXPECT_EQ(doc.m_Code.m_Cursor, (TrackPos{0, 0}));
    EXPECT_EQ(doc.m_nAnchorCol, 0);
    EXPECT_FALSE(doc.IsModified());
    // The template's path is not kept: a new song has no file of its own, although its contents
    // came from default.zel.
    EXPECT_TRUE(doc.GetPathName().isEmpty());
}

TEST_F(DocumentTest, NewDocumentWithoutTemplateFails) {
    CZelEditDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    // Just the beginning is compared, since the folders listed after it depend on the machine and
    // the user.
    EXPECT_TRUE(m_messages.log.entries[0].text.startsWith(kNoTemplate +
                                                          QStringLiteral("\n\n探した場所:\n")));
    EXPECT_EQ(m_messages.log.entries[0].caption, QStringLiteral("ZelEdit"));
    EXPECT_EQ(m_messages.log.entries[0].type, MB_OK | MB_ICONEXCLAMATION);
}

// The magic is case sensitive: "tzel;" is not "TZEL;". A new song still succeeds here and comes
// out empty, with WasAccepted telling the difference, whereas OnOpenDocument returns false for
// such a file.
TEST_F(DocumentTest, NewDocumentFromTemplateWithWrongMagicIsEmpty) {
    WriteFile(Path("default.zel"), "tzel;\r\n[Code]\r\n0=abc\r\n");
    CZelEditDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].text, kUnexpected);
    // The box names the file beneath its main text.
    EXPECT_EQ(m_messages.log.entries[0].informative, QDir::toNativeSeparators(Path("default.zel")));
    EXPECT_FALSE(doc.WasAccepted());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_Header, CZelHeader{});
    for (int t = 0; t < TRACK_COUNT; ++t)
        EXPECT_TRUE(doc.m_Code.IsTrackEmpty(t));
    EXPECT_EQ(doc.m_Code.m_Cursor, (TrackPos{0, 0}));
}

// The file has a line for track 1 alone. Track 0 stays empty, so position 0 is both its start and
// its end, and the cursor must rest there without a token under it.
TEST_F(DocumentTest, OpenEmptyTrackZeroPutsCursorAtItsEnd) {
    WriteFile(Path("song.zel"), SongText("1=abc\r\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("song.zel")));
    EXPECT_EQ(doc.m_Code.m_Cursor, (TrackPos{0, 0}));
    EXPECT_EQ(doc.m_nAnchorCol, 0);
}

TEST_F(DocumentTest, SaveAndReopenKeepsHeaderAndTracksAndClearsModified) {
    WriteFile(Path("default.zel"),
              SongText("0=[%8][#0:x]\r\n1=[][$7:100]ab\r\n5=[%3:5][]cd\r\n18=[][]X\r\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The line break in the comment must survive a format made of lines, so this value tests the
    // escaping on the way out and its reversal on the way in.
    doc.m_Header.m_strComment = QStringLiteral("line1\r\nline2");
    doc.m_Header.m_bRhythm = true;
    // A TrackPos holds the position first and the track second. This one is the end of track 1, so
    // the "g" goes behind "ab" and the saved song differs from the template.
    doc.m_Code.m_Cursor = TrackPos{doc.m_Code.TrackLength(1), 1};
    doc.m_Code.InsertAtCursor(u"g");
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(Path("out.zel")));
    EXPECT_FALSE(doc.IsModified());

    CZelEditDoc again;
    ASSERT_TRUE(again.OnOpenDocument(Path("out.zel")));
    // The second document is compared with the first in memory, not with expected bytes. The test
    // thus pins what a round trip keeps and leaves the layout of the file free.
    EXPECT_EQ(again.m_Header, doc.m_Header);
    EXPECT_EQ(TrackTexts(again.m_Code), TrackTexts(doc.m_Code));
    EXPECT_FALSE(again.IsModified());
    EXPECT_TRUE(m_messages.log.entries.empty());
}

TEST_F(DocumentTest, FailedSaveKeepsOldFileAndModifiedFlag) {
    WriteFile(Path("default.zel"), SongText("0=abc\r\n"));
    const QByteArray old = "old contents, not a song";
    // Written while the folder still accepts new files; the modes are taken away further down.
    WriteFile(Path("keep.zel"), old);
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetModifiedFlag();
    // A directory where the file should go: the save cannot replace it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.zel")));
    // The failed save must return false, leave the flag set so that the edits still count as
    // unsaved, and show one box.
    EXPECT_FALSE(doc.OnSaveDocument(Path("dir.zel")));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_FALSE(m_messages.log.entries[0].text.isEmpty());

    // A read-only file in a read-only folder: the old file stays byte for byte (a writable
    // one is written in place, see FileIdentityTest).
    QFile::setPermissions(Path("keep.zel"), QFileDevice::ReadOwner);
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // If the probe can be created, the modes do not bind this user and the save could succeed, so
    // the checks are skipped. Otherwise neither the file nor its folder can be written, which
    // rules out writing in place as well as replacing the file.
    const bool writable = QFile(Path("probe")).open(QIODevice::WriteOnly); // root ignores modes
    if (!writable) {
        EXPECT_FALSE(doc.OnSaveDocument(Path("keep.zel")));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(ReadFile(Path("keep.zel")), old);
    }
    // Write permission on the folder is needed to remove its entries, so it has to come back
    // before QTemporaryDir cleans up. The checks above are EXPECTs, which do not return early, so
    // this line is reached even when one of them fails.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The name is relative to the temporary directory. With makeDir a folder is created under it,
// otherwise nothing is there. The message carries a %1 that the test fills with the full path.
struct OpenFailureCase {
    const char* name;
    bool makeDir;
    const char* message;
};

class OpenFailureTest : public DocumentTest,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, ReportsTheFrameworkMessage) {
    const OpenFailureCase& c = GetParam();
    if (c.makeDir) {
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromUtf8(c.name)));
    }
    CZelEditDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path(c.name)));
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].text, QString::fromUtf8(c.message).arg(Path(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"missing.zel", false, "%1 が見つかりません。"},
                      OpenFailureCase{"folder.zel", true,
                                      "%1 はフォルダーです。ファイルではありません。"}));

// A file that is no song shows the reader's message and opens no song: an empty song under
// the file's name would let Save replace the file.
TEST_F(DocumentTest, AFileWithoutTheMagicIsRefused) {
    // 37 is odd, so i * 37 runs through all 256 byte values before it repeats: i = 1 gives 37, i =
    // 7 gives 259 - 256 = 3. The 4096 bytes hold each value 16 times and begin with a zero byte,
    // so the magic cannot match.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    WriteFile(Path("blob.zel"), binary);
    CZelEditDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("blob.zel")));
    EXPECT_FALSE(doc.WasAccepted());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].text, kUnexpected);
    // Refusing the file must also leave it untouched on disk.
    EXPECT_EQ(ReadFile(Path("blob.zel")), binary);
}

// The numbers count lines of the file in the test below: 1 is the magic, 2 the title with the
// unreadable byte, 3 the track "0=ab", and 4 starts with the NUL.
const QString kLossMessage =
    QStringLiteral("このファイルは正しく読み込めなかった部分があります。\n"
                   "2行目: コード ページ 932 "
                   "で読めないバイトを「\uFFFD」にしました（保存すると「?」になります）。\n"
                   "4行目: NUL文字があるため、ここから後は読み込まれていません。\n\n"
                   "このファイルに上書き保存すると、これらの部分は元に戻せません。");

// A song that did not read cleanly says so once when it opens, and the first save over its
// file asks; No keeps the file, Yes writes it, and then the song is saved like any other.
TEST_F(DocumentTest, ASongThatLostPartOfItsFileWarnsAndAsksBeforeSavingOverIt) {
    // The length is given because the text has a NUL inside: 7 + 9 + 6 bytes for three lines, 1
    // for the NUL and 6 for the last line make 29. The literal is split after \0 because "\01"
    // would be read as one octal escape. Byte 0x82 opens a two-byte character in code page 932,
    // and the CR after it cannot complete one.
    const QByteArray lossy("TZEL;\r\nTitle=\x82\r\n0=ab\r\n\0"
                           "1=cd\r\n",
                           29);
    WriteFile(Path("lossy.zel"), lossy);
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("lossy.zel")));
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].text, kLossMessage);
    EXPECT_EQ(m_messages.log.entries[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(doc.ReadLosses().size(), 2U);
    EXPECT_FALSE(doc.IsModified());

    m_messages.log.entries.clear();
    // With No as the answer the save must return false, leave the file byte for byte and keep the
    // modified flag. MB_DEFBUTTON2 makes No the default, so pressing Enter does not overwrite.
    m_messages.log.answer = IDNO;
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(Path("lossy.zel")));
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].type, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    EXPECT_TRUE(m_messages.log.entries[0].text.startsWith(QStringLiteral("lossy.zel は")));
    EXPECT_EQ(ReadFile(Path("lossy.zel")), lossy);
    EXPECT_TRUE(doc.IsModified());

    // Another file: no question.
    m_messages.log.entries.clear();
    ASSERT_TRUE(doc.OnSaveDocument(Path("copy.zel")));
    EXPECT_TRUE(m_messages.log.entries.empty());

    // Saving the copy did not use up the question: the file that was read still asks. The log was
    // cleared before the copy, so one entry here is that question.
    m_messages.log.answer = IDYES;
    ASSERT_TRUE(doc.OnSaveDocument(Path("lossy.zel")));
    EXPECT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(ReadFile(Path("lossy.zel")), ReadFile(Path("copy.zel")));
    // With No waiting as the answer, a second question would make this save fail. It succeeds and
    // the count stays at 1, so the Yes given before settled it for this document.
    m_messages.log.answer = IDNO;
    ASSERT_TRUE(doc.OnSaveDocument(Path("lossy.zel")));
    EXPECT_EQ(m_messages.log.entries.size(), 1U) << "asked once";
}

// Line ends of another kind lose nothing: one note at opening, and Save writes CR LF without
// asking.
TEST_F(DocumentTest, ASongWithOtherLineEndsSaysSoOnceAndSavesCrLf) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString note;
    } cases[] = {
        {"lf.zel", "TZEL;\nTitle=t\n[Code]\n0=ab\n",
         QStringLiteral("このファイルの改行コードは LF です。保存すると、改行コードは CR LF に"
                        "変わります。")},
        {"cr.zel", "TZEL;\rTitle=t\r[Code]\r0=ab\r",
         QStringLiteral("このファイルの改行コードは CR です。保存すると、改行コードは CR LF に"
                        "変わります。")},
    };
    for (const auto& c : cases) {
        // The log belongs to the fixture and is shared by both rounds, so it is emptied before
        // each to make the counts hold for one file.
        m_messages.log.entries.clear();
        WriteFile(Path(c.name), c.bytes);
        CZelEditDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Path(c.name)));
        // The title is found only if the lines were split at the file's own line end; this matters
        // most for the file with bare CRs.
        EXPECT_EQ(doc.m_Header.m_strTitle, QStringLiteral("t"));
        ASSERT_EQ(m_messages.log.entries.size(), 1U) << c.name;
        EXPECT_EQ(m_messages.log.entries[0].text, c.note);
        EXPECT_EQ(m_messages.log.entries[0].type, MB_OK | MB_ICONINFORMATION);
        ASSERT_TRUE(doc.OnSaveDocument(Path(c.name)));
        EXPECT_EQ(m_messages.log.entries.size(), 1U) << "no question at Save";
        const QByteArray saved = ReadFile(Path(c.name));
        // Searching from the CR LF before a line to the one after it shows that both neighbouring
        // line ends were converted.
        EXPECT_TRUE(saved.contains("\r\nTitle=t\r\n"));
        EXPECT_TRUE(saved.contains("\r\n0=ab\r\n"));
    }
}

TEST_F(DocumentTest, LossesAndOtherLineEndsAreToldTogether) {
    WriteFile(Path("lossy.zel"), QByteArray("TZEL;\nTitle=\x82\n0=ab\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("lossy.zel")));
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(m_messages.log.entries[0].text,
              QStringLiteral("このファイルは正しく読み込めなかった部分があります。\n"
                             "2行目: コード ページ 932 "
                             "で読めないバイトを「\uFFFD」にしました（保存すると「?」になります）。"
                             "\n\nこのファイルに上書き保存すると、これらの部分は元に戻せません。"
                             "\n\nこのファイルの改行コードは LF です。保存すると、改行コードは "
                             "CR LF に変わります。"));
    m_messages.log.answer = IDNO;
    EXPECT_FALSE(doc.OnSaveDocument(Path("lossy.zel"))) << "the loss still asks";
}

// A pipe would block the opening until someone writes to it, a device might never end: both
// are refused at once, by name, and nothing is read.
TEST_F(DocumentTest, AFileThatIsNotARegularFileIsRefusedAtOnce) {
    const QString fifo = Path("pipe.zel");
    // Nobody writes to this pipe, so an ordinary open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString link = Path("link.zel");
    // The check has to follow links: this one leads to the pipe and is refused too, with the
    // link's own path in the message and not its target's.
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link, QStringLiteral("/dev/zero")}) {
        m_messages.log.entries.clear();
        CZelEditDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(m_messages.log.entries.size(), 1U) << path.toStdString();
        EXPECT_EQ(m_messages.log.entries[0].text,
                  path + QStringLiteral(" は通常のファイルではありません（パイプやデバイスなど）。"
                                        "曲として開けるのは通常のファイルだけです。"));
        EXPECT_EQ(m_messages.log.entries[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
    // A link to a regular file is a file.
    WriteFile(Path("song.zel"), SongText("0=a\r\n"));
    ASSERT_TRUE(QFile::link(Path("song.zel"), Path("song-link.zel")));
    CZelEditDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(Path("song-link.zel")));
    // A pipe named like the template is passed over like a folder.
    ASSERT_EQ(mkfifo(Path("default.zel").toLocal8Bit().constData(), 0600), 0);
    m_messages.log.entries.clear();
    CZelEditDoc fresh;
    EXPECT_FALSE(fresh.OnNewDocument());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_TRUE(m_messages.log.entries[0].text.startsWith(kNoTemplate));
}

// What a job reported, in order.
class CRecordedProgress : public CProgress {
public:
    // Each Begin adds one entry to all three lists, so index i means the same job in each of them.
    // Step writes to the newest list and therefore needs a Begin before it.
    void Begin(Job job, const QString& strPathName) override {
        jobs.push_back(job);
        paths.append(strPathName);
        steps.emplace_back();
    }
    void Step(int nDone) override { steps.back().push_back(nDone); }
    void End() override { ++nEnds; }

    std::vector<Job> jobs;
    QStringList paths;
    std::vector<std::vector<int>> steps; // of each job
    int nEnds = 0;
};

// Opening and saving tell how far they have come: growing values up to the whole, between
// one Begin and one End; without a listener nothing is told.
TEST_F(DocumentTest, OpeningAndSavingReportGrowingProgress) {
    QByteArray tracks;
    for (int t = 0; t < TRACK_COUNT; ++t)
        tracks += QByteArray::number(t) + "=" + QByteArray(50'000 + t * 1000, 'a') + "[%1]\r\n";
    WriteFile(Path("song.zel"), SongText(tracks.constData()));
    CRecordedProgress progress;
    CZelEditDoc doc;
    // The document holds a pointer to the listener. The listener is declared first and so is
    // destroyed after the document.
    doc.SetProgress(&progress);
    ASSERT_TRUE(doc.OnOpenDocument(Path("song.zel")));
    ASSERT_TRUE(doc.OnSaveDocument(Path("copy.zel")));
    EXPECT_EQ(progress.jobs, (std::vector<CProgress::Job>{CProgress::OPENING, CProgress::SAVING}));
    EXPECT_EQ(progress.paths, (QStringList{Path("song.zel"), Path("copy.zel")}));
    EXPECT_EQ(progress.nEnds, 2);
    ASSERT_EQ(progress.steps.size(), 2U);
    for (const std::vector<int>& steps : progress.steps) {
        // Makes sure the list is not empty before front() and back() are used.
        ASSERT_GE(steps.size(), static_cast<std::size_t>(TRACK_COUNT));
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        EXPECT_GE(steps.front(), 0);
        EXPECT_EQ(steps.back(), CProgress::STEPS);
        // Sorted values may repeat, so a job that reported 0 many times and then the whole would
        // pass the checks above. Counting distinct values demands real steps in between.
        EXPECT_GT(std::set<int>(steps.begin(), steps.end()).size(), 10U);
    }
}

TEST_F(DocumentTest, ACleanSongSavesWithoutAQuestion) {
    WriteFile(Path("song.zel"), SongText("0=abc\r\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("song.zel")));
    EXPECT_TRUE(doc.ReadLosses().empty());
    ASSERT_TRUE(doc.OnSaveDocument(Path("song.zel")));
    EXPECT_TRUE(m_messages.log.entries.empty());
}

// Started elsewhere than in a folder holding the template, a new song finds it in the user's
// data folder; without one anywhere the message names the places looked in.
TEST_F(DocumentTest, TheTemplateIsFoundInTheUsersDataFolder) {
    // The program's folder is known through the application object.
    int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so they are declared before it and
    // outlive it. It is created only when none exists, since a program may have just one.
    char name[] = "document_tests";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // Set before any folder is asked for, so that the user's data folder lies inside the temporary
    // directory and a real template there cannot affect the result.
    qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Fatal on purpose: the test creates this folder and writes into it further down, which must
    // happen inside the temporary directory.
    ASSERT_TRUE(user.startsWith(Path("data"))) << user.toStdString();
    const QStringList folders = TemplateFolders();
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders[0], QDir::currentPath());
    EXPECT_EQ(folders[1], user);
    // cleanPath resolves the "..": a program in /usr/bin looks in /usr/share/zeledit. Further
    // folders may follow these three, so the size is checked as a minimum.
    EXPECT_EQ(folders[2], QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/../share/zeledit")));

    CZelEditDoc missing;
    EXPECT_FALSE(missing.OnNewDocument());
    ASSERT_EQ(m_messages.log.entries.size(), 1U);
    EXPECT_EQ(m_messages.log.entries[0].text, kNoTemplate + QStringLiteral("\n\n探した場所:\n") +
                                                  QDir::toNativeSeparators(folders.join(u'\n')));

    // writableLocation names the folder without creating it.
    ASSERT_TRUE(QDir().mkpath(user));
    WriteFile(QDir(user).filePath(QStringLiteral("default.zel")), SongText("0=[%1]\r\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(TrackText(doc.m_Code, 0), QStringLiteral("[%1]"));
    // The current folder comes first.
    WriteFile(Path("default.zel"), SongText("0=ab\r\n"));
    // Both templates exist now and differ in track 0, so "ab" instead of "[%1]" shows which one
    // was read.
    CZelEditDoc here;
    ASSERT_TRUE(here.OnNewDocument());
    EXPECT_EQ(TrackText(here.m_Code, 0), QStringLiteral("ab"));
    qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST_F(DocumentTest, OpenedSongIsNotModifiedUntilEdited) {
    WriteFile(Path("song.zel"), SongText("0=abc\r\n"));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("song.zel")));
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
