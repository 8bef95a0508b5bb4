// Reading back a printed song's PDF with poppler's tools (pdfinfo, pdftotext, pdfimages):
// what the printing tests check of the pages, shared by the view's, the editor's and the
// print queue's tests.
#pragma once

#include <QString>
#include <QStringList>

// Whether pdfinfo, pdftotext and pdfimages are installed.
bool HavePdfTools();

struct PrintedPdf {
    QString strError;      // why the file could not be read; empty when it was
    QStringList pages;     // the text of each page
    int nLargestImage = 0; // the larger side of the largest picture on any page, in pixels
};

PrintedPdf ReadPrintedPdf(const QString& strPdf);

// What is wrong with the PDF of tests/fixtures/long-song.zel ("" when nothing): more than one
// page; on each the title and "n / m", and all 19 track labels; the song's last notes of R03;
// no picture larger than an icon.
QString CheckLongSongPdf(const QString& strPdf);
