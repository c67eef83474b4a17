#pragma once
// What the program's item kinds share: finding an item's font by number, handing a new
// item to the current dispatcher, the label drawing and the knob of the two sliders.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"
#include "game/framework/SharedAssets.h"

class AnimatedImage;
class EventHandler;
class Font;
class String;

// Opaque text.
constexpr u8 kFullBlend = 32;

// The application's font of that number, or null.
Font* FindItemFont(u32 number);
void RegisterHandlerWithDispatcher(EventHandler* handler);
// Registers the item with the application's current dispatcher, as every creator of an
// interactive kind does, and hands it back.
template <class Item>
Item* RegisterWithDispatcher(Item* item) {
    RegisterHandlerWithDispatcher(item);
    return item;
}

i32 TextWidthOf(const Font* font, const String& text);
i32 SpaceWidth(const Font* font);
// The label inside r, in one of the font's justification codes, opaque.
void DrawLabel(Font* font, DrawPort* port, const Rect& r, const String& label, u8 colour, u8 justify, const Rect* clip);
// Frame 0 of the knob at the thumb's corner, with frame 1 over it while it is dragged.
void DrawKnob(AnimatedImage* knob, const Rect& thumb, bool dragged, DrawPort* port, const Rect* area);
