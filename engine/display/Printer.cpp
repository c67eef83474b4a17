/*
 * Drives the platform's default printer device through documents, pages, lines and images, and
 * prints drawables by way of a memory-bounded bitmap. A document has to be started before pages,
 * lines or images are accepted, and page coordinates are scaled to device pixels just before each
 * device call. RenderPrintBitmap paints one band of the picture at a time and hands its new rows
 * to PrintImage, which makes a bottom-up 24-bit copy and stretches that onto the page. The
 * operations answer with an i16 code, 0 for success.
 */
#include "engine/display/Printer.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PixelFormat.h"
#include "engine/drawables/Drawable.h"
#include "platform/Platform.h"

namespace {

// Truncates toward zero: 3 at scale 2.5 gives 7.
i32 Scale(i32 v, float scale) { return i32(double(v) * double(scale)); }

// The image drawn upside down into a new 24-bit bitmap: bottom-up rows as the device
// takes them. Null when the bitmap cannot be had or drawn.
std::unique_ptr<OffscreenBitmap> BottomUpCopy(Image* image) {
    auto copy = std::make_unique<OffscreenBitmap>(image->width, image->height, 24, 0);
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!copy->Lock(&pixels, &rowBytes) || !pixels) return nullptr;
    DrawPort port{copy.get(), pixels, rowBytes};
    const Rect all{0, 0, i16(image->width), i16(image->height)};
    // Toggling rather than setting the flag also turns over an image that is already flipped. The
    // second toggle comes before the result is looked at, so a failed draw leaves the caller's
    // image as it was.
    image->flags ^= kImageFlipped;
    const bool drawn = image->DrawScaled(&port, &all, nullptr, nullptr, nullptr, nullptr);
    image->flags ^= kImageFlipped;
    copy->Unlock();
    return drawn ? std::move(copy) : nullptr;
}

// Draws the drawables that overlap `band` (the drawables' coordinates) into the port,
// each moved so that the band's top-left is the port's origin and put back afterwards.
// True when any was drawn.
bool DrawBand(Drawable** list, const Rect& band, DrawPort* port) {
    bool drawn = false;
    for (Drawable** d = list; *d; ++d) {
        Drawable* item = *d;
        // Copied by value before the move, so that the same rectangle can be put back. With a band
        // starting at row 50, a drawable at row 70 is drawn at port row 20.
        const Rect saved = *item->GetBounds();
        if (!RectsOverlap(&saved, &band)) continue;
        item->SetBounds(Rect{i16(saved.left - band.left), i16(saved.top - band.top), i16(saved.right - band.left),
                             i16(saved.bottom - band.top)});
        item->DrawClipped(port, nullptr, false);
        item->SetBounds(saved);
        drawn = true;
    }
    return drawn;
}

}  // namespace

Printer* NewPrinter() { return new Printer(); }

std::string GetDefaultPrinterName() {
    const std::unique_ptr<platform::PrinterDevice> device = platform::Current().CreatePrinter();
    return device ? device->Name() : std::string();
}

Printer::Printer() : dc(platform::Current().CreatePrinter()) {
    if (dc) printerName = dc->Name();
}

Printer::~Printer() {
    if (documentOpen) {
        // The page is ended before the document that contains it.
        if (pageOpen) dc->EndPage();
        dc->EndDocument();
        documentOpen = 0;
    }
}

i32 Printer::DeviceX(i32 x) const { return Scale(x, scaleX); }
i32 Printer::DeviceY(i32 y) const { return Scale(y, scaleY); }

// The printer is tested first, so a 0 also tells the callers that dc may be dereferenced.
i16 Printer::RequireDocument() const {
    if (!dc) return kErrPrintNoPrinter;
    if (!documentOpen) return kErrPrintNoDocument;
    return 0;
}

bool Printer::IsValid() { return dc != nullptr; }

void Printer::GetPageRect(Rect* out) {
    *out = Rect{0, 0, 0, 0};
    if (!dc) return;
    const platform::PrinterPageSize page = dc->PageSize();
    // The inverse of DeviceX: 2400 device pixels at scaleX 3 make a right edge of 800, fractions
    // dropped.
    out->right = i16(double(page.width) / double(scaleX));
    out->bottom = i16(double(page.height) / double(scaleY));
}

i16 Printer::StartDocument(const char* name) {
    if (!dc) return kErrPrintNoPrinter;
    if (documentOpen) return kErrPrintDocumentOpen;
    if (!dc->StartDocument(name ? name : "")) return kErrPrintDevice;
    documentOpen = 1;
    return 0;
}

i16 Printer::EndDocument() {
    if (const i16 code = RequireDocument()) return code;
    // A failure returns before the flag is cleared, so the destructor tries to end the document
    // again.
    if (!dc->EndDocument()) return kErrPrintDevice;
    documentOpen = 0;
    return 0;
}

i16 Printer::StartPage() {
    if (const i16 code = RequireDocument()) return code;
    if (!dc->StartPage()) return kErrPrintDevice;
    pageOpen = 1;
    return 0;
}

