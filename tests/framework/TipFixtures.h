#pragma once
// What the tip tests share: caps and a middle tile of known sizes and colours, the
// layout font whose letters advance 5 pixels, and an 8-bit canvas that shows which
// colour each letter of a tip was drawn in.
#include <memory>
#include <string>

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/FontFixtures.h"
#include "tests/drawables/ItemFixtures.h"

// Caps 11 high: the tips are 12 high. The layout font puts each letter's one pixel
// just above the baseline, at the pen.
constexpr u16 kLeftCapWidth = 6;
constexpr u16 kRightCapWidth = 5;
constexpr u16 kTileWidth = 4;
constexpr u16 kCapHeight = 11;
constexpr u8 kLeftCapColour = 1;
constexpr u8 kTileColour = 2;
constexpr u8 kRightCapColour = 3;
constexpr i16 kLetterAdvance = 5;
// Ten letters: 50 pixels of text.
inline const char kFiftyWide[] = "abcdefghij";

inline std::unique_ptr<OffscreenBitmap> SolidImage(u16 width, u16 height, u8 colour) {
    auto image = std::make_unique<OffscreenBitmap>(width, height, 8, 0);
    image->Fill(colour);
    return image;
}

// Whether the sprite is a member of the stage, and whether the stage owns it.
inline bool OnStage(const Stage& stage, const Sprite* sprite, bool* owned = nullptr) {
    for (auto* n = stage.members.First(); n != stage.members.Head(); n = n->next) {
        if (n->item.sprite != sprite) continue;
        if (owned) *owned = n->item.owned != 0;
        return true;
    }
    return false;
}

class TipTest : public ItemTest {
  protected:
    std::unique_ptr<Font> font = MakeFont(LayoutFontImage());
    std::unique_ptr<OffscreenBitmap> leftCap = SolidImage(kLeftCapWidth, kCapHeight, kLeftCapColour);
    std::unique_ptr<OffscreenBitmap> rightCap = SolidImage(kRightCapWidth, kCapHeight, kRightCapColour);
    std::unique_ptr<OffscreenBitmap> middle = SolidImage(kTileWidth, kCapHeight, kTileColour);
};
