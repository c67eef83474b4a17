#pragma once
// Reading a page the headless printer kept: where the picture landed on it and
// whether a part of the page has ink, in the certificate's page layout.
#include "engine/core/Geometry.h"
#include "platform/headless/HeadlessPrinter.h"

// The union of the last document's stretched bands, in device pixels; empty without
// any.
Rect PrintedArea(const platform::HeadlessPrinter& printer);
// The certificate's page in page pixels: the fine-print strip one line of font 57 wide
// and the printed picture moved right by it. Needs the program running.
Rect CertificatePage(u16 activityId, i16* margin);
// A rectangle of a page printed whole into `printed`, in device pixels.
Rect OnDevice(const Rect& part, const Rect& page, const Rect& printed);
// Whether any pixel inside the device rectangle is other than white.
bool HasInk(const platform::PageRaster& page, const Rect& area);
// Whether a pixel inside the device rectangle is the colour (0xRRGGBB), each channel
// within the tolerance: a page printed from a 16-bit picture has lost its low bits.
bool HasColour(const platform::PageRaster& page, const Rect& area, std::uint32_t rgb, int tolerance);
// The line height of the font, loaded for the question only; 0 without it. Needs the
// program running.
i16 FontLineHeight(u32 number);

// The ways a print can fail on the headless printer: none there, or one call refused.
struct PrinterFailure {
    const char* what;
    bool present;
    platform::PrinterCall failCall;
    int failAt;
    bool canStretch;
};
extern const PrinterFailure kPrinterFailures[6];
// The printer set up to fail so.
void SetPrinterFailure(platform::HeadlessPrinter& printer, const PrinterFailure& failure);
