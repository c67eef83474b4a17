/*
 * Draws and hit-tests a radio button as two separate areas, the label's rectangle and the picture,
 * inside one set of bounds. Create reads the stored fields and hands them to the constructor,
 * which works out the bounds once. HitTest then uses the bounds as a first sieve before it asks
 * each area.
 */
#include "game/framework/DifficultyButton.h"

#include "engine/core/TextReader.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/ItemKindSupport.h"
#include "game/framework/RadioKindFields.h"

namespace {
bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

// The base class sets the bounds first, so labelRect copies them before the union widens them.
// Draw justifies the label in that copy, which keeps the picture's size from shifting the text.
DifficultyButton::DifficultyButton(DrawableImage* image, const Rect* rect, u32 itemNumber, const char* text,
                                   Font* labelFont, bool selected, u16 groupId, u8 c, u8 second)
    : RadioHilite(rect, itemNumber, nullptr, 0, selected, groupId),
      picture(image),
      labelRect(bounds),
      font(labelFont),
      label(text ? text : ""),
      colour(c),
      secondColour(second) {
    // An empty picture (a missing or wrongly typed resource) would stretch the bounds
    // to the screen's corner.
    if (picture && !IsEmpty(*picture->GetBounds())) UnionRect(&labelRect, picture->GetBounds(), &bounds);
}

DifficultyButton::~DifficultyButton() { delete picture; }

bool DifficultyButton::Draw(DrawPort* port, const Rect* clip) {
    if (on && picture) picture->DrawClipped(port, clip, false);
    DrawLabel(font, port, labelRect, label, colour, kJustifyEnd, clip);
    return true;
}

bool DifficultyButton::HitTest(const Point* p) {
    if (!IsShown() || !PointInRect(p, &bounds)) return false;
    // With a label from 100, 50 to 200, 70 and a picture from 20, 40 to 60, 80, the bounds run
    // from 20, 40 to 200, 80. The point 80, 60 passes the bounds test but lies on neither part, so
    // it is no hit.
    return PointInRect(p, &labelRect) || (picture && picture->HitTest(p));
}

Drawable* DifficultyButton::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    u32 type = 0;
    String name;
    RadioKindFields f;
    // The reads follow the stored order and stop at the first failure. Nothing has been allocated
    // by then, so there is nothing to free.
    if (!reader || reader->ReadFourCC(&type) != 0 || reader->ReadString(&name) != 0 ||
        !ReadRadioKindFields(reader, &f)) {
        return nullptr;
    }
    return RegisterWithDispatcher(new DifficultyButton(new DrawableImage(type, name.CStr()), rect, itemNumber,
                                                       f.label.CStr(), f.font, f.selected, f.groupId, f.colour,
                                                       f.secondColour));
}
