// The song window's printing commands: File > 印刷... (Qt's print dialog, whose printers
// include printing to a PDF file), 印刷プレビュー and PDF に書き出し...; each prints the whole
// song (CZelPrintView), page by page, with the progress shown.
#pragma once

class CZelEditDoc;
class QPrinter;
class QWidget;

// The print dialog, then the pages on the printer chosen.
void PrintSong(CZelEditDoc& doc, QWidget* pParent);
// Qt's print preview of the pages; its title names the song and the count of pages.
void PreviewSong(CZelEditDoc& doc, QWidget* pParent);
// A file dialog for the PDF's name (beside the song, named after it), then the pages into it.
void ExportSongPdf(CZelEditDoc& doc, QWidget* pParent);

// Prints the whole song on printer (its page range, if one is set), with a progress dialog
// over pParent once it takes a moment; false when it failed or was cancelled.
bool PrintSongOn(CZelEditDoc& doc, QPrinter& printer, QWidget* pParent);
