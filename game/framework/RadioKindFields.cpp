/*
 * Reads the shared fields in their data order, stopping at the first failure, then turns the font
 * number into a loaded font.
 */
#include "game/framework/RadioKindFields.h"

#include "engine/core/TextReader.h"
#include "game/framework/ItemKindSupport.h"

bool ReadRadioKindFields(TextReader* reader, RadioKindFields* out) {
    u32 fontNumber = 0;
    if (!reader || reader->ReadString(&out->label) != 0 || reader->ReadUInt32(&fontNumber) != 0 ||
        reader->ReadBool(&out->selected) != 0 || reader->ReadUInt16(&out->groupId) != 0 ||
        reader->ReadUInt8(&out->colour) != 0 || reader->ReadUInt8(&out->secondColour) != 0) {
        return false;
    }
    // After a failed read font is untouched, though earlier fields may be filled.
    out->font = FindItemFont(fontNumber);
    return out->font != nullptr;
}
