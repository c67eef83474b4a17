/*
 * Draws a story thumbnail in layers: the face first, then the picture or question mark centred in
 * its upper part, then the title below. The questionMarkShown flag chooses between the two images,
 * and the button's enabled state decides whether the mark and the title appear. Both images go
 * through one placing routine that moves them to this button just before drawing, which lets many
 * buttons share a single question mark.
 */
#include "game/sentence/ABThumbButton.h"

#include "engine/display/DisplayLink.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/model/SentenceText.h"

namespace {

constexpr u8 kTitleColour = 14;
constexpr u8 kPressedTitleColour = 15;
constexpr i16 kTitleMargin = 12;
constexpr u8 kFullLevel = 32;

}  // namespace

// The command sent is the slot added to kFirstCommand, so slot 3 sends 714.
ABThumbButton::ABThumbButton(u32 slot, EventHandler* receiver, AnimatedImage* face, const char* title, Font* font,
                             DrawableImage* picture, AnimatedImage* questionMark)
    : ImageButton(kFirstCommand + slot, receiver, 0, face, title, font, false),
      picture(picture),
      questionMark(questionMark) {}

ABThumbButton::~ABThumbButton() { delete picture; }

bool ABThumbButton::Draw(DrawPort* port, const Rect* area) {
    if (!face) return false;
    const bool drawn = DrawFace(port, area);
    if (!questionMarkShown) {
        // The picture does not depend on the enabled state, unlike the mark and the title.
        DrawInPictureArea(picture, port, area);
    } else if (IsEnabled() && questionMark) {
        // The mark presses with the face.
        questionMark->SetFrame(FaceFrame());
        DrawInPictureArea(questionMark, port, area);
    }
    if (IsEnabled()) DrawTitle(port, area);
    return drawn;
}

// Centres by the drawable's own size. With the button's top at 39 and a drawable 75 high, (115 -
// 75) / 2 = 20 puts its top at 59.
void ABThumbButton::DrawInPictureArea(Drawable* d, DrawPort* port, const Rect* area) {
    if (!d) return;
    const Rect r = *d->GetBounds();
    const i16 width = i16(bounds.right - bounds.left);
    d->MoveTo(i16(bounds.left + (width - (r.right - r.left)) / 2),
              i16(bounds.top + (kPictureHeight - (r.bottom - r.top)) / 2));
    d->DrawClipped(port, area, false);
}

void ABThumbButton::DrawTitle(DrawPort* port, const Rect* area) {
    if (!hasCaption || !captionFont) return;
    const Rect box{i16(bounds.left + kTitleMargin), i16(bounds.top + kPictureHeight), i16(bounds.right - kTitleMargin),
                   bounds.bottom};
    // The title colours are indices into the text palette, so it is selected for the text and
    // palette 0 restored afterwards.
    SelectDisplayPalette(kTextPaletteSlot);
    captionFont->DrawTextInRect(0, port, &box, captionText.CStr(), hilited ? kPressedTitleColour : kTitleColour,
                                kFullLevel, kJustifyCentre, area, kUnlimitedTextSteps);
    SelectDisplayPalette(0);
}
