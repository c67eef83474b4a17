#pragma once
// The small label that unrolls beside a button while the pointer rests on it: a left
// cap, a run of repeated middle tiles and a right cap, with a text over the tiles.
// Opening adds eight tiles a frame and closing takes eight away, so the balloon seems
// to unroll; while it moves the text is typed out up to the right cap, its newest
// character in a brighter colour.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/drawables/Sprite.h"

class Font;
class Image;

// Where the tip lies against its anchor.
constexpr u8 kTipBelow = 0;  // below it, centred on it
constexpr u8 kTipRight = 1;
constexpr u8 kTipLeft = 2;

// The tip's states; SetMode takes the first and the third.
constexpr u8 kTipOpening = 0;
constexpr u8 kTipOpen = 1;
constexpr u8 kTipClosing = 2;
constexpr u8 kTipClosed = 3;

constexpr u8 kTipTextColour = 246;
constexpr u8 kTipLastCharColour = 244;

class RolloverTip : public Sprite {
  public:
    // The images and the font stay the caller's; a missing font gives an empty text.
    RolloverTip(Point anchor, u8 side, const char* text, Image* leftCap, Image* rightCap, Image* middleTile, Font* font,
                u16 layer, i32 minimumWidth);
    ~RolloverTip() override;

    bool Draw(DrawPort* port, const Rect* area) override;
    // The glide step, then one step of opening or closing.
    void Animate(Stage* stage) override;

    // kTipOpening or kTipClosing; from wherever the tip is now. Asking an open tip to
    // open or a closed one to close changes nothing.
    void SetMode(u8 wanted);
    // The number of tiles, the text's margin in them and the bounds of the open tip.
    void Layout();

    u8 side;
    u8 state = kTipClosed;
    i32 shownTiles = 0;
    i32 tiles = 0;
    i32 minimumWidth;
    Point anchor;
    Font* font;
    String text;
    i16 textOffset = 0;
    u8 textColour = kTipTextColour;
    u8 lastCharColour = kTipLastCharColour;
    Image* leftCap;
    Image* rightCap;
    Image* middleTile;

  private:
    // The left edge of the tip as far as it is unrolled, wShown wide.
    i32 ShownLeft(i32 wShown) const;
    void DrawText(DrawPort* port, const Rect* area, i32 x, i32 rightCapLeft);
};
