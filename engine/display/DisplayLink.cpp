/*
 * Keeps one pointer to the installed display, which it does not own, and answers what images and
 * palettes ask about the screen through it. Each query tests the pointer first and has a fallback,
 * so a caller need not know whether a display is installed.
 */
#include "engine/display/DisplayLink.h"

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/PaletteManager.h"

namespace {
DisplayLink* gLink = nullptr;
}

void SetDisplayLink(DisplayLink* link) { gLink = link; }

DisplayLink* GetDisplayLink() { return gLink; }

PaletteManager* DisplayPaletteManager() { return gLink ? gLink->GetPaletteManager() : nullptr; }

double DisplayFadeLevel() {
    double level = 1.0;
    if (gLink) gLink->GetFadeLevel(&level);
    return level;
}

// A display that has no screen image yet gives 5 as well, the same as no display.
u8 ScreenGreenBits() {
    DirtyBitmap* screen = gLink ? gLink->GetScreen() : nullptr;
    return screen ? screen->channelBits[kGreen] : 5;
}

bool ScreenIs565() {
    DirtyBitmap* screen = gLink ? gLink->GetScreen() : nullptr;
    return screen && screen->depth == 16 && screen->channelBits[kGreen] == 6;
}

void SelectDisplayPalette(u32 slot) {
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->SelectPalette(slot);
}

void* AllocateDisplayMemory(u32 bytes) {
    MemAllocator* allocator = gApplication && gApplication->allocator ? gApplication->allocator : gDefaultAllocator;
    // Stays null when there is no allocator at all, which callers then see as a failed allocation.
    void* block = nullptr;
    if (allocator) allocator->Allocate(bytes, &block);
    return block;
}
