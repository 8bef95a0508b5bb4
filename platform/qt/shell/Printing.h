// Direct printing of one page: to the default printer, to a named printer, or, when the
// printer name ends in ".pdf", to that PDF file.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

enum class PrintResult {
    Printed,
    NoPrinter,       // no printer installed (and none named)
    PrinterNotFound, // the named printer does not exist
    Failed,          // the printer or file could not be opened
};

// Whether a printer name stands for a PDF file.
bool IsPdfPrinterName(const QString& strPrinterName);

// A printer for strPrinterName (the default printer when empty), or null with the reason.
std::unique_ptr<QPrinter> MakePrinter(const QString& strPrinterName, PrintResult& result);

// Opens a painter on the printer, lets drawPage paint the one page, and ends the job.
// strDocName names the job in the printer's queue.
PrintResult PrintOnePage(const QString& strPrinterName, const QString& strDocName,
                         const std::function<void(QPainter&)>& drawPage);
