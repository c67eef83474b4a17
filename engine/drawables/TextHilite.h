#pragma once
// A clickable text: a roll-over item whose face is a caption drawn in one of three
// colours by the item's state (normal, hilited, disabled). It reacts only to points
// over the text itself, not to the empty part of its rectangle. Also the item kind
// "TextHilite" of item lists.
#include "engine/drawables/ClickHilite.h"

class Caption;
class Font;
class TextReader;

class TextHilite : public ClickHilite {
  public:
    // The caption takes the rectangle (widened or heightened to the text where its
    // right or bottom is 0), and the item takes the caption's.
    TextHilite(u32 itemNumber, const char* text, Font* font, const Rect* rect, u8 justify, u8 normalColor,
               u8 hiliteColor, u8 disabledColor, u8 backColor);
    ~TextHilite() override;

    // The creator of the "TextHilite" item kind: text, font number, justification and
    // the three colours. Registers the item with the current dispatcher; null when a
    // field does not read or no font has the number.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);

    // The caption in the colour of the state. The colour change draws nothing by
    // itself: from inside a stage's flush it would paint over higher layers.
    bool Draw(DrawPort* port, const Rect* clip) override;
    // Inside the box the wrapped text covers: as wide as its widest line, justified in
    // the rectangle, as many line heights as it has lines, from the top.
    bool HitTest(const Point* point) override;
    bool Contains(Point* point) override;
    // A change of the enabled state also repaints the item.
    void Enable() override;
    void Disable() override;

    u8 normalColor;
    u8 hiliteColor;
    u8 disabledColor;
    Caption* caption;  // owned; kept at the item's rectangle

  private:
    // The caption's rectangle follows the item's, which whoever moves the item moves.
    void SyncCaption();
};
