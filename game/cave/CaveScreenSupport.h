#pragma once
// Small steps the cave's screens share: their own timed events, help captions from
// the voice table, and the loading of a picture or an animation into a palette slot.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class AnimatedImage;
class DrawableSprite;
class EventHandler;
class Screen;
struct PaletteEntry;

// An event of the type to the handler, after the delay, `times` times (0: for ever);
// the timer's id, 0 without a timer queue.
u16 PostCaveEvent(EventHandler* to, u32 type, double seconds, u16 times = 1);
// Cancels a timer and clears its id; nothing for 0.
void CancelCaveEvent(u16* timer);
// The help caption of a voice key beside the rectangle; always true.
bool ShowCaveHelp(Screen& screen, const char* key, const Rect& rect);
AnimatedImage* LoadCaveAnimation(const std::string& name, u32 slot);
DrawableSprite* MakeCavePicture(const std::string& name, u32 slot, i16 layer);
// The 256 colours of a palette resource into a slot, the resource released after use.
void SetCaveColours(u32 slot, const std::string& name);
// The door colour in resource names: Green, Yellow, Orange, Red for doors 0 to 3.
const char* CaveDoorColour(u32 door);
// Hides and shows nest; this sets the drawable shown or hidden whatever came before.
class Drawable;
void SetShown(Drawable* d, bool shown);
