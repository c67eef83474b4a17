/*
 * Turns a button's enabled, pressed and lit states into one frame number and draws the face on it.
 */
#include "game/music/MUTransportButton.h"

#include "engine/drawables/AnimatedImage.h"

namespace {

constexpr u32 kNormalFrame = 0;
constexpr u32 kPressedFrame = 1;
constexpr u32 kDisabledFrame = 2;
constexpr u32 kLitFrameStep = 2;

}  // namespace

u32 ButtonStateFrame(const ImageButton& button) {
    if (!button.IsEnabled()) return kDisabledFrame;
    return button.hilited ? kPressedFrame : kNormalFrame;
}

MUTransportButton::MUTransportButton(u32 itemNumber, EventHandler* receiver, const char* faceName)
    : ImageButton(itemNumber, receiver, 0, FourCC("ANMC"), faceName) {}

bool MUTransportButton::Draw(DrawPort* port, const Rect* area) {
    if (!face) return true;
    // With lit at 1, a pressed button shows frame 1 + 2 * 1 = 3 and a disabled one frame 4.
    face->SetFrame(ButtonStateFrame(*this) + kLitFrameStep * lit);
    face->SetPaletteSlot(paletteSlot);
    face->MoveTo(bounds.left, bounds.top);
    return face->DrawClipped(port, area, false);
}
