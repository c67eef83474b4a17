/*
 * Makes sure a blend table is there before a draw, then lets BlitterRle clip and choose rows,
 * replacing the two 16-bit row functions with a rule that mixes pixels. The rule is built anew for
 * each row from the blitter's level and the current tables, so an alpha code met in one row cannot
 * affect the next. Rows for 8-bit destinations are inherited unchanged.
 */
#include "engine/display/BlitterRleBlended.h"

#include <algorithm>

#include "engine/display/BlitLoops.h"
#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/RleRowWalker.h"

namespace {

// At alpha 32 the colour table entry, at 0 nothing, in between a mix with what lies
// underneath through the blend table (each colour already spread in the screen's
// layout). Without a blend table the partial pixels are left alone.
template <u8 GreenBits>
struct BlendRule {
    static constexpr int kBytes = 2;
    const u16* table;
    const u32* blend;
    u32 level;
    u32 alpha;

    BlendRule(u8 blitterLevel)
        : table(gCurrentColorTable),
          blend(gCurrentBlendTable),
          level(std::min<u32>(blitterLevel, kBlendOpaque)),
          alpha(level) {}

    bool Hidden(u8 index) const { return index == 0; }
    // Scales the blitter's level, not the previous alpha, so successive codes do not pile up. The
    // division rounds down: at level 16, a code worth half of kRleFullAlpha gives 8.
    void Alpha(u8 code) { alpha = level * RleAlphaOf(code) / kRleFullAlpha; }
    void Put(u8* d, u8 index) {
        // Full alpha neither reads the destination nor needs a blend table, so opaque pixels keep
        // their exact colour table entry.
        if (alpha >= kBlendOpaque) {
            StorePixel16(d, table[index]);
        } else if (alpha > 0 && blend) {
            const u16 under = LoadPixel16(d);
            StorePixel16(d,
                         GreenBits == 5 ? Blend555(under, blend[index], alpha) : Blend565(under, blend[index], alpha));
        }
    }
    void PutLiteral(u8* d, u8 index) { Put(d, index); }
};

// walk(rule) with the blend rule of the given layout.
template <class Walk>
void WithBlendRule(u8 greenBits, u8 level, Walk walk) {
    if (greenBits == 5) {
        walk(BlendRule<5>(level));
    } else {
        walk(BlendRule<6>(level));
    }
}

}  // namespace

BlitterRleBlended::~BlitterRleBlended() = default;

bool BlitterRleBlended::Blit(void* source, u16 flags, DrawPort* port, i32 x, i32 y, const Rect* clipped) {
    PrepareBlend(port);
    return BlitterRle::Blit(source, flags, port, x, y, clipped);
}

bool BlitterRleBlended::BlitScaled(void* source, u16 flags, DrawPort* port, const Rect* dest, const Rect* clipped,
                                   const Rect* extent, const Rect* sourceExtent, const Point* sourceOffset) {
    PrepareBlend(port);
    return BlitterRle::BlitScaled(source, flags, port, dest, clipped, extent, sourceExtent, sourceOffset);
}

void BlitterRleBlended::PrepareBlend(DrawPort*) {
    if (gCurrentBlendTable) return;
    PaletteManager* palettes = DisplayPaletteManager();
    // With no palette manager, or no palette in the slot, the draw still goes ahead: opaque pixels
    // appear and partial ones are skipped.
    if (!palettes) return;
    const u32 slot = palettes->GetCurrent();
    Palette* palette = palettes->GetPalette(slot);
    if (!palette) return;
    palette->BuildBlendTable(false);
    // Must follow the build: the rules read gCurrentBlendTable, which is not set here directly, so
    // the slot is selected again once its palette has the table.
    palettes->SelectPalette(slot);
}

void BlitterRleBlended::Row16(const RleSource* s, u16, i32 first, i32 columns, i32 row, u8* dst, u8 green,
                              bool mirrored) {
    WithBlendRule(green, level, [&](auto rule) { WalkRleRowEither(mirrored, *s, first, columns, row, dst, rule); });
}

void BlitterRleBlended::ScaledRow16(const StretchSetup* st, const RleSource* s, u16, i32 startX, u16 sourceWidth,
                                    i32 row, u8* dst, u8 green, bool mirrored) {
    WithBlendRule(green, level,
                  [&](auto rule) { WalkRleRowScaledEither(mirrored, *st, *s, startX, sourceWidth, row, dst, rule); });
}
