/*
 * Fills a screen's stage with a black 16-bit background and centred caption lines, each line
 * placed by its number alone, so callers may add them in any order.
 */
#include "game/shell/StandInText.h"

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kCaptionFont = 5;
constexpr u8 kCaptionColour = 246;
constexpr u16 kCaptionLayer = 100;
constexpr i16 kFirstLineTop = 220;

}  // namespace

void SetBlackBackground(Screen& screen) {
    auto* black = new OffscreenBitmap(640, 480, 16, 0);
    black->Fill16(0);
    screen.stage->SetBackground(new DrawableImage(black, 1), 1, 1);
}

void AddStandInLine(Screen& screen, const char* text, int line) {
    Font* font = TheApp()->GetFont(kCaptionFont);
    if (!font) return;
    const i16 top = i16(kFirstLineTop + line * font->GetHeader().lineHeight);
    const Rect place{0, top, 640, 0};
    auto* caption = new Caption(text, font, &place, kJustifyCentre, kCaptionColour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    screen.stage->AddSprite(caption, 1, kCaptionLayer);
}
