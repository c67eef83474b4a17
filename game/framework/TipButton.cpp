/*
 * Gives an image button a RolloverTip that it creates, places and deletes itself. Both
 * constructors end in SetUpTip, which needs the bounds and side already set because TipAnchor
 * works from them. After that MouseMove drives TrackMouse, which opens or closes the tip, and
 * SetStage carries the tip along.
 */
#include "game/framework/TipButton.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/drawables/Stage.h"
#include "game/framework/RolloverTip.h"

namespace {
// The lowest a tip below a button may start: two pixels above the screen's bottom
// edge, less the height of its caps.
constexpr i32 kLowestTipEnd = 478;
constexpr i16 kAnchorAboveBottom = 10;
}  // namespace

TipButton::TipButton(u32 itemNumber, EventHandler* target, u16 key, AnimatedImage* f, const char* text, Font* font,
                     u8 tipSide, Image* leftCap, Image* middleTile, Image* rightCap)
    : ImageButton(itemNumber, target, key, f, false), side(tipSide) {
    SetUpTip(text, font, leftCap, middleTile, rightCap, true);
}

TipButton::TipButton(u32 itemNumber, EventHandler* target, u16 key, u32 faceType, const char* faceName,
                     const char* text, Font* font, u8 tipSide, Image* leftCap, Image* middleTile, Image* rightCap)
    : ImageButton(itemNumber, target, key, faceType, faceName), side(tipSide) {
    SetUpTip(text, font, leftCap, middleTile, rightCap, false);
}

TipButton::~TipButton() {
    // Removed before the delete, or the stage would keep a pointer to a deleted tip.
    if (stage) stage->RemoveDrawable(tip, 1);
    delete tip;
}

void TipButton::SetUpTip(const char* text, Font* font, Image* leftCap, Image* middleTile, Image* rightCap,
                         bool keepOnScreen) {
    tipShown = 0;
    if (moveOff > 0) --moveOff;
    Point at;
    TipAnchor(&at);
    if (keepOnScreen) {
        const i32 capHeight = leftCap ? leftCap->height : 0;
        // With side kTipBelow, a button bottom of 470 gives 460; caps 24 high set the limit at
        // 454, so the tip moves up to 454.
        at.y = i16(std::min<i32>(at.y, kLowestTipEnd - capHeight));
    }
    // The caps go in as left, right, middle, another order than this method's parameters.
    tip = new RolloverTip(at, side, text, leftCap, rightCap, middleTile, font, kTipLayer, 0);
    tip->SetPaletteSlot(kTipPaletteSlot);
}

void TipButton::TipAnchor(Point* out) {
    const i16 middleY = i16((bounds.top + bounds.bottom) / 2);
    switch (side) {
        case kTipBelow:
            *out = Point{i16((bounds.left + bounds.right) / 2), i16(bounds.bottom - kAnchorAboveBottom)};
            break;
        case kTipRight:
            *out = Point{bounds.right, middleY};
            break;
        default:
            *out = Point{bounds.left, middleY};
            break;
    }
}

void TipButton::MouseMove(Point* p) { TrackMouse(p); }

void TipButton::TrackMouse(Point* p) {
    const bool onFace = hideCount == 0 && HitTest(p);
    // tipShown remembers the last mode asked for, so SetMode is called only on a change.
    if (tipShown && !onFace) {
        tip->SetMode(kTipClosing);
        tipShown = 0;
    } else if (!tipShown && onFace) {
        tip->SetMode(kTipOpening);
        tipShown = 1;
    }
}

void TipButton::SetStage(Stage* s) {
    // This uses the old stage, so it has to come before ImageButton::SetStage.
    if (stage) stage->RemoveDrawable(tip, 1);
    if (s) s->AddDrawable(tip, 0);
    ImageButton::SetStage(s);
}
