/*
 * Narrows the plain edit field at two moments: KeyDown turns away single characters before the
 * base class sees them, and IsValid judges the whole text when asked.
 */
#include "game/framework/FileEditText.h"

#include "engine/core/String.h"
#include "engine/core/TextReader.h"
#include "game/framework/ItemKindSupport.h"

bool FileEditText::IsRefusedKey(u16 key) {
    switch (key) {
        case '"':
        case '.':
        case '/':
        case ':':
        case '<':
        case '>':
        case '\\':
        case '|':
            return true;
        default:
            return false;
    }
}

bool FileEditText::KeyDown(u16 key, u32 modifiers) {
    if (IsRefusedKey(key)) return false;
    return EditText::KeyDown(key, modifiers);
}

bool FileEditText::IsValid() {
    const char* text = Text();
    // The null and empty tests come before the look at the first character. Only a leading space
    // counts: "Anna B" is valid, " Anna" is not.
    return text && text[0] != 0 && text[0] != ' ';
}

Drawable* FileEditText::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    String text;
    u16 tabOrder = 0, maxLength = 0;
    u32 fontNumber = 0;
    if (!reader || reader->ReadString(&text) != 0 || reader->ReadUInt16(&tabOrder) != 0 ||
        reader->ReadUInt32(&fontNumber) != 0 || reader->ReadUInt16(&maxLength) != 0) {
        return nullptr;
    }
    Font* font = FindItemFont(fontNumber);
    // The font is looked up before the field is created, so an unknown font number leaves nothing
    // to free.
    if (!font) return nullptr;
    auto* field = new FileEditText(rect, itemNumber, tabOrder, font, maxLength);
    field->SetText(text.CStr(), false);
    return RegisterWithDispatcher(field);
}
