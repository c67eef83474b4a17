#pragma once
// Printing on the system's default printer: document and page brackets, lines, and
// images stretched onto the page. RenderPrintBitmap prints a picture made of drawables
// band by band through a 16-bit bitmap whose size a memory budget bounds.
//
// Page coordinates are device pixels divided by the scales: a page unit is 1/scaleX
// device pixels across and 1/scaleY down, (0, 0) the top-left of the printable area.
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

class Drawable;

namespace platform {
class PrinterDevice;
}

constexpr i16 kErrPrintNoPrinter = -10900;
constexpr i16 kErrPrintNoDocument = -10901;
constexpr i16 kErrPrintDocumentOpen = -10902;
constexpr i16 kErrPrintDevice = -10903;
constexpr i16 kErrPrintCannotStretch = -10904;
constexpr i16 kErrPrintNoPage = -10905;
constexpr i16 kErrPrintBand = -9999;

class PrinterBase {
  public:
    virtual ~PrinterBase() = default;
    virtual i16 StartDocument(const char* name) = 0;
    virtual i16 EndDocument() = 0;
    virtual i16 StartPage() = 0;
    virtual i16 EndPage() = 0;
    virtual void GetPageRect(Rect* out) = 0;
    virtual bool IsValid() = 0;
    virtual i16 MoveTo(i16 x, i16 y) = 0;
    virtual i16 LineTo(i16 x, i16 y) = 0;
    virtual i16 PrintImage(const DrawPort* source, const Rect* dest) = 0;
};

class Printer : public PrinterBase {
  public:
    // Opens the default printer; without one every operation answers kErrPrintNoPrinter.
    Printer();
    // Closes an open page and document.
    ~Printer() override;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    i16 StartDocument(const char* name) override;
    // On failure the document counts as still open.
    i16 EndDocument() override;
    i16 StartPage() override;
    i16 EndPage() override;
    // The printable area in page units.
    void GetPageRect(Rect* out) override;
    bool IsValid() override;
    // A page need not be open for lines.
    i16 MoveTo(i16 x, i16 y) override;
    i16 LineTo(i16 x, i16 y) override;
    // Prints the port's whole image stretched into dest (page units).
    i16 PrintImage(const DrawPort* source, const Rect* dest) override;

    // Prints the null-terminated list of drawables that lie in `source` (the drawables'
    // coordinates) into `dest` (page units); bandKilobytes bounds one band's 16-bit
    // pixels. kErrPrintBand when a band would have fewer than 2 rows.
    i16 RenderPrintBitmap(Drawable** list, const Rect* source, const Rect* dest, i32 bandKilobytes);

    u8 documentOpen = 0;
    u8 pageOpen = 0;
    float scaleX = 1.0f;  // device pixels per page unit
    float scaleY = 1.0f;
    std::unique_ptr<platform::PrinterDevice> dc;  // null without a default printer
    std::string printerName;                      // empty without a default printer

  private:
    i32 DeviceX(i32 x) const;
    i32 DeviceY(i32 y) const;
    // The code of the checks every document operation starts with; 0 when they pass.
    i16 RequireDocument() const;
};

// The caller deletes it.
Printer* NewPrinter();
// Empty when there is no default printer.
std::string GetDefaultPrinterName();
