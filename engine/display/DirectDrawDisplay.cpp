#include "engine/display/DirectDrawDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SystemUtil.h"
#include "engine/display/Display.h"

platform::DisplayDevice* gDirectDraw = nullptr;

namespace {

using platform::PaletteColor;
using platform::SurfaceResult;

// The entries an 8-bit display reserves for the system, in the order they are set.
struct StaticColor {
    u8 entry, red, green, blue;
};
constexpr StaticColor kStaticColors[] = {
    {0, 0, 0, 0},       {255, 255, 255, 255}, {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},
    {4, 0, 0, 128},     {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192},
    {9, 166, 202, 240}, {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},
    {250, 0, 255, 0},   {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},
};
constexpr int kGreyRampFirst = 10;
constexpr int kGreyRampLast = 245;

// The table through which the device palette is made and updated.
PaletteColor gScratch[256];

PaletteColor Reserved(u8 red, u8 green, u8 blue) { return PaletteColor{red, green, blue, kPaletteEntryReserved}; }

PaletteColor GammaReserved(const PaletteEntry& e, double level) {
    return Reserved(GammaComponent(e.red, level), GammaComponent(e.green, level), GammaComponent(e.blue, level));
}

}  // namespace

u8 GammaComponent(u8 component, double level) {
    // Levels of 0 or below (and NaN) would raise the power past 1 and wrap the byte.
    if (component == 0 || !(level > 0.0)) return 0;
    const double v = std::trunc(256.0 * std::pow(component / 256.0, 1.0 / level));
    return u8(std::clamp(v, 0.0, 255.0));
}

DirectDrawDisplay::DirectDrawDisplay() = default;

DirectDrawDisplay::~DirectDrawDisplay() {
    Activate(false);
    delete screen;
    screen = nullptr;
    palette.reset();
    primary.reset();
    clipper = false;
}

i16 DirectDrawDisplay::PrepareMode(const DisplayMode* newMode) {
    if (const i16 result = EnterSurfaces(newMode)) return result;
    mode = *newMode;
    BuildPalette();  // an 8-bit mode goes on without a device palette when it fails
    screen = new DirectDrawSurfaceImage(newMode->width, newMode->height, newMode->depth);
    if (!screen->HasSurface()) {
        delete screen;
        screen = nullptr;
        return kErrDisplayNoScreenImage;
    }
    screen->Fill(0);
    Activate(true);
    platform::Current().ShowWindow(window, platform::kSwShow);
    platform::Current().UpdateWindow(window);
    return 0;
}

// Cooperative level, display mode (full screen), primary surface and window clip.
i16 DirectDrawDisplay::EnterSurfaces(const DisplayMode* newMode) {
    const bool windowed = newMode->IsWindowed();
    if (!gDirectDraw || !gDirectDraw->SetCooperativeLevel(window, !windowed)) return kErrDisplaySurfaces;
    if (!windowed && !gDirectDraw->SetDisplayMode(newMode->width, newMode->height, newMode->depth)) {
        DebugPrintf("Error: Couldn't switch video modes\n");
        return kErrDisplayModeSwitch;
    }
    primary = gDirectDraw->CreatePrimarySurface();
    if (!primary) return kErrDisplaySurfaces;
    if (windowed) {
        if (!primary->SetClipWindow(window)) return kErrDisplaySurfaces;
        clipper = true;
    }
    return 0;
}

// Static colours and the grey ramp into the logical palette; at 8 bits per pixel also
// the device palette, attached to the primary surface. False when that failed.
bool DirectDrawDisplay::BuildPalette() {
    for (const StaticColor& c : kStaticColors) entries[c.entry] = PaletteEntry{c.red, c.green, c.blue, 0};
    for (int i = kGreyRampFirst; i <= kGreyRampLast; ++i) entries[i] = PaletteEntry{u8(i), u8(i), u8(i), 0};
    if (mode.depth != 8) return true;

    platform::Current().GetSystemPaletteEntries(gScratch);
    for (const StaticColor& c : kStaticColors) {
        if (c.entry >= 1 && c.entry <= 254) gScratch[c.entry] = GammaReserved(entries[c.entry], fadeLevel);
    }
    for (int i = kGreyRampFirst; i <= kGreyRampLast; ++i) gScratch[i] = Reserved(u8(i), u8(i), u8(i));
    palette = gDirectDraw->CreatePalette(gScratch);
    if (!palette) return false;
    if (!primary->SetPalette(palette.get())) {
        palette.reset();
        return false;
    }
    return true;
}

bool DirectDrawDisplay::GetEntries(u8 start, u32 count, PaletteEntry* out) {
    count = std::min<u32>(count, 256u - start);
    std::copy(entries + start, entries + start + count, out);
    return true;
}

bool DirectDrawDisplay::SetEntries(u8 start, i32 count, const PaletteEntry* in) {
    i32 first = start;
    if (first == 0) {
        first = 1;
        --count;
        ++in;
    }
    if (first + count > 255) count = 255 - first;
    if (count <= 0) return true;
    // The source may be this palette itself (a new fade level re-sends every entry).
    std::memmove(entries + first, in, size_t(count) * sizeof(PaletteEntry));
    if (!palette) return true;
    for (i32 j = 0; j < count; ++j) gScratch[j] = GammaReserved(entries[first + j], fadeLevel);
    return palette->SetEntries(first, count, gScratch);
}

bool DirectDrawDisplay::GetFadeLevel(double* out) {
    *out = fadeLevel;
    return true;
}

bool DirectDrawDisplay::SetFadeLevel(double level) {
    fadeLevel = level;
    SetEntries(0, 256, entries);
    return true;
}

DirtyBitmap* DirectDrawDisplay::GetScreen() { return screen; }

bool DirectDrawDisplay::CopyToWindow(i32 srcLeft, i32 srcTop, i32 srcRight, i32 srcBottom, i32 dstLeft, i32 dstTop,
                                     i32 dstRight, i32 dstBottom) {
    if (!primary || !screen || !screen->surface) return false;
    platform::IntRect to{dstLeft, dstTop, dstRight, dstBottom};
    if (clipper) {
        // The primary surface is addressed in screen coordinates.
        int x = 0, y = 0;
        platform::Current().ClientToScreen(window, &x, &y);
        to = {to.left + x, to.top + y, to.right + x, to.bottom + y};
    }
    const platform::IntRect from{srcLeft, srcTop, srcRight, srcBottom};
    SurfaceResult result;
    do {
        result = primary->Blit(to, *screen->surface, from);
    } while (result == SurfaceResult::kStillDrawing);
    if (result == SurfaceResult::kSurfaceLost) return RestoreSurfaces();
    return result == SurfaceResult::kOk;
}

// After a lost copy: the primary surface, then the screen image's. The copy itself is
// not repeated; the next frame redraws.
bool DirectDrawDisplay::RestoreSurfaces() {
    if (primary->Restore() != SurfaceResult::kOk) return false;
    return screen->surface->Restore() == SurfaceResult::kOk;
}

void DirectDrawDisplay::Activate(bool active) {
    if (mode.depth != 8) return;
    systemColorsReplaced_ = active;
    RealizePalette();
}

void DirectDrawDisplay::RealizePalette() {
    if (primary && palette) primary->SetPalette(palette.get());
}
