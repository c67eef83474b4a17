#pragma once
// The edit field for a player's name, which becomes part of a file name: it refuses
// the characters a file name cannot hold. It is the item kind "FileEditText" of item
// lists, read like "EditText".
#include "engine/drawables/EditText.h"

class FileEditText : public EditText {
  public:
    using EditText::EditText;

    // A refused character leaves the text as it was and is reported as not taken.
    bool KeyDown(u16 key, u32 modifiers) override;
    // Not empty and not starting with a space.
    bool IsValid() override;

    static bool IsRefusedKey(u16 key);
    // Text, tab order, font number, maximum length.
    static Drawable* Create(u32 itemNumber, const Rect* rect, TextReader* reader);
};
