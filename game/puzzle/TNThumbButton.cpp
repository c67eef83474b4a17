/*
 * Draws a thumbnail in two steps: first the face in the frame for the button's state, then,
 * centred on it, either the question mark or the puzzle's picture. questionMarkShown makes that
 * choice on every draw, so changing it takes effect with the next one.
 */
#include "game/puzzle/TNThumbButton.h"

#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"

namespace {

constexpr u32 kPressedFrame = 1;
constexpr u32 kDisabledFrame = 2;

}  // namespace

TNThumbButton::TNThumbButton(u32 command, EventHandler* target, AnimatedImage* face, DrawableImage* p,
                             AnimatedImage* mark)
    : ImageButton(command, target, 0, face, false), picture(p), questionMark(mark) {}

TNThumbButton::~TNThumbButton() { delete picture; }

// Disabled wins over pressed, so a highlighted button that is disabled still looks disabled.
u32 TNThumbButton::FaceFrame() const { return !IsEnabled() ? kDisabledFrame : hilited ? kPressedFrame : 0; }

bool TNThumbButton::Draw(DrawPort* port, const Rect* area) {
    if (!face) return false;
    const u32 frame = FaceFrame();
    // Other buttons use the same face, so frame, palette slot and place are set again before each
    // draw.
    face->SetFrame(frame);
    face->SetPaletteSlot(paletteSlot);
    face->MoveTo(bounds.left, bounds.top);
    const bool drawn = face->DrawClipped(port, area, false);
    if (!questionMarkShown) {
        DrawCentred(picture, port, area);
    } else if (frame != kDisabledFrame && questionMark) {
        // The mark follows the face's frame, 0 or 1, and is left out on a disabled button.
        questionMark->SetFrame(frame);
        DrawCentred(questionMark, port, area);
    }
    return drawn;
}

void TNThumbButton::DrawCentred(Drawable* d, DrawPort* port, const Rect* area) {
    if (!d) return;
    const Rect r = *d->GetBounds();
    // With bounds from 100 to 180 and a picture 50 wide, (100 + 180 - 50) / 2 puts it at 115, with
    // 15 pixels free on either side.
    d->MoveTo(i16((bounds.left + bounds.right - (r.right - r.left)) / 2),
              i16((bounds.top + bounds.bottom - (r.bottom - r.top)) / 2));
    d->DrawClipped(port, area, false);
}
