#pragma once
// The desktop build's default printer. Each page is drawn into a page raster; when the
// document ends its pages become one PDF, which goes to the default print queue when
// there is one and may be used, and is otherwise saved in the user's documents folder.
// A document in which a page or a drawing failed is thrown away unwritten.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Printer.h"

namespace platform {

struct PdfPrinterOptions {
    std::string folder;       // where documents are saved
    std::string destination;  // the print queue documents are submitted to; empty: save them
    PrinterPageSize page = kPageLetter;

    // VINTREL_PRINT_DIR, else $XDG_DOCUMENTS_DIR, else ~/Documents; the system's default
    // queue unless VINTREL_PRINT_SUBMIT is 0; the locale's paper.
    static PdfPrinterOptions FromEnvironment();
};

// The name a printer that saves files goes by.
constexpr const char* kSaveAsPdfName = "Save as PDF";

std::unique_ptr<PrinterDevice> CreatePdfPrinter();
std::unique_ptr<PrinterDevice> CreatePdfPrinter(const PdfPrinterOptions& options);

// The queue named by `lpstat -d` output; empty when it names none.
std::string ParseDefaultDestination(const std::string& lpstatOutput);
// "Vintrel <date> <time>.pdf", with " (n)" before the extension for the n-th try.
std::string PdfFileName(const std::tm& when, int attempt);

// Runs a program found on PATH with these arguments, no shell between; its standard
// output goes into *output when given. The exit status, or -1 when it could not run.
int RunProgram(const std::vector<std::string>& argv, std::string* output);

}  // namespace platform
