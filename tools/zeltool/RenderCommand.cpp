// zeltool render: paints a song as the editor shows it, with the view's own OnDraw, into a
// PNG, and prints the whole song into a PDF as the editor prints it (CZelPrintView). Needs a
// QGuiApplication (fonts) but no display.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include "view/ZelImageView.h"
#include "view/ZelPrintView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>
#include <optional>

namespace {

// Turns one song file into a PNG picture, a PDF, or both. Parse fills a RenderOptions from the
// arguments; RunRender then opens the song, moves the document's cursor and selection as asked,
// and writes the PDF before the picture. Both outputs are built in memory and reach their
// destination through WriteOutput. The helpers report failure as a text, empty for success, which
// RunRender prints. It returns 2 for bad arguments or an unsuitable application object, 1 when
// reading, painting or writing fails, and 0 otherwise.
const char16_t kRenderUsage[] =
    u"usage: zeltool render FILE -o OUT.png [--size WxH] [--first-col N] [--first-track N]\n"
    u"                     [--cursor TRACK:COLUMN] [--anchor [TRACK:]COLUMN] [--zoom PERCENT]\n"
    u"                     [--pin-labels]\n"
    u"       zeltool render FILE --pdf OUT.pdf [--landscape]\n";

// Largest side of the picture: QImage and PNG handle it, and it keeps a typo from asking for
// gigabytes.
constexpr int kMaxSide = 16384;

// The initial values are what an option that was not given leaves behind. An empty strOut or
// strPdf means that output is not wanted; Parse refuses arguments that leave both empty.
struct RenderOptions {
    QString strFile;
    QString strOut;
    QString strPdf;
    bool bLandscape = false;
    QSize size{800, 480};
    int nFirstCol = 0;
    int nFirstTrack = 0;
    std::optional<std::pair<int, int>> cursor; // track, column
    std::optional<int> anchor;
    // Set only along with anchor. RunRender tells the two forms of --anchor apart by whether this
    // holds a value, so track 0 written out is not the same as no track.
    std::optional<int> anchorTrack; // a block from this track to the cursor's
    int nZoom = 100;
    bool bPinLabels = false;
};

// Returns the exit code so that a caller can report and leave in one statement. Both texts go into
// a single arg() call, which fills the places in one pass: a "%2" typed by the user is printed as
// it is.
int UsageError(const QString& strWhat) {
    Err(QStringLiteral("zeltool render: %1\n%2").arg(strWhat, QString::fromUtf16(kRenderUsage)));
    return 2;
}

// The whole text must be a decimal number that fits an int: "12x", an empty text and an overflow
// give no value. "-3" is accepted, so a caller that needs a range has to test it.
std::optional<int> ToInt(const QString& str) {
    bool bOk = false;
    const int n = str.toInt(&bOk);
    return bOk ? std::optional<int>(n) : std::nullopt;
}

// Fills options from args; an error text when they do not make sense.
QString Parse(const QStringList& args, RenderOptions& o) {
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString strName = args[i];
        // A lone "-" counts as a file name, not as an option.
        if (!strName.startsWith(u'-') || strName == u"-") {
            positional << strName;
            continue;
        }
        if (strName == u"--landscape") {
            o.bLandscape = true;
            continue;
        }
        if (strName == u"--pin-labels") {
            o.bPinLabels = true;
            continue;
        }
        // "--name=value" or "--name value".
        QString strValue;
        // Only names with two dashes are split, and only at the first "=": "--pdf=a=b.pdf" gives
        // the value "a=b.pdf". "-o=x" stays whole and is refused below as unknown.
        const qsizetype eq = strName.indexOf(u'=');
        if (strName.startsWith(u"--") && eq > 0) {
            strValue = strName.mid(eq + 1);
            strName.truncate(eq);
        } else {
            // Checked before a value is taken, so a mistyped option at the end is called unknown
            // instead of lacking a value. A new option with a value must be added here as well as
            // to the chain below.
            if (strName != u"-o" && strName != u"--output" && strName != u"--size" &&
                strName != u"--first-col" && strName != u"--first-track" &&
                strName != u"--cursor" && strName != u"--anchor" && strName != u"--pdf" &&
                strName != u"--zoom")
                return QStringLiteral("unknown option %1").arg(strName);
            if (i + 1 >= args.size())
                return QStringLiteral("%1 needs a value").arg(strName);
            // Steps over the value so that the loop does not see it as an argument of its own. It
            // is taken even when it begins with a dash, which lets "--first-col -3" through as -3.
            strValue = args[++i];
        }
        if (strName == u"-o" || strName == u"--output") {
            if (strValue.isEmpty())
                return QStringLiteral("-o needs a file name");
            o.strOut = strValue;
        } else if (strName == u"--pdf") {
            if (strValue.isEmpty())
                return QStringLiteral("--pdf needs a file name");
            o.strPdf = strValue;
        } else if (strName == u"--size") {
            const QStringList parts = strValue.split(u'x');
            const auto w = parts.size() == 2 ? ToInt(parts[0]) : std::nullopt;
            const auto h = parts.size() == 2 ? ToInt(parts[1]) : std::nullopt;
            // A text without exactly one "x" leaves w and h empty, and the tests for that come
            // first because the later ones read the numbers.
            if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
                return QStringLiteral("--size wants WIDTHxHEIGHT, each 1 to %1 pixels, not \"%2\"")
                    .arg(kMaxSide)
                    .arg(strValue);
            o.size = QSize(*w, *h);
        } else if (strName == u"--first-col" || strName == u"--first-track") {
            const auto n = ToInt(strValue);
            if (!n)
                return QStringLiteral("%1 wants a number, not \"%2\"").arg(strName, strValue);
            (strName == u"--first-col" ? o.nFirstCol : o.nFirstTrack) = *n;
        } else if (strName == u"--cursor") {
            const QStringList parts = strValue.split(u':');
            const auto t = parts.size() == 2 ? ToInt(parts[0]) : std::nullopt;
            const auto c = parts.size() == 2 ? ToInt(parts[1]) : std::nullopt;
            if (!t || !c || *t < 0 || *t >= TRACK_COUNT)
                return QStringLiteral(
                           "--cursor wants TRACK:COLUMN with a track 0 to 18, not \"%1\"")
                    .arg(strValue);
            o.cursor = std::make_pair(*t, *c);
        } else if (strName == u"--anchor") {
            const QStringList parts = strValue.split(u':');
            // split() yields at least one part even for an empty text, so last() is valid. "5" is
            // column 5, with track 0 standing in only to pass the range test; "3:5" is track 3,
            // column 5.
            const auto n = ToInt(parts.last());
            const auto t = parts.size() == 2 ? ToInt(parts[0]) : std::optional<int>(0);
            if (!n || !t || parts.size() > 2 || *t < 0 || *t >= TRACK_COUNT)
                return QStringLiteral("--anchor wants a column number or TRACK:COLUMN with a "
                                      "track 0 to 18, not \"%1\"")
                    .arg(strValue);
            o.anchor = *n;
            if (parts.size() == 2)
                o.anchorTrack = *t;
        } else if (strName == u"--zoom") {
            const auto n = ToInt(strValue);
            if (!n || *n < ZOOM_MIN || *n > ZOOM_MAX)
                return QStringLiteral("--zoom wants a percentage %1 to %2, not \"%3\"")
                    .arg(ZOOM_MIN)
                    .arg(ZOOM_MAX)
                    .arg(strValue);
            o.nZoom = *n;
        } else {
            // Reached by "--name=value" with a name that takes no value or is not known, such as
            // "--landscape=1", since that form skips the earlier name check.
            return QStringLiteral("unknown option %1").arg(strName);
        }
    }
    if (positional.isEmpty())
        return QStringLiteral("no song file given");
    if (positional.size() > 1)
        return QStringLiteral("one song file at a time (got %1)").arg(positional.join(u' '));
    if (o.strOut.isEmpty() && o.strPdf.isEmpty())
        return QStringLiteral("no output file given (-o OUT.png or --pdf OUT.pdf)");
    o.strFile = positional.front();
    return QString();
}

