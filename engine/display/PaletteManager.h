#pragma once
// Numbered palette slots with reference counts. Selecting a slot makes its palette's
// tables the current colour and blend tables that the blitters read. Slot 0 holds the
// display's own palette.
#include <vector>

#include "engine/core/Types.h"
#include "engine/display/Palette.h"

class PaletteManager {
  public:
    static constexpr u32 kSlotCount = 128;

    PaletteManager();
    // Deletes the owned palettes and clears the current tables.
    ~PaletteManager();
    PaletteManager(const PaletteManager&) = delete;
    PaletteManager& operator=(const PaletteManager&) = delete;

    // Null for an empty slot or a slot number past the table.
    Palette* GetPalette(u32 slot) const;
    // Installs colours start .. start + count - 1 over slot 0's palette (all 256 when
    // start is 0 and count 256). An equal palette already there gains a reference;
    // anything else replaces it with one reference.
    bool SetPalette(u32 slot, u8 start, u32 count, const PaletteEntry* entries);
    // The 'PALX' resource of that name into the slot; a shorter one leaves the missing
    // colours at the default colour.
    bool LoadPalette(u32 slot, const char* name);
    // The 256 colours of the 'PALX' resource of that name (defaults where it holds
    // none); found tells whether the resource was there.
    static std::vector<PaletteEntry> ReadColours(const char* name, bool* found);
    // Drops one reference; the last one empties the slot.
    bool ReleasePalette(u32 slot);
    // Makes the slot current (slot 0 for an empty or unknown slot) and returns the
    // slot that was current before.
    u32 SelectPalette(u32 slot);
    // The lowest slot whose palette has this id; 0 when none has.
    u32 FindPalette(u32 id) const;
    // Rebuilds every palette's tables at the display's current level.
    void RebuildAll();
    // A copy of source with each component scaled by percent; the caller owns it.
    static Palette* CreateScaled(const Palette* source, float percent);

    u32 GetCurrent() const { return current_; }
    u32 GetRefCount(u32 slot) const { return slot < kSlotCount ? refCounts_[slot] : 0; }
    bool IsOwned(u32 slot) const { return slot < kSlotCount && owned_[slot]; }

  private:
    void DropPalette(u32 slot);
    void PointCurrentTables();

    u32 current_ = 0;
    Palette* palettes_[kSlotCount] = {};
    u8 owned_[kSlotCount] = {};
    u32 refCounts_[kSlotCount] = {};
};
