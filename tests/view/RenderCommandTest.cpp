// zeltool render: the picture it writes, and its answers to bad arguments and bad files.
#include "tools/zeltool/Commands.h"

#include "tests/support/PrintedPdf.h"
#include "tests/support/TestSupport.h"
#include "tests/view/PixelSupport.h"
#include "view/ZelImageView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the render command inside the test process and judges it by its exit code, its stderr and
// the file it leaves. A written picture is loaded again and compared with what CZelImageView
// paints of the same song file, once the test has set the cursor, anchor, scroll or zoom that the
// options name. Refusals are a table of argument lists, and the PDF's text is read back from the
// printed file.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_strSong = Path(QStringLiteral("song.zel"));
        // The song has no title entry, which the PDF test relies on to find the file's name in
        // print. The [] of track 1 stands in the slot of [#0], five columns wide, so its notes
        // begin at column 5.
        Write(m_strSong, "TZEL;\r\n\r\n[Code]\r\n0=[#0]abc\r\n1=[]cdefg\r\n2=[%3:5]ab\r\n");
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // An ASSERT needs a function returning void and leaves only that function, so after a failed
    // open the caller goes on with the test marked as failed. The QFile closes on return, before
    // the command reads the file.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Runs the command; its stderr goes to *pErr.
    static int Run(const QStringList& args, std::string* pErr = nullptr) {
        ::testing::internal::CaptureStderr();
        const int rc = RunRender(args);
        // Fetching the text also ends the capture. gtest allows one stderr capture at a time, so
        // this must happen even when the caller wants no text, or the next Run would abort.
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (pErr)
            *pErr = err;
        return rc;
    }

    QTemporaryDir m_dir;
    QString m_strSong;
};

TEST_F(RenderCommand, PaintsTheSongAsTheEditorShowsIt) {
    const QString out = Path(QStringLiteral("out.png"));
    ASSERT_EQ(Run({m_strSong, QStringLiteral("-o"), out, QStringLiteral("--size"),
                   QStringLiteral("300x200"), QStringLiteral("--cursor"), QStringLiteral("1:7"),
                   QStringLiteral("--first-col"), QStringLiteral("1")}),
              0);
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(300, 200));

    // The same song opened by the editor, cursor on the token at column 7 of track 1 (the
    // aligned "[]" then "c" at 5: "e" starts at 7), the anchor at the cursor: a caret.
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_strSong));
    doc.m_Code.m_Cursor.m_nTrackNo = 1;
    doc.m_Code.PositionAt(7);
    doc.m_nAnchorCol = doc.m_Code.ColumnOf();
    EXPECT_EQ(doc.m_nAnchorCol, 7);
    CZelImageView view(&doc, QSize(300, 200));
    view.ScrollState().ScrollTo(SB_HORZ, 1);
    // The loaded PNG can have another pixel format than the painted image, and QImage's == takes
    // images of different formats as unequal, hence the conversion.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), view.Render());
    // Scrolled by one column, column 7 stands at 32 + (7 - 1) * 10 = 92, and y 30 lies in track
    // 1's row, 24 to 47. The comparison above would also pass if both pictures lacked the caret.
    EXPECT_EQ(PixelAt(picture, 92, 30), RGB(0, 0, 0)); // the caret at column 7, x 92
}

TEST_F(RenderCommand, DefaultsTo800x480AndTakesTheAnchorAndTrackScroll) {
    const QString out = Path(QStringLiteral("default.png"));
    ASSERT_EQ(Run({m_strSong, QStringLiteral("-o"), out, QStringLiteral("--anchor=3"),
                   QStringLiteral("--first-track=1")}),
              0);
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(800, 480));
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_strSong));
    doc.m_nAnchorCol = 3;
    CZelImageView view(&doc, QSize(800, 480));
    view.ScrollState().ScrollTo(SB_VERT, 1);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), view.Render());
}

TEST_F(RenderCommand, ZoomPaintsTheGridAtThatSize) {
    // 50 and 400 are the ends of the range the command accepts. The picture stays 300x200 at each
    // zoom; only the grid in it changes size.
    for (const int zoom : {50, 150, 400}) {
        const QString out = Path(QStringLiteral("zoom%1.png").arg(zoom));
        ASSERT_EQ(Run({m_strSong, QStringLiteral("-o"), out, QStringLiteral("--size=300x200"),
                       QStringLiteral("--zoom=%1").arg(zoom)}),
                  0);
        CZelEditDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_strSong));
        CZelImageView view(&doc, QSize(300, 200));
        view.SetZoom(zoom);
        EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32), view.Render()) << zoom;
    }
}

