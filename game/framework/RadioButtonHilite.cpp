/*
 * Draws a square radio button and its label, with all measures taken from the font's ascent, so
 * box, rings and mark scale together. Draw asks BoxSize and RingCount afresh each time, which is
 * how a change of hilite or selection shows. Without a font the box has no side and neither rings
 * nor mark are drawn.
 */
#include "game/framework/RadioButtonHilite.h"

#include <algorithm>

#include "engine/display/Primitives.h"
#include "engine/drawables/Font.h"
#include "game/framework/ItemKindSupport.h"
#include "game/framework/RadioKindFields.h"

RadioButtonHilite::RadioButtonHilite(const Rect* rect, u32 itemNumber, const char* text, Font* labelFont, bool selected,
                                     u16 groupId, u8 c, u8 second)
    : RadioHilite(rect, itemNumber, nullptr, 0, selected, groupId),
      font(labelFont),
      label(text ? text : ""),
      colour(c),
      secondColour(second) {}

// Whole-number division after the multiplication: an ascent of 16 gives 64 / 5 = 12.
i32 RadioButtonHilite::BoxSize() const { return font ? font->GetHeader().ascent * 4 / 5 : 0; }

i32 RadioButtonHilite::RingCount() const {
    const i32 ascent = font ? font->GetHeader().ascent : 0;
    // At least two rings, a third from an ascent of 24, and one more while hilited.
    return std::max(2, ascent / 8) + (hilited ? 1 : 0);
}

i32 RadioButtonHilite::LabelOffset() const { return BoxSize() + SpaceWidth(font); }

bool RadioButtonHilite::Draw(DrawPort* port, const Rect* clip) {
    const i32 ascent = font ? font->GetHeader().ascent : 0;
    const i32 side = BoxSize();
    const i32 rings = RingCount();
    // The box stands on the label's baseline: with an ascent of 16 and a side of 12 it starts 4
    // pixels below the top of the bounds.
    const i32 left = bounds.left, top = bounds.top + ascent - side;
    // Each ring lies one pixel inside the last; the second test stops before a small box's
    // rectangle would turn inside out.
    for (i32 i = 0; i < rings && 2 * i < side; ++i) {
        const Rect ring{i16(left + i), i16(top + i), i16(left + side - i), i16(top + side - i)};
        FrameImageRect(port, &ring, colour, clip);
    }
    // The extra pixel keeps a gap between rings and mark. With a side of 12 and 2 rings the mark
    // runs from 3 to 9; a hilited box has 3 rings and the mark shrinks to 4 to 8.
    const i32 inset = rings + 1;
    if (on && 2 * inset < side) {
        const Rect mark{i16(left + inset), i16(top + inset), i16(left + side - inset), i16(top + side - inset)};
        FillImageRect(port, &mark, colour, clip);
    }
    Rect text = bounds;
    text.left = i16(text.left + LabelOffset());
    DrawLabel(font, port, text, label, colour, kJustifyStart, clip);
    return true;
}

Drawable* RadioButtonHilite::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    RadioKindFields f;
    if (!ReadRadioKindFields(reader, &f)) return nullptr;
    return RegisterWithDispatcher(new RadioButtonHilite(rect, itemNumber, f.label.CStr(), f.font, f.selected, f.groupId,
                                                        f.colour, f.secondColour));
}
