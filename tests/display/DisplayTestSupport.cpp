/*
 * Gives display tests their surroundings: the fixture installs its allocator and display link as
 * the globals, and tests then add a palette manager or a screen image as needed. The fake display
 * holds bare pointers to both, while the fixture owns them. The pixel helpers address a bitmap's
 * stored rows directly, bypassing its drawing code, so they can supply input and check results
 * independently.
 */
#include "tests/display/DisplayTestSupport.h"

#include <cstring>

// The vector starts zeroed, and rows are packed at w * 2 bytes with no padding, which Lock reports
// too.
MemoryScreen::MemoryScreen(u16 w, u16 h, bool green6) : DirtyBitmap(w, h, 16), memory(size_t(w) * h * 2) {
    SetFormat(16, green6);
    buffer = PixelBuffer{memory.data(), w, h, 2, i32(w) * 2};
}

bool MemoryScreen::Lock(u8** pixels, i32* rowBytes) {
    ++locks;
    *pixels = memory.data();
    *rowBytes = i32(width) * 2;
    return true;
}

bool MemoryScreen::Unlock() {
    ++unlocks;
    return true;
}

DisplayTest::DisplayTest() {
    gDefaultAllocator = &allocator_;
    SetDisplayLink(&display_);
}

DisplayTest::~DisplayTest() {
    // Members outlive this body, so the manager is destroyed here, while the allocator and the
    // display link are still installed.
    palettes_.reset();
    SetDisplayLink(nullptr);
    gDefaultAllocator = nullptr;
}

PaletteManager& DisplayTest::UsePaletteManager() {
    palettes_ = std::make_unique<PaletteManager>();
    display_.palettes = palettes_.get();
    const std::vector<PaletteEntry> colors = DefaultColors();
    palettes_->SetPalette(0, 0, 256, colors.data());
    palettes_->SelectPalette(0);
    return *palettes_;
}

void DisplayTest::UseScreen(bool green6) {
    screen_ = std::make_unique<MemoryScreen>(8, 8, green6);
    display_.screen = screen_.get();
}

std::vector<PaletteEntry> DefaultColors() {
    std::vector<PaletteEntry> colors(256);
    for (int i = 0; i < 256; ++i) colors[i] = PaletteEntry{u8(i), u8(255 - i), u8((i * 7) & 255), 0};
    return colors;
}

std::vector<std::string> InkMask(const Canvas& c, u32 ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x) row += c.Get(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

u32 StoredPixel(OffscreenBitmap& b, int x, int y) {
    const u8* p = b.buffer.pixels + std::ptrdiff_t(y) * b.buffer.rowBytes + std::ptrdiff_t(x) * b.buffer.bytesPerPixel;
    if (b.buffer.bytesPerPixel == 1) return *p;
    u16 v;
    // Copying bytes reads the pixel without needing a u16-aligned address.
    std::memcpy(&v, p, 2);
    return v;
}

void SetStoredPixel(OffscreenBitmap& b, int x, int y, u32 v) {
    u8* p = b.buffer.pixels + std::ptrdiff_t(y) * b.buffer.rowBytes + std::ptrdiff_t(x) * b.buffer.bytesPerPixel;
    if (b.buffer.bytesPerPixel == 1) {
        *p = u8(v);
    } else {
        const u16 w = u16(v);
        std::memcpy(p, &w, 2);
    }
}

std::unique_ptr<OffscreenBitmap> PatternBitmap(u16 w, u16 h, u8 depth, u16 flags) {
    auto b = std::make_unique<OffscreenBitmap>(w, h, depth, flags);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Counts pixels row by row from the top left: at width 4, pixel (1, 1) is number 5 and
            // so a key pixel.
            const bool key = (x + y * w) % 5 == 0;
            if (depth == 8) {
                SetStoredPixel(*b, x, y, key ? 0 : (x * 13 + y * 7) % 256);
            } else {
                SetStoredPixel(*b, x, y, key ? kTransparent16 : (x * 977 + y * 4099) & 0xFFFF);
            }
        }
    }
    return b;
}
