#pragma once
// The printer the program prints on: the system's default printer, opened as a device
// with a printable page in device pixels. A document holds pages; a page receives lines
// and stretched images. Each call answers false when the device refuses it.
#include <cstdint>
#include <string>

namespace platform {

// Pages are measured at this resolution.
constexpr int kPrinterDotsPerInch = 300;

struct PrinterPageSize {
    int width = 0, height = 0;  // device pixels
    bool operator==(const PrinterPageSize&) const = default;
};

constexpr PrinterPageSize kPageA4{2480, 3508};
constexpr PrinterPageSize kPageLetter{2550, 3300};

// A4 for a paper of (about) 210 x 297 mm, Letter for anything else or nothing known.
PrinterPageSize PageSizeForPaper(int widthMm, int heightMm);
// The paper of the user's locale (LC_PAPER), as PageSizeForPaper maps it.
PrinterPageSize LocalePageSize();

class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;

    virtual std::string Name() const = 0;
    // The printable area, whose top-left corner is device pixel (0, 0).
    virtual PrinterPageSize PageSize() const = 0;
    // Whether StretchImage may be asked for at all.
    virtual bool CanStretchImages() const = 0;

    virtual bool StartDocument(const std::string& name) = 0;
    virtual bool EndDocument() = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Lines are one device pixel wide, in black, and include both end points.
    virtual bool MoveTo(int x, int y) = 0;
    virtual bool LineTo(int x, int y) = 0;
    // A 24-bit image (bytes blue, green, red; rows bottom-up, each rowBytes long)
    // stretched into the device rectangle at (x, y) of destWidth x destHeight pixels;
    // an empty rectangle draws nothing.
    virtual bool StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width,
                              int height, int rowBytes) = 0;
};

}  // namespace platform
