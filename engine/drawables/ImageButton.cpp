/*
 * Keeps one animation in step with a button: before the face is drawn or hit-tested, SyncFace
 * gives it the frame of the present state and the button's corner, so the pixel tested is the
 * pixel shown. The constructors start from empty bounds and take the real ones, with the palette
 * slot, from the face; a caption is then laid out from those and drawn over the face.
 */
#include "engine/drawables/ImageButton.h"

#include "engine/display/DisplayLink.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Font.h"

namespace {
constexpr u32 kNormalFrame = 0;
constexpr u32 kPressedFrame = 1;
constexpr u32 kDisabledFrame = 2;
constexpr Rect kNoBounds{0, 0, 0, 0};
constexpr u8 kFullLevel = 32;
constexpr u32 kAllWords = 90000000;
}  // namespace

ImageButton::ImageButton(u32 itemNumber, EventHandler* receiver, u16 key, AnimatedImage* f, bool owned)
    : ButtonBase(&kNoBounds, itemNumber, receiver, key) {
    TakeFace(f, owned);
}

ImageButton::ImageButton(u32 itemNumber, EventHandler* receiver, u16 key, AnimatedImage* f, const char* text,
                         Font* font, bool owned)
    : ButtonBase(&kNoBounds, itemNumber, receiver, key) {
    // The face goes first, because LayoutCaption reads the bounds and the palette slot that
    // TakeFace sets.
    TakeFace(f, owned);
    TakeCaption(text, font);
}

ImageButton::ImageButton(u32 itemNumber, EventHandler* receiver, u16 key, u32 type, const char* name)
    : ButtonBase(&kNoBounds, itemNumber, receiver, key) {
    TakeFace(new AnimatedImage(type, name), true);
}

ImageButton::ImageButton(u32 itemNumber, EventHandler* receiver, u16 key, u32 type, const char* name, const char* text,
                         Font* font)
    : ButtonBase(&kNoBounds, itemNumber, receiver, key) {
    TakeFace(new AnimatedImage(type, name), true);
    TakeCaption(text, font);
}

ImageButton::~ImageButton() {
    if (ownsFace) delete face;
}

void ImageButton::TakeFace(AnimatedImage* f, bool owned) {
    face = f;
    ownsFace = owned ? 1 : 0;
    // Without a face the bounds stay empty, nothing is hit, and DrawFace reports success.
    if (!face) return;
    SetPaletteSlot(face->paletteSlot);
    bounds = *face->GetBounds();
}

void ImageButton::TakeCaption(const char* text, Font* font) {
    hasCaption = 1;
    captionFont = font;
    captionText = text ? text : "";
    LayoutCaption();
}

void ImageButton::LayoutCaption() {
    captionColour = 0;
    captionPaletteSlot = paletteSlot;
    const i16 ascent = captionFont ? captionFont->GetHeader().ascent : 0;
    const i16 height = i16(bounds.bottom - bounds.top);
    // A face 40 high and an ascent of 11 give (40 - 11 - 1) / 2 = 14, so the box starts 14 below
    // the face's top.
    captionOffset = Point{0, i16((height - ascent - 1) / 2)};
    captionHeight = captionFont ? captionFont->GetHeader().lineHeight : 0;
}

void ImageButton::SetBounds(const Rect&) {}

void ImageButton::SetPaletteSlot(u32 slot) {
    // Compared before paletteSlot changes, since equal slots are what marks a caption that still
    // follows. With both at 3, a new slot 5 moves both; a caption at 7 stays at 7.
    if (captionPaletteSlot == paletteSlot) captionPaletteSlot = slot;
    if (face) face->SetPaletteSlot(slot);
    paletteSlot = slot;
}

u32 ImageButton::FaceFrame() const { return !IsEnabled() ? kDisabledFrame : hilited ? kPressedFrame : kNormalFrame; }

void ImageButton::SyncFace() {
    face->SetFrame(FaceFrame());
    face->MoveTo(bounds.left, bounds.top);
}

bool ImageButton::DrawFace(DrawPort* port, const Rect* area) {
    if (!face) return true;
    SyncFace();
    face->SetPaletteSlot(paletteSlot);
    return face->DrawClipped(port, area, false);
}

bool ImageButton::HitTest(const Point* p) {
    if (!face || !PointInRect(p, &bounds)) return false;
    SyncFace();
    return face->HitTest(p);
}

bool ImageButton::Contains(Point* p) { return hideCount == 0 && HitTest(p); }

void ImageButton::SetBlitter(Blitter* blitter) {
    if (face) face->SetFrameBlitter(blitter);
}

bool ImageButton::Draw(DrawPort* port, const Rect* area) {
    const bool drawn = DrawFace(port, area);
    if (hasCaption && captionFont) {
        SelectDisplayPalette(captionPaletteSlot);
        Rect box = bounds;
        box.left = i16(box.left + captionOffset.x);
        box.right = i16(box.right + captionOffset.x);
        box.top = i16(box.top + captionOffset.y);
        // Measured from the top already shifted, so the box is exactly captionHeight high.
        box.bottom = i16(box.top + captionHeight);
        captionFont->DrawTextInRect(0, port, &box, captionText.CStr(), captionColour, kFullLevel, kJustifyCentre, area,
                                    kAllWords);
        SelectDisplayPalette(0);
    }
    return drawn;
}
