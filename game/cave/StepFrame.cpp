/*
 * Composes one enlarged cave picture directly in the locked screen bitmap. The background comes
 * first, then the doors, creatures and pieces from the highest depth down, with the sprites
 * shifted. The finished view is scaled onto itself, the overlays go on top, and the display is
 * told to show the result. Palette slots and the blitter are borrowed along the way and put back
 * after use.
 */
#include "game/cave/StepFrame.h"

#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Stage.h"
#include "game/cave/CaveView.h"
#include "game/cave/FrameSprite.h"

namespace {

constexpr Rect kScreen{0, 0, 640, 480};
// Works together with the sprite offsets to hold the centre still. Sprite x 320 is drawn at 376
// and lands on 376 * 775 / 640 - 135, about 320; y 240 is drawn at 282 and lands on 282 * 581 /
// 480 - 101, about 240.
constexpr Rect kEnlarged{-135, -101, 640, 480};

Rect Shifted(const Rect& r) {
    return Rect{i16(r.left + kStepFrameOffsetX), i16(r.top + kStepFrameOffsetY), i16(r.right + kStepFrameOffsetX),
                i16(r.bottom + kStepFrameOffsetY)};
}

// One frame of an animation's frame set, through the given palette slot, at dest.
void DrawFrameOf(DrawPort* port, AnimatedImage* image, u32 frame, u32 slot, const Rect& dest) {
    ImageSet* set = image ? image->animation : nullptr;
    if (!set) return;
    // The slot belongs to the frame set, so it is lent for one draw and restored for whoever draws
    // from the set next.
    const u32 saved = set->GetPaletteSlot();
    set->SetPaletteSlot(slot);
    set->DrawMemberScaled(frame, port, &dest, &kScreen, nullptr, nullptr, nullptr);
    set->SetPaletteSlot(saved);
}

void DrawFrameSprite(DrawPort* port, FrameSprite* s, bool recolour) {
    AnimatedImage* image = s->GetImage();
    if (!image) return;
    // The override applies to a single frame number; on other frames, or with a negative override
    // slot, the image's own slot is used.
    const bool overridden = recolour && i32(s->GetFrame()) == s->paletteFrame && s->overrideSlot > -1;
    const u32 slot = overridden ? u32(s->overrideSlot) : image->paletteSlot;
    DrawFrameOf(port, image, s->GetFrame(), slot, Shifted(*s->GetVisibleBounds()));
}

void DrawCreatures(DrawPort* port, const std::vector<AnimSprite*>& row) {
    for (AnimSprite* s : row) {
        // The cast gives null both for a sprite without an image and for an image without frames
        // to pick from, and either is skipped.
        auto* image = dynamic_cast<AnimatedImage*>(s->GetImage());
        if (!s->IsShown() || !image) continue;
        DrawFrameOf(port, image, s->GetFrame(), image->paletteSlot, Shifted(*s->GetVisibleBounds()));
    }
}

}  // namespace

void DrawStepFrame(CaveView& view, const std::vector<Drawable*>& overlays) {
    DirtyBitmap* screen = AppScreen();
    if (!screen) return;
    screen->Fill16(0);
    DrawPort port;
    port.image = screen;
    if (!screen->Lock(&port.pixels, &port.rowBytes)) return;
    const CaveViewSprites& sprites = view.sprites;
    if (sprites.stage && sprites.stage->background) sprites.stage->background->DrawClipped(&port, &kScreen, false);
    // Lower depths paint over higher ones, and at each depth the piece covers the door.
    for (i32 d = kCaveDepths - 1; d >= 0; --d) {
        FrameSprite* door = sprites.doors[d];
        DrawFrameSprite(&port, door, false);
        // Creatures need a door image at depth 0. They are drawn over that door but under the
        // piece of the same depth.
        if (d == 0 && door->GetImage()) {
            DrawCreatures(&port, sprites.lizards);
            DrawCreatures(&port, sprites.spiders);
        }
        DrawFrameSprite(&port, sprites.pieces[d], true);
    }
    // The walk reads every sample at or right of and below the pixel it writes, top
    // row first, so the screen can be enlarged onto itself.
    // The screen image draws nowhere else, so it has no blitter of its own.
    Blitter* own = screen->GetBlitter();
    if (!own) screen->SelectBlitter();
    const Point origin{0, 0};
    // Column 0 takes its pixel from about 135 * 640 / 775 = 111 and row 0 from about 101 * 480 /
    // 581 = 83, so what is still to be read has not been overwritten.
    screen->DrawScaled(&port, &kEnlarged, nullptr, &kEnlarged, &kScreen, &origin);
    // Puts back what was there before, null included.
    screen->SetBlitter(own);
    // Drawn before the scaling, the overlays would be enlarged along with the view.
    for (Drawable* overlay : overlays) overlay->DrawClipped(&port, &kScreen, false);
    screen->Unlock();
    if (Display* display = AppDisplay()) display->UpdateRect(0, 0, 640, 480);
}
