/*
 * Draws a slot's button in two layers: ImageButton paints the face, then one overlay is centred on
 * top, chosen by whether the slot is solved. The question mark follows the button's state frame,
 * while the solved picture has no frame set.
 */
#include "game/music/MUThumbButton.h"

#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "game/music/MUTransportButton.h"

namespace {

constexpr u32 kDisabledState = 2;
constexpr i16 kOverlayShiftX = 3;
constexpr i16 kOverlayShiftY = 1;

}  // namespace

MUThumbButton::MUThumbButton(u32 itemNumber, EventHandler* receiver, AnimatedImage* face, AnimatedImage* questionMark,
                             DrawableImage* solvedPicture)
    : ImageButton(itemNumber, receiver, 0, face, false), overlayMark(questionMark), overlaySolved(solvedPicture) {}

void MUThumbButton::SetPlayable(bool playable) {
    if (playable == playable_) return;
    playable_ = playable;
    if (playable) {
        Enable();
    } else {
        Disable();
    }
}

bool MUThumbButton::Draw(DrawPort* port, const Rect* area) {
    const bool drawn = ImageButton::Draw(port, area);
    const u32 state = ButtonStateFrame(*this);
    if (unsolved) {
        if (state == kDisabledState || !overlayMark) return drawn;
        overlayMark->SetFrame(state);
        DrawOverlay(overlayMark, port, area);
    } else if (overlaySolved) {
        DrawOverlay(overlaySolved, port, area);
    }
    return drawn;
}

void MUThumbButton::DrawOverlay(Drawable* overlay, DrawPort* port, const Rect* area) {
    // Copied because MoveTo is about to change the overlay's position; only the size is needed.
    const Rect own = *overlay->GetBounds();
    const i16 width = i16(own.right - own.left);
    const i16 height = i16(own.bottom - own.top);
    // On a button from 100 to 180, an overlay 40 wide goes to (280 - 40) / 2 + 3 = 123.
    overlay->MoveTo(i16((bounds.left + bounds.right - width) / 2 + kOverlayShiftX),
                    i16((bounds.top + bounds.bottom - height) / 2 + kOverlayShiftY));
    overlay->DrawClipped(port, area, false);
}
