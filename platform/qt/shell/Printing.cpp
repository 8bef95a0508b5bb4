// Direct printing through QPrinter.
#include "platform/qt/shell/Printing.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

// Turns a printer name into a ready QPrinter and runs the caller's drawing on it. PrintDirect gets
// the printer from MakePrinter, names the job and then calls print; MakePrinter uses
// IsPdfPrinterName to choose between a PDF file and an installed printer. A null printer comes
// with its reason in result, which PrintDirect returns without having called print.
bool IsPdfPrinterName(const QString& strPrinterName) {
    return strPrinterName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

std::unique_ptr<QPrinter> MakePrinter(const QString& strPrinterName, PrintResult& result) {
    result = PrintResult::Printed;
    if (IsPdfPrinterName(strPrinterName)) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QFileInfo(strPrinterName).absoluteFilePath());
        return printer;
    }
    QPrinterInfo info;
    if (strPrinterName.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        // With no default set, the first installed printer stands in, so NoPrinter here means that
        // the list was empty too.
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().constFirst();
        if (info.isNull()) {
            result = PrintResult::NoPrinter;
            return nullptr;
        }
    } else {
        info = QPrinterInfo::printerInfo(strPrinterName);
        if (info.isNull()) {
            // An unknown name counts as PrinterNotFound only while other printers are installed.
            result = QPrinterInfo::availablePrinters().isEmpty() ? PrintResult::NoPrinter
                                                                 : PrintResult::PrinterNotFound;
            return nullptr;
        }
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    return printer;
}

PrintResult PrintDirect(const QString& strPrinterName, const QString& strDocName,
                        const std::function<bool(QPrinter&)>& print) {
    PrintResult result = PrintResult::Printed;
    const std::unique_ptr<QPrinter> printer = MakePrinter(strPrinterName, result);
    if (!printer)
        return result;
    printer->setDocName(strDocName);
    return print(*printer) ? PrintResult::Printed : PrintResult::Failed;
}