// The whole song on A4 pages with margins of 10 mm, as the editor prints it to a PDF file.
QString WritePdf(CZelEditDoc& doc, const RenderOptions& o) {
    QByteArray pdf;
    {
        // The block ends before the bytes are used, so the view, the writer and the buffer are
        // gone by then and the PDF is complete. The writer is declared after the buffer and
        // therefore destroyed first, while its device still exists.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), o.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        const QString strTitle = QFileInfo(o.strFile).fileName();
        writer.setTitle(strTitle);
        writer.setCreator(QStringLiteral("zeltool"));
        CZelPrintView view(&doc, strTitle);
        // Leaving here skips WriteOutput, so a failed print does not touch a file already at the
        // path.
        if (!view.Print(writer))
            return QStringLiteral("cannot paint the PDF pages");
    }
    return WriteOutput(o.strPdf, pdf);
}

} // namespace

int RunRender(const QStringList& args) {
    RenderOptions o;
    const QString strError = Parse(args, o);
    if (!strError.isEmpty())
        return UsageError(strError);

    // Fonts need a GUI application object; on its own (tests, embedding) we make one that
    // needs no display.
    std::unique_ptr<QGuiApplication> pOwnApp;
    // An application that already exists is used as it is. One made here is owned by a variable
    // declared before the song and the view, so it is destroyed after them.
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication takes argc by reference and needs it and argv valid for as long as it
        // lives; static storage provides that.
        static int argc = 1;
        static char arg0[] = "zeltool";
        static char* argv[] = {arg0, nullptr};
        pOwnApp = std::make_unique<QGuiApplication>(argc, argv);
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        Err(QStringLiteral("zeltool render: needs a QGuiApplication to paint\n"));
        return 2;
    }

    const OpenedSong song = OpenSong(o.strFile);
    // Tested before accepted, because only an unreadable file comes with a reason in song.error. A
    // file that was read but lacks the magic has none and gets its own message.
    if (!song.readable) {
        Err(QStringLiteral("zeltool render: cannot read %1: %2\n").arg(o.strFile, song.error));
        return 1;
    }
    if (!song.accepted) {
        Err(QStringLiteral("zeltool render: %1 is not a song file (it does not begin with "
                           "\"TZEL;\")\n")
                .arg(o.strFile));
        return 1;
    }

    CZelEditDoc& doc = *song.doc;
    // The cursor goes first: both forms of anchor below start from where it stands.
    if (o.cursor) {
        const auto [nTrack, nCol] = *o.cursor;
        doc.MoveCursor([nTrack, nCol](CZelCode& code) { code.PlaceCursor(nTrack, nCol); },
                       CZelEditDoc::Anchor::COLLAPSE);
    }
    if (o.anchor && o.anchorTrack) {
        // A block: the anchor placed first, then the cursor stretches it over the tracks.
        const TrackPos cursor = doc.m_Code.m_Cursor;
        // Saved because the next move takes the cursor to the anchor. With "--cursor 2:10 --anchor
        // 4:3" the cursor is placed at track 4, column 3, and then at track 2, column 10, as the
        // other end of the block.
        const int nCursorCol = doc.m_Code.ColumnOf();
        doc.MoveCursor(
            [t = *o.anchorTrack, c = *o.anchor](CZelCode& code) { code.PlaceCursor(t, c); },
            CZelEditDoc::Anchor::COLLAPSE);
        doc.MoveCursor([&](CZelCode& code) { code.PlaceCursor(cursor.m_nTrackNo, nCursorCol); },
                       CZelEditDoc::Anchor::BLOCK);
    } else if (o.anchor) {
        doc.Select([nAnchor = *o.anchor](CZelCode&) { return nAnchor; });
    }

    if (!o.strPdf.isEmpty()) {
        // A failure here ends the command before any picture is painted.
        const QString strPdfError = WritePdf(doc, o);
        if (!strPdfError.isEmpty()) {
            Err(QStringLiteral("zeltool render: %1\n").arg(strPdfError));
            return 1;
        }
        if (o.strOut.isEmpty())
            return 0;
    }

    CZelImageView view(&doc, o.size);
    view.SetZoom(o.nZoom);
    view.SetPinLabels(o.bPinLabels);
    view.ScrollState().ScrollTo(SB_HORZ, o.nFirstCol);
    view.ScrollState().ScrollTo(SB_VERT, o.nFirstTrack);
    const QImage image = view.Render();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means that a failure here leaves an existing output file alone. A
    // PDF written above stays, although the command returns 1.
    if (!image.save(&buffer, "PNG")) {
        Err(QStringLiteral("zeltool render: cannot encode the picture as PNG\n"));
        return 1;
    }
    const QString strWriteError = WriteOutput(o.strOut, png);
    if (!strWriteError.isEmpty()) {
        Err(QStringLiteral("zeltool render: %1\n").arg(strWriteError));
        return 1;
    }
    return 0;
}
