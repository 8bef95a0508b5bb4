// One-page printing through QPrinter.
#include "platform/qt/shell/Printing.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Prints a single page by turning a name into a QPrinter and letting the caller paint on it.
// PrintOnePage gets the device from MakePrinter, which uses IsPdfPrinterName to choose between
// writing a PDF file and driving an installed printer. When no printer can be made, the reason
// travels back through the result reference and is returned before a painter is opened.
bool IsPdfPrinterName(const QString& strPrinterName) {
    return strPrinterName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::unique_ptr<QPrinter> MakePrinter(const QString& strPrinterName, PrintResult& result) {
    result = PrintResult::Printed;
    if (IsPdfPrinterName(strPrinterName)) {
        // A PDF has no device pixels of its own: a page at screen resolution shows the
        // picture at the size the window shows it.
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QFileInfo(strPrinterName).absoluteFilePath());
        return printer;
    }
    QPrinterInfo info;
    if (strPrinterName.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        // Without a default printer the first installed one stands in, so NoPrinter below means
        // that none is installed.
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().constFirst();
        if (info.isNull()) {
            result = PrintResult::NoPrinter;
            return nullptr;
        }
    } else {
        info = QPrinterInfo::printerInfo(strPrinterName);
        if (info.isNull()) {
            // An unknown name gives PrinterNotFound only while other printers exist.
            result = QPrinterInfo::availablePrinters().isEmpty() ? PrintResult::NoPrinter
                                                                 : PrintResult::PrinterNotFound;
            return nullptr;
        }
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    return printer;
}

PrintResult PrintOnePage(const QString& strPrinterName, const QString& strDocName,
                         const std::function<void(QPainter&)>& drawPage) {
    PrintResult result = PrintResult::Printed;
    const std::unique_ptr<QPrinter> printer = MakePrinter(strPrinterName, result);
    if (!printer)
        return result;
    printer->setDocName(strDocName);
    // Declared after the printer so that it is destroyed first, even when drawPage throws.
    QPainter painter;
    if (!painter.begin(printer.get()))
        return PrintResult::Failed;
    drawPage(painter);
    // Ending the painter finishes the job, so a failure here still counts as Failed.
    return painter.end() ? PrintResult::Printed : PrintResult::Failed;
}
