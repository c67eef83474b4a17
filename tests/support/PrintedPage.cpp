/*
 * Works out where a certificate's parts landed on a printed page and looks for ink or colour
 * there. PrintedArea gives the printed rectangle and CertificatePage the layout; OnDevice maps a
 * part from one to the other, and the result goes to HasInk or HasColour. A separate table sets up
 * printer failures.
 */
#include "tests/support/PrintedPage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/App.h"
#include "game/shell/CertificateTable.h"

namespace {

constexpr u32 kMarginFont = 57;
constexpr std::uint32_t kWhite = 0xFFFFFF;

template <class Test>
bool AnyPixel(const platform::PageRaster& page, const Rect& area, Test test) {
    // The area is clipped to the page, with right and bottom exclusive, so an empty or outlying
    // area finds nothing.
    const int right = std::min<int>(area.right, page.Width());
    const int bottom = std::min<int>(area.bottom, page.Height());
    for (int y = std::max<int>(area.top, 0); y < bottom; ++y) {
        for (int x = std::max<int>(area.left, 0); x < right; ++x) {
            if (test(page.Pixel(x, y))) return true;
        }
    }
    return false;
}

int Channel(std::uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

}  // namespace

i16 FontLineHeight(u32 number) {
    App* app = TheApp();
    app->LoadFont(number);
    Font* font = app->GetFont(number);
    const i16 height = font ? font->GetHeader().lineHeight : 0;
    // The font is unloaded again, so the height has to be read first.
    app->RemoveFont(number);
    return height;
}

Rect PrintedArea(const platform::HeadlessPrinter& printer) {
    // Starts inside out, so the first band replaces all four edges.
    Rect r{32767, 32767, -32768, -32768};
    bool any = false;
    for (const auto& call : printer.Calls()) {
        // A new document discards the bands before it; if it prints none, the result is empty.
        if (call.call == platform::PrinterCall::kStartDocument) any = false;
        if (call.call != platform::PrinterCall::kStretchImage) continue;
        if (!any) r = Rect{32767, 32767, -32768, -32768};
        any = true;
        r.left = std::min<i16>(r.left, i16(call.x));
        r.top = std::min<i16>(r.top, i16(call.y));
        r.right = std::max<i16>(r.right, i16(call.x + call.width));
        r.bottom = std::max<i16>(r.bottom, i16(call.y + call.height));
    }
    return any ? r : Rect{};
}

Rect CertificatePage(u16 activityId, i16* margin) {
    *margin = FontLineHeight(kMarginFont);
    DrawableImage picture(FourCC("BMPC"), CertificateRowOf(activityId).printedPicture);
    const Rect art = *picture.GetBounds();
    // With the art's right edge at 600 and a margin of 12, the page runs from 0 to 612.
    return Rect{0, art.top, i16(art.right + *margin), art.bottom};
}

// Scales each axis separately: a page 100 wide printed from 50 to 250 doubles, so a part at 10
// lands at 70. The page must not have zero width or height.
Rect OnDevice(const Rect& part, const Rect& page, const Rect& printed) {
    const double sx = double(printed.right - printed.left) / double(page.right - page.left);
    const double sy = double(printed.bottom - printed.top) / double(page.bottom - page.top);
    return Rect{i16(printed.left + (part.left - page.left) * sx), i16(printed.top + (part.top - page.top) * sy),
                i16(printed.left + (part.right - page.left) * sx), i16(printed.top + (part.bottom - page.top) * sy)};
}

bool HasInk(const platform::PageRaster& page, const Rect& area) {
    return AnyPixel(page, area, [](std::uint32_t p) { return p != kWhite; });
}

bool HasColour(const platform::PageRaster& page, const Rect& area, std::uint32_t rgb, int tolerance) {
    return AnyPixel(page, area, [&](std::uint32_t p) {
        // All three channels must be close in the same pixel; with tolerance 8, F8 matches FF.
        for (int shift : {0, 8, 16}) {
            if (std::abs(Channel(p, shift) - Channel(rgb, shift)) > tolerance) return false;
        }
        return true;
    });
}

// The first and last rows fail through present or canStretch, the others through a refused call.
const PrinterFailure kPrinterFailures[6] = {
    {"no printer", false, platform::PrinterCall::kStartDocument, 0, true},
    {"start document", true, platform::PrinterCall::kStartDocument, 1, true},
    {"start page", true, platform::PrinterCall::kStartPage, 1, true},
    {"end page", true, platform::PrinterCall::kEndPage, 1, true},
    {"end document", true, platform::PrinterCall::kEndDocument, 1, true},
    {"stretch", true, platform::PrinterCall::kStartDocument, 0, false},
};

// Sets all four fields, so nothing of an earlier failure remains.
void SetPrinterFailure(platform::HeadlessPrinter& printer, const PrinterFailure& failure) {
    auto& config = printer.Config();
    config.present = failure.present;
    config.failCall = failure.failCall;
    config.failAt = failure.failAt;
    config.canStretch = failure.canStretch;
}
