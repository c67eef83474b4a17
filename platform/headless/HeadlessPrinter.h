#pragma once
// The headless default printer: every call is recorded, every page is kept in memory as
// a raster the test reads, and the test can take the printer away, take away its
// stretching, or make one call fail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PageRaster.h"
#include "platform/Printer.h"

namespace platform {

enum class PrinterCall { kStartDocument, kEndDocument, kStartPage, kEndPage, kMoveTo, kLineTo, kStretchImage };

struct HeadlessPrinterConfig {
    bool present = true;  // false: there is no default printer
    std::string name = "Headless Printer";
    PrinterPageSize page{850, 1100};
    bool canStretch = true;
    // The call of this kind that fails, counting from 1 over the printer's life; 0: none.
    PrinterCall failCall = PrinterCall::kStartDocument;
    int failAt = 0;
};

struct PrinterCallRecord {
    PrinterCall call;
    int x = 0, y = 0, width = 0, height = 0;  // lines: the point; images: the rectangle
    int imageWidth = 0, imageHeight = 0;      // images only
};

struct HeadlessPrintedDocument {
    std::string name;
    std::vector<PageRaster> pages;
    bool ended = false;
};

class HeadlessPrinter {
  public:
    HeadlessPrinter();
    ~HeadlessPrinter();
    HeadlessPrinter(const HeadlessPrinter&) = delete;
    HeadlessPrinter& operator=(const HeadlessPrinter&) = delete;

    // Changes take effect for devices made afterwards (the failure count at once).
    HeadlessPrinterConfig& Config();
    // Null while the printer is not present.
    std::unique_ptr<PrinterDevice> CreateDevice();

    int DevicesCreated() const;
    const std::vector<PrinterCallRecord>& Calls() const;
    const std::vector<HeadlessPrintedDocument>& Documents() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
