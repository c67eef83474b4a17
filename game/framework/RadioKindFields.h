#pragma once
// The fields both radio kinds read after their own: label, font number, selected,
// group id, colour and second colour.
#include "engine/core/String.h"
#include "engine/core/Types.h"

class Font;
class TextReader;

struct RadioKindFields {
    String label;
    Font* font = nullptr;
    bool selected = false;
    u16 groupId = 0;
    u8 colour = 0;
    u8 secondColour = 0;
};

// False when a field does not read or the font number names no loaded font.
bool ReadRadioKindFields(TextReader* reader, RadioKindFields* out);
