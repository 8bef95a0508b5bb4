// Printing, preview and PDF export of a song from the editor.
#include "app/PrintSong.h"

#include "document/ZelEditDoc.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/shell/DialogRun.h"
#include "resources/ResourceIds.h"
#include "view/ZelPrintView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace {

// The job's and the PDF's name: the song file's title.
QString DocName(const CZelEditDoc& doc) {
    return doc.GetTitle();
}

// Every print, preview and export ends here. The result is that of view.Print, so false covers
// both a failure and a cancel; callers tell them apart by the printer's state, which is Aborted
// after a cancel.
bool PrintWithProgress(CZelPrintView& view, QPrinter& printer, QWidget* pParent) {
    int nFirst = 0;
    int nLast = 0;
    // Without a page range both numbers stay 0, which stands for the whole song.
    if (printer.printRange() == QPrinter::PageRange) {
        nFirst = printer.fromPage();
        nLast = printer.toPage();
    }
    QProgressDialog progress(pParent);
    progress.setWindowTitle(LoadString(AFX_IDS_APP_TITLE));
    progress.setCancelButtonText(LoadString(IDS_BUTTON_CANCEL));
    progress.setWindowModality(Qt::WindowModal);
    // In milliseconds: a job expected to finish sooner shows no dialog.
    progress.setMinimumDuration(500);
    bool bCancelled = false;
    const bool bOk = view.Print(printer, nFirst, nLast, [&](int nDone, int nCount) {
        progress.setMaximum(nCount);
        // The label counts from 1 while nDone counts finished pages: with 0 of 3 done it says 1
        // and 3. The minimum keeps it at 3 should nDone reach 3.
        progress.setLabelText(
            LoadString(IDS_PRINT_PROGRESS)
                .arg(QString::number(std::min(nDone + 1, nCount)), QString::number(nCount)));
        progress.setValue(nDone); // lets the dialog show itself and take a cancel
        // A cancelled job is dropped before it reaches the printer, not cut short on paper.
        bCancelled = progress.wasCanceled();
        if (bCancelled)
            printer.abort();
        // False tells the view to stop.
        return !bCancelled;
    });
    return bOk;
}

} // namespace

// For callers that have set up the printer themselves, such as direct printing, which has no
// parent window to give.
bool PrintSongOn(CZelEditDoc& doc, QPrinter& printer, QWidget* pParent) {
    CZelPrintView view(&doc, DocName(doc));
    return PrintWithProgress(view, printer, pParent);
}

void PrintSong(CZelEditDoc& doc, QWidget* pParent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocName(doc));
    QPrintDialog dialog(&printer, pParent);
    // PrintWithProgress looks only for a page range; a selection or the current page would come
    // out as the whole song, so neither is offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    {
        // This view only counts pages for the dialog's limits, with the printer as it is before
        // the user chooses. The job gets a new view below, since another printer or paper can
        // change the page breaks. At least 1 keeps the range valid for a count of 0.
        CZelPrintView view(&doc, DocName(doc));
        dialog.setMinMax(1, std::max(view.Paginate(printer), 1));
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    CZelPrintView view(&doc, DocName(doc));
    // A cancel by the user needs no message.
    if (!PrintWithProgress(view, printer, pParent) && printer.printerState() != QPrinter::Aborted)
        AfxMessageBox(LoadString(IDP_FAILED_TO_PRINT).arg(DocName(doc)),
                      MB_OK | MB_ICONEXCLAMATION);
}

void PreviewSong(CZelEditDoc& doc, QWidget* pParent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocName(doc));
    QPrintPreviewDialog dialog(&printer, pParent);
    CZelPrintView view(&doc, DocName(doc));
    const auto setTitle = [&dialog, &view]() {
        dialog.setWindowTitle(LoadString(IDS_PRINT_PREVIEW_TITLE)
                                  .arg(view.HeaderTitle(), QString::number(view.PageCount())));
    };
    // Paginated before the first title, which shows the page count.
    view.Paginate(printer);
    setTitle();
    // The preview asks again whenever its page setup changes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* pPrinter) {
                         // The progress dialog belongs over the preview, not the window behind it.
                         // The title is set again afterwards because a new page setup can change
                         // the count.
                         PrintWithProgress(view, *pPrinter, &dialog);
                         setTitle();
                     });
    RunModal(dialog);
}

void ExportSongPdf(CZelEditDoc& doc, QWidget* pParent) {
    // A song never saved has no path, so its title stands in as the file name.
    const QFileInfo song(doc.GetPathName().isEmpty() ? DocName(doc) : doc.GetPathName());
    QFileDialog dialog(pParent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(LoadString(IDS_PRINT_PDF_FILTER));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Without a path there is no song folder to start in, and the dialog keeps its own.
    if (!doc.GetPathName().isEmpty())
        dialog.setDirectory(song.absolutePath());
    // Only the last suffix is dropped: "a.b.zel" suggests "a.b.pdf".
    dialog.selectFile(song.completeBaseName() + QStringLiteral(".pdf"));
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString strFile = dialog.selectedFiles().constFirst();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocName(doc));
    // Set explicitly, so that a name with another ending is still written as PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(strFile);
    CZelPrintView view(&doc, DocName(doc));
    if (!PrintWithProgress(view, printer, pParent) && printer.printerState() != QPrinter::Aborted)
        AfxMessageBox(LoadString(IDP_FAILED_TO_WRITE_PDF).arg(strFile), MB_OK | MB_ICONEXCLAMATION);
}
