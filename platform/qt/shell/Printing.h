// Direct printing: to the default printer, to a named printer, or, when the printer name
// ends in ".pdf", to that PDF file. What goes on the pages is the caller's.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

enum class PrintResult {
    Printed,
    NoPrinter,       // no printer installed (and none named)
    PrinterNotFound, // the named printer does not exist
    Failed,          // the printer or file could not be opened
};

// Whether a printer name stands for a PDF file.
bool IsPdfPrinterName(const QString& strPrinterName);

// A printer for strPrinterName (the default printer when empty), or null with the reason;
// at the printer's own resolution, a PDF at 1200 dots per inch, so that text and lines are
// placed as finely as the paper shows them.
std::unique_ptr<QPrinter> MakePrinter(const QString& strPrinterName, PrintResult& result);

// Makes the printer, names the job strDocName in the printer's queue and lets print put the
// pages on it (it opens and ends its own painter); print answers whether that worked.
PrintResult PrintDirect(const QString& strPrinterName, const QString& strDocName,
                        const std::function<bool(QPrinter&)>& print);