// Scrolled by 4 columns, the label column would lie at x -40 to -10, outside the picture, so the
// names show here only if they are pinned.
TEST_F(RenderCommand, PinLabelsKeepsTheTrackNamesAtTheLeftEdge) {
    const QString out = Path(QStringLiteral("pinned.png"));
    ASSERT_EQ(Run({m_strSong, QStringLiteral("-o"), out, QStringLiteral("--size=300x200"),
                   QStringLiteral("--first-col=4"), QStringLiteral("--pin-labels")}),
              0);
    CZelEditDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_strSong));
    CZelImageView view(&doc, QSize(300, 200));
    view.SetPinLabels(true);
    view.ScrollState().ScrollTo(SB_HORZ, 4);
    EXPECT_EQ(QImage(out).convertToFormat(QImage::Format_RGB32), view.Render());
}

TEST_F(RenderCommand, RefusesBadArgumentsAndFilesWithAClearMessage) {
    const QString out = Path(QStringLiteral("x.png"));
    const QString notSong = Path(QStringLiteral("notes.txt"));
    Write(notSong, "hello\r\n");
    const QString missing = Path(QStringLiteral("missing.zel"));
    // Exit code 2 answers a faulty command line, 1 a file that can't be read as a song or can't be
    // written. Track 19 is one past the last, 18, and 401 one past the largest zoom.
    struct {
        QStringList args;
        int rc;
        const char* says;
    } cases[] = {
        {{}, 2, "no song file given"},
        {{m_strSong}, 2, "no output file"},
        {{m_strSong, S("-o")}, 2, "-o needs a value"},
        {{m_strSong, S("-o"), out, S("--size"), S("0x5")}, 2, "--size"},
        {{m_strSong, S("-o"), out, S("--size"), S("wide")}, 2, "--size"},
        {{m_strSong, S("-o"), out, S("--cursor"), S("19:0")}, 2, "--cursor"},
        {{m_strSong, S("-o"), out, S("--cursor"), S("1")}, 2, "--cursor"},
        {{m_strSong, S("-o"), out, S("--first-col"), S("x")}, 2, "--first-col"},
        {{m_strSong, S("-o"), out, S("--anchor")}, 2, "--anchor needs a value"},
        {{m_strSong, S("-o"), out, S("--zoom"), S("2")}, 2, "--zoom wants a percentage 50 to 400"},
        {{m_strSong, S("-o"), out, S("--zoom=401")}, 2, "--zoom wants a percentage 50 to 400"},
        {{m_strSong, S("-o"), out, S("--zoom"), S("big")}, 2, "--zoom wants a percentage"},
        {{m_strSong, S("--pdf")}, 2, "--pdf needs a value"},
        {{m_strSong, m_strSong, S("-o"), out}, 2, "one song file"},
        {{missing, S("-o"), out}, 1, "missing.zel"},
        {{notSong, S("-o"), out}, 1, "notes.txt is not a song file"},
        {{m_strSong, S("-o"), Path(QStringLiteral("no/such/dir/x.png"))}, 1, "x.png"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(Run(c.args, &err), c.rc) << c.args.join(u' ').toStdString();
        EXPECT_NE(err.find(c.says), std::string::npos)
            << c.args.join(u' ').toStdString() << "\nsaid: " << err;
        // A refused command must leave no picture behind. The rows share this path, so a file left
        // by one would fail the later rows too.
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(u' ').toStdString();
    }
}

TEST_F(RenderCommand, PrintsTheWholeSongIntoAPdfAsTextOnPages) {
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils missing";
    const QString pdf = Path(QStringLiteral("long.pdf"));
    ASSERT_EQ(Run({SourcePath(QStringLiteral("tests/fixtures/long-song.zel")), S("--pdf"), pdf}),
              0);
    EXPECT_EQ(CheckLongSongPdf(pdf), QString());

    // A song without a title is named by its file; landscape pages are wider.
    const QString small = Path(QStringLiteral("small.pdf"));
    ASSERT_EQ(Run({m_strSong, S("--pdf"), small, S("--landscape")}), 0);
    const PrintedPdf printed = ReadPrintedPdf(small);
    ASSERT_EQ(printed.pages.size(), 1);
    EXPECT_TRUE(printed.pages[0].contains(S("song.zel"))) << printed.pages[0].toStdString();
    EXPECT_TRUE(printed.pages[0].contains(S("1 / 1")));
}

} // namespace
