#pragma once
// The item kinds of the program's item lists: the engine's own and the program's, all
// registered at start-up and removed at shut-down. Kinds are found by name.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class Drawable;
class TextReader;

void RegisterProgramItemKinds();
void UnregisterProgramItemKinds();

// "Caption": text, font number, layout code and text colour; no item for a font that
// is not loaded.
Drawable* CreateCaptionItem(u32 itemNumber, const Rect* itemRect, TextReader* reader);
// "ImageButton": the face's type and name, a font number, and with a font number of 0
// or more a caption. The face gives the place and size.
Drawable* CreateImageButtonItem(u32 itemNumber, const Rect* itemRect, TextReader* reader);

constexpr u8 kProgramCaptionColour = 246;
