/*
 * Keeps palettes in numbered slots and points two globals, gCurrentColorTable and
 * gCurrentBlendTable, at the tables of the selected one. The globals only borrow from the palette
 * objects, so replacing or emptying the current slot must be followed by PointCurrentTables.
 * SetPalette either counts another reference to an equal palette or swaps in a new one, and
 * LoadPalette feeds it from a resource. Slot 0 is both the base for partial installs and the
 * fallback selection.
 */
#include "engine/display/PaletteManager.h"

#include <cmath>
#include <vector>

#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/ColorTable.h"

PaletteManager::PaletteManager() { gCurrentColorTable = nullptr; }

PaletteManager::~PaletteManager() {
    for (u32 slot = 0; slot < kSlotCount; ++slot) {
        if (owned_[slot]) delete palettes_[slot];
    }
    gCurrentColorTable = nullptr;
    gCurrentBlendTable = nullptr;
}

Palette* PaletteManager::GetPalette(u32 slot) const { return slot < kSlotCount ? palettes_[slot] : nullptr; }

bool PaletteManager::SetPalette(u32 slot, u8 start, u32 count, const PaletteEntry* entries) {
    if (slot >= kSlotCount || !entries) return false;
    Palette* fresh;
    if (start == 0 && count == kPaletteTableSize) {
        fresh = new Palette(kPaletteTableSize, entries);
    } else {
        // The merge is finished in a copy before anything is dropped, so the target may be slot 0
        // itself. With start 10 and count 20, colours 10 to 29 are new and the others come from
        // slot 0.
        const Palette* base = palettes_[0];
        if (!base || start + count > kPaletteTableSize) return false;
        std::vector<PaletteEntry> merged(kPaletteTableSize);
        for (u32 i = 0; i < kPaletteTableSize && i < base->count; ++i) merged[i] = base->colors[i];
        for (u32 i = 0; i < count; ++i) merged[start + i] = entries[i];
        fresh = new Palette(kPaletteTableSize, merged.data());
    }
    // The palette in place is kept on a match, so pointers to its tables stay valid.
    if (palettes_[slot] && palettes_[slot]->Equals(fresh)) {
        delete fresh;
        ++refCounts_[slot];
        return true;
    }
    DropPalette(slot);
    palettes_[slot] = fresh;
    owned_[slot] = 1;
    refCounts_[slot] = 1;
    // Without this the globals would keep pointers taken from the deleted palette.
    if (slot == current_) PointCurrentTables();
    return true;
}

bool PaletteManager::ReleasePalette(u32 slot) {
    if (slot >= kSlotCount) return false;
    if (refCounts_[slot] > 1) {
        --refCounts_[slot];
        return true;
    }
    DropPalette(slot);
    // If slot 0 is the one just emptied, both globals become null.
    if (slot == current_) {
        current_ = 0;
        PointCurrentTables();
    }
    return true;
}

std::vector<PaletteEntry> PaletteManager::ReadColours(const char* name, bool* found) {
    // Entries the resource does not hold keep the default colour.
    std::vector<PaletteEntry> colors(kPaletteTableSize);
    void* data = nullptr;
    if (found) *found = false;
    if (GetAppResource(FourCC("PALX"), name, &data) != 0) return colors;
    u32 size = 0;
    GetResourceInfo(data, nullptr, nullptr, 0, &size);
    const u8* bytes = static_cast<const u8*>(data);
    // Only whole entries are taken: 10 bytes give two colours, the third keeps its default.
    for (u32 i = 0; i < kPaletteTableSize && 4 * i + 4 <= size; ++i) {
        colors[i] = PaletteEntry{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
    ReleaseResource(data);
    if (found) *found = true;
    return colors;
}

bool PaletteManager::LoadPalette(u32 slot, const char* name) {
    bool found = false;
    const std::vector<PaletteEntry> colors = ReadColours(name, &found);
    return found && SetPalette(slot, 0, kPaletteTableSize, colors.data());
}

u32 PaletteManager::SelectPalette(u32 slot) {
    const u32 previous = current_;
    current_ = (slot < kSlotCount && palettes_[slot]) ? slot : 0;
    PointCurrentTables();
    return previous;
}

// A result of 0 can mean a match in slot 0 or no match.
u32 PaletteManager::FindPalette(u32 id) const {
    for (u32 slot = 0; slot < kSlotCount; ++slot) {
        if (palettes_[slot] && palettes_[slot]->id == id) return slot;
    }
    return 0;
}

void PaletteManager::RebuildAll() {
    for (Palette* p : palettes_) {
        if (!p) continue;
        p->Build16BitTable();
        // Palettes without a blend table do not get one here.
        if (p->blendTable) p->BuildBlendTable(true);
    }
}

Palette* PaletteManager::CreateScaled(const Palette* source, float percent) {
    // The factor 0.01 is single precision, just below a hundredth: at 100 percent 255
    // becomes 254. The product itself is formed in double.
    if (!source) return nullptr;
    auto scale = [percent](u8 c) -> u8 {
        // At 50 percent 100 becomes 49, since the product lies just below 50; at 200 percent 200
        // is capped at 255.
        const double v = double(c) * double(percent) * double(0.01f);
        if (!(v > 0.0)) return 0;  // also NaN
        return v >= 255.0 ? 255 : u8(v);
    };
    std::vector<PaletteEntry> colors(source->count);
    for (u32 i = 0; i < source->count; ++i) {
        const PaletteEntry& c = source->colors[i];
        colors[i] = PaletteEntry{scale(c.red), scale(c.green), scale(c.blue), c.flags};
    }
    return new Palette(source->count, colors.data());
}

void PaletteManager::DropPalette(u32 slot) {
    // A palette not marked as owned is only forgotten, not deleted.
    if (palettes_[slot] && owned_[slot]) delete palettes_[slot];
    palettes_[slot] = nullptr;
}

void PaletteManager::PointCurrentTables() {
    const Palette* p = palettes_[current_];
    gCurrentColorTable = p ? p->table16 : nullptr;
    // This can be null while the colour table is set, because the blend table is made on demand.
    gCurrentBlendTable = p ? p->blendTable : nullptr;
}
