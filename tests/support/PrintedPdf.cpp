// poppler's tools on a printed song.
#include "tests/support/PrintedPdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// *pOk turns true only when the tool ended by itself within 60 seconds with exit code 0. Its
// output comes back in either case, so the text alone does not tell success.
QString Run(const QString& strTool, const QStringList& args, bool* pOk) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(strTool), args);
    *pOk = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
    // Standard output alone: what a tool prints on standard error is not part of the text.
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool HavePdfTools() {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// The page count from pdfinfo drives the rest; without it strError is set and pages stays empty.
PrintedPdf ReadPrintedPdf(const QString& strPdf) {
    PrintedPdf pdf;
    bool bOk = false;
    const QString strInfo = Run(QStringLiteral("pdfinfo"), {strPdf}, &bOk);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(strInfo);
    if (!bOk || !pages.hasMatch()) {
        pdf.strError = QStringLiteral("pdfinfo cannot read %1").arg(strPdf);
        return pdf;
    }
    const int nPages = pages.captured(1).toInt();
    // With -f and -l both n, pdftotext gives page n alone, so pages[0] holds page 1. The final "-"
    // sends the text to standard output, where Run reads it.
    for (int n = 1; n <= nPages; ++n)
        pdf.pages << Run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                          QString::number(n), strPdf, QStringLiteral("-")},
                         &bOk);
    // "page num type width height ...", two lines of headings first.
    const QStringList images =
        Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), strPdf}, &bOk).split(u'\n');
    for (const QString& line : images.mid(2)) {
        // simplified() turns each run of padding into one space, so fields 3 and 4 are width and
        // height: a line "1 0 image 48 32" raises the maximum to 48.
        const QStringList fields = line.simplified().split(u' ');
        // The output ends in a newline, so the last line is empty and splits into a single field;
        // this test passes over it.
        if (fields.size() > 4)
            pdf.nLargestImage = std::max({pdf.nLargestImage, fields[3].toInt(), fields[4].toInt()});
    }
    return pdf;
}

QString CheckLongSongPdf(const QString& strPdf) {
    const PrintedPdf pdf = ReadPrintedPdf(strPdf);
    if (!pdf.strError.isEmpty())
        return pdf.strError;
    // Past this point there are two pages or more, which constFirst() and constLast() below rely
    // on, as both need a list that is not empty.
    if (pdf.pages.size() < 2)
        return QStringLiteral("%1 page(s), not several").arg(pdf.pages.size());
    QStringList problems;
    const auto count = QString::number(pdf.pages.size());
    for (qsizetype i = 0; i < pdf.pages.size(); ++i) {
        const QString& text = pdf.pages[i];
        // The first of three pages must carry "1 / 3".
        const QString strNumber = QString::number(i + 1) + QStringLiteral(" / ") + count;
        if (!text.contains(QStringLiteral("Long song 長い曲")))
            problems << QStringLiteral("page %1 has no title").arg(i + 1);
        if (!text.contains(strNumber))
            problems << QStringLiteral("page %1 has no \"%2\"").arg(i + 1).arg(strNumber);
        QStringList labels{QStringLiteral("SYS"), QStringLiteral("R01"), QStringLiteral("R02"),
                           QStringLiteral("R03")};
        // Padded to two digits: N01 to N15, which with the four above make the 19 labels.
        for (int t = 1; t <= 15; ++t)
            labels << QStringLiteral("N%1").arg(t, 2, 10, QLatin1Char('0'));
        for (const QString& label : labels)
            if (!text.contains(label))
                problems << QStringLiteral("page %1 lacks the label %2").arg(i + 1).arg(label);
    }
    if (!pdf.pages.constFirst().contains(QStringLiteral("Quennet")))
        problems << QStringLiteral("the first page does not name the song's builder");
    if (!pdf.pages.constLast().contains(QStringLiteral("wXWVUTSRQ")))
        problems << QStringLiteral("the last page lacks the song's last notes");
    if (pdf.nLargestImage > 64)
        problems << QStringLiteral("a picture of %1 pixels: a picture of the screen?")
                        .arg(pdf.nLargestImage);
    return problems.join(QStringLiteral("; "));
}
