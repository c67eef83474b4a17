#include "game/shell/TitleScreen.h"

#include "engine/core/KeyMap.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kCaptionFont = 5;
constexpr u8 kCaptionColour = 246;
constexpr u16 kCaptionLayer = 100;
const Rect kCaptionRect{0, 220, 640, 0};

}  // namespace

TitleScreen::TitleScreen() = default;

void TitleScreen::Enter() {
    Screen::Enter();
    // Black behind everything, so what moves leaves no trace.
    auto* black = new OffscreenBitmap(640, 480, 16, 0);
    black->Fill16(0);
    stage->SetBackground(new DrawableImage(black, 1), 1, 1);
    App* app = TheApp();
    if (Font* font = app->GetFont(kCaptionFont)) {
        auto* caption = new Caption("Title screen", font, &kCaptionRect, kJustifyCentre, kCaptionColour, 0);
        caption->SetPaletteSlot(kTextPaletteSlot);
        stage->AddSprite(caption, 1, kCaptionLayer);
    }
    SetAppCursor(NormalCursor);
    stage->ResumeUpdates();
}

bool TitleScreen::KeyDown(u16 key, u32 modifiers) {
    if (SharedKeys && SharedKeys->Lookup(key, modifiers) == kQuitCommand) {
        // Yes ends the program; No goes back to the title.
        ShowQuitDialog();
        return true;
    }
    return Screen::KeyDown(key, modifiers);
}
