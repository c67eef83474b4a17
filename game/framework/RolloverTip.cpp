/*
 * Draws a tip as two caps with a varying run of middle tiles between them. Layout, run by the
 * constructor, measures the text and fixes the tile count and the bounds of the open tip. After
 * that SetMode only picks a direction, Animate moves shownTiles that way, and Draw paints the
 * width shownTiles gives, with the text cut to it. Call Layout again after changing the text,
 * font, images, side or anchor, since neither Animate nor Draw works out the tile count or bounds
 * anew.
 */
#include "game/framework/RolloverTip.h"

#include <algorithm>

#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"

namespace {

constexpr i32 kScreenRight = 640;
constexpr i32 kTilesPerFrame = 8;
constexpr u8 kFullLevel = 32;
constexpr u32 kWholeText = 0xFFFFFFFF;

// A missing image is one of no size.
i32 WidthOf(const Image* image) { return image ? image->width : 0; }
i32 HeightOf(const Image* image) { return image ? image->height : 0; }

i16 ToI16(i32 v) { return i16(std::clamp<i32>(v, INT16_MIN, INT16_MAX)); }

void DrawImage(Image* image, DrawPort* port, i32 x, i32 y, const Rect* area) {
    if (image) image->Draw(port, ToI16(x), ToI16(y), area);
}

}  // namespace

RolloverTip::RolloverTip(Point at, u8 tipSide, const char* tipText, Image* left, Image* right, Image* middle,
                         Font* textFont, u16 tipLayer, i32 minWidth)
    : Sprite(i16(tipLayer)),
      side(tipSide),
      minimumWidth(minWidth),
      anchor(at),
      font(textFont),
      text(tipText ? tipText : ""),
      leftCap(left),
      rightCap(right),
      middleTile(middle) {
    Layout();
}

RolloverTip::~RolloverTip() = default;

// A half-open tip turns round where it is, because shownTiles is kept.
void RolloverTip::SetMode(u8 wanted) {
    if ((wanted == kTipOpening && state == kTipOpen) || (wanted == kTipClosing && state == kTipClosed)) return;
    state = wanted;
}

void RolloverTip::Layout() {
    const i32 textWidth = font ? font->TextWidth(text.CStr(), text.Length()) : 0;
    const i32 w = std::max(textWidth, minimumWidth);
    const i32 tileWidth = WidthOf(middleTile);
    // A damaged or missing tile bitmap has no width: the tip then has no tiles.
    tiles = tileWidth > 0 ? (w + tileWidth - 1) / tileWidth : 0;
    if (tiles < 0) tiles = 0;
    // Half of what rounding up to whole tiles added: a width of 100 on tiles 8 wide takes 13
    // tiles, 104 pixels, so the text starts 2 pixels in.
    textOffset = i16((tiles * tileWidth - w) / 2);

    const i32 width = WidthOf(leftCap) + WidthOf(rightCap) + tiles * tileWidth;
    const i32 height = HeightOf(leftCap) + 1;
    i32 left = 0;
    i32 top = 0;
    switch (side) {
        case kTipBelow:
            left = anchor.x - width / 2;
            top = anchor.y;
            break;
        case kTipRight:
            left = anchor.x;
            top = anchor.y - height / 2;
            break;
        case kTipLeft:
            left = anchor.x - width;
            top = anchor.y - height / 2;
            break;
        default:
            break;
    }
    // Only the right edge is kept on the screen.
    if (left + width > kScreenRight) left = kScreenRight - width;
    SetBounds(Rect{ToI16(left), ToI16(top), ToI16(left + width), ToI16(top + height)});
}

void RolloverTip::Animate(Stage* stage) {
    Sprite::Animate(stage);
    if (state != kTipOpening && state != kTipClosing) return;
    SetChangeFlags(kSpriteLookChanged);
    // The open bounds cover the unrolled part at each step, and marking them before the state
    // changes lets the last closing step clear the caps too.
    if (stage) stage->InvalidateRect(&bounds);
    // With 20 tiles, opening gives 8, 16 and 20, and a fourth step changes only the state. Closing
    // gives 12, 4 and 0, then kTipClosed.
    if (state == kTipOpening) {
        if (shownTiles + kTilesPerFrame <= tiles) {
            shownTiles += kTilesPerFrame;
        } else if (shownTiles < tiles) {
            shownTiles = tiles;
        } else {
            state = kTipOpen;
        }
    } else {
        if (shownTiles >= kTilesPerFrame) {
            shownTiles -= kTilesPerFrame;
        } else if (shownTiles > 0) {
            shownTiles = 0;
        } else {
            state = kTipClosed;
        }
    }
}

// The edge that stays put depends on the side: a tip to the left keeps its right edge and grows
// leftwards, one to the right keeps its left edge, and one below stays centred until the screen's
// right edge pushes it back.
i32 RolloverTip::ShownLeft(i32 wShown) const {
    switch (side) {
        case kTipBelow: {
            const i32 x = anchor.x - wShown / 2;
            return x + wShown > kScreenRight ? kScreenRight - wShown : x;
        }
        case kTipLeft:
            return bounds.right - wShown;
        default:
            return bounds.left;
    }
}

bool RolloverTip::Draw(DrawPort* port, const Rect* area) {
    if (state == kTipClosed) return true;
    const i32 tileWidth = WidthOf(middleTile);
    const i32 leftWidth = WidthOf(leftCap);
    const i32 wShown = leftWidth + WidthOf(rightCap) + shownTiles * tileWidth;
    const i32 x = ShownLeft(wShown);
    const i32 top = bounds.top;

    DrawImage(leftCap, port, x, top, area);
    i32 at = x + leftWidth;
    // Leaves at on the left edge of the right cap, the limit DrawText needs for the typed text.
    for (i32 t = 0; t < shownTiles; ++t, at += tileWidth) DrawImage(middleTile, port, at, top, area);
    DrawImage(rightCap, port, at, top, area);
    DrawText(port, area, x, at);
    return true;
}

void RolloverTip::DrawText(DrawPort* port, const Rect* area, i32 x, i32 rightCapLeft) {
    if (!font || text.Length() == 0) return;
    const FontHeader& header = font->GetHeader();
    Point pen{ToI16(x + WidthOf(leftCap) + textOffset),
              ToI16(bounds.top + (header.ascent + HeightOf(leftCap) - 1) / 2)};
    SelectDisplayPalette(paletteSlot);
    if (state == kTipOpen) {
        font->DrawText(0, port, &pen, text.CStr(), textColour, kFullLevel, area, kWholeText);
    } else {
        // Typed out: what fits before the right cap, the newest character brighter.
        const u32 fit = font->CharsThatFit(text.CStr(), ToI16(rightCapLeft - pen.x), false);
        // fit is unsigned: at 0, fit - 1 would wrap round to kWholeText, so 0 and 1 share the
        // other branch. With a fit of 5, four characters go out in textColour and the shared pen
        // carries on to the fifth.
        if (fit > 1) {
            font->DrawText(0, port, &pen, text.CStr(), textColour, kFullLevel, area, fit - 1);
            font->DrawText(0, port, &pen, text.CStr() + fit - 1, lastCharColour, kFullLevel, area, 1);
        } else {
            font->DrawText(0, port, &pen, text.CStr(), lastCharColour, kFullLevel, area, 1);
        }
    }
    SelectDisplayPalette(0);
}