i16 Printer::EndPage() {
    if (const i16 code = RequireDocument()) return code;
    if (!pageOpen) return kErrPrintNoPage;
    // Cleared before the device is asked: unlike a document, a page whose end fails counts as
    // closed, and the destructor does not end it a second time.
    pageOpen = 0;
    return dc->EndPage() ? 0 : kErrPrintDevice;
}

i16 Printer::MoveTo(i16 x, i16 y) {
    if (const i16 code = RequireDocument()) return code;
    return dc->MoveTo(DeviceX(x), DeviceY(y)) ? 0 : kErrPrintDevice;
}

i16 Printer::LineTo(i16 x, i16 y) {
    if (const i16 code = RequireDocument()) return code;
    return dc->LineTo(DeviceX(x), DeviceY(y)) ? 0 : kErrPrintDevice;
}

i16 Printer::PrintImage(const DrawPort* source, const Rect* dest) {
    if (const i16 code = RequireDocument()) return code;
    if (!dc->CanStretchImages()) return kErrPrintCannotStretch;
    Image* image = source->image;
    const std::unique_ptr<OffscreenBitmap> copy = BottomUpCopy(image);
    if (!copy) return kErrPrintDevice;
    // The far edges are converted, not the size: truncating a band's height on its own
    // left a white device row wherever two bands met.
    const i32 left = DeviceX(dest->left), top = DeviceY(dest->top);
    // With scaleY 1.5, a band from page row 1 to 2 covers device rows 1 and 2; scaling its height
    // of 1 alone would give a single row.
    const bool printed = dc->StretchImage(left, top, DeviceX(dest->right) - left, DeviceY(dest->bottom) - top,
                                          copy->buffer.pixels, image->width, image->height, copy->buffer.rowBytes);
    return printed ? 0 : kErrPrintDevice;
}

i16 Printer::RenderPrintBitmap(Drawable** list, const Rect* source, const Rect* dest, i32 bandKilobytes) {
    const i32 w = source->right - source->left, h = source->bottom - source->top;
    if (w <= 0 || h <= 0) return kErrPrintBand;
    // A kilobyte holds 512 pixels of 2 bytes, so 64 KB at a width of 640 give 51 rows. The band is
    // never taller than the picture, and a negative budget counts as 0.
    const i32 bandRows = i32(std::min<i64>(i64(std::max(bandKilobytes, 0)) * 512 / w, h));
    // Bands advance by bandRows - 1, so a band of one row would not advance and would divide by
    // zero below. A picture one row high is refused here as well.
    if (bandRows < 2) return kErrPrintBand;

    OffscreenBitmap band(u16(w), u16(bandRows), 16, 0);
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!band.Lock(&pixels, &rowBytes) || !pixels) return kErrPrintBand;
    const u16 white = band.channelBits[1] == 6 ? 0xFFFF : 0x7FFF;
    // Rounds h / (bandRows - 1) up. For h 101 and 51 rows that makes 3 bands, starting at rows 0,
    // 50 and 100; the last holds no new row and is dropped by the end > first test.
    const i32 numBands = (h + bandRows - 2) / (bandRows - 1);
    const i32 destHeight = dest->bottom - dest->top;
    // Picture row r lands on page row dest.top + (r - source.top) * destHeight / h.
    const auto pageRow = [&](i32 row) { return i16(dest->top + i64(row - source->top) * destHeight / h); };

    Rect r{source->left, source->top, source->right, i16(source->top + bandRows)};
    i16 result = 0;
    for (i32 k = 0; k < numBands && result == 0; ++k) {
        band.Fill16(white);
        DrawPort port{&band, pixels, rowBytes};
        // A band that no drawable overlaps is not sent to the device at all.
        if (DrawBand(list, r, &port)) {
            // Consecutive bands share a row; each band prints only the rows the one
            // before did not, and none below the picture.
            const i32 first = k == 0 ? r.top : r.top + 1;
            const i32 end = std::min<i32>(r.bottom, source->bottom);
            if (end > first) {
                const PixelBuffer rows{pixels + std::ptrdiff_t(first - r.top) * rowBytes, u32(w), u32(end - first), 2,
                                       rowBytes};
                OffscreenBitmap part(&rows, 0);
                u8* partPixels = nullptr;
                i32 partRowBytes = 0;
                part.Lock(&partPixels, &partRowBytes);
                const DrawPort partPort{&part, partPixels, partRowBytes};
                // One band's end is the same picture row as the next one's first, so both map to
                // the same page edge and the strips meet without gap or overlap.
                const Rect to{dest->left, pageRow(first), dest->right, pageRow(end)};
                // A failure ends the loop. This is also where a missing printer or document is
                // noticed, as nothing above asks for them.
                result = PrintImage(&partPort, &to);
                part.Unlock();
            }
        }
        r.top = i16(r.top + bandRows - 1);
        r.bottom = i16(r.bottom + bandRows - 1);
    }
    band.Unlock();
    return result;
}
