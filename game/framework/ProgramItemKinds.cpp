/*
 * Registers the item kinds under their names and builds two of them, captions and image buttons,
 * from a text reader. Each creator reads its fields in a fixed order and returns null when one
 * cannot be read, before any drawable is made. Fonts come by number from the application, so it
 * must exist and have them loaded before items are created.
 */
#include "game/framework/ProgramItemKinds.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/String.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/EngineItemKinds.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/ItemCreator.h"
#include "game/framework/CheckBoxHilite.h"
#include "game/framework/DifficultyButton.h"
#include "game/framework/FileEditText.h"
#include "game/framework/RadioButtonHilite.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/SliderHilite.h"

namespace {

// One row of the registration table. Registering and unregistering walk the same table, so a kind
// added there is also removed at shut-down.
struct ProgramKind {
    const char* name;
    ItemCreator creator;
    bool interactive;
};

// The program's own kinds, registered after the engine's.
constexpr ProgramKind kProgramKinds[] = {
    {"Caption", CreateCaptionItem, false},
    {"ImageButton", CreateImageButtonItem, true},
    {"CheckBoxHilite", CheckBoxHilite::Create, true},
    {"DifficultyButton", DifficultyButton::Create, true},
    {"FileEditText", FileEditText::Create, true},
    {"RadioButtonHilite", RadioButtonHilite::Create, true},
    {"SliderHilite", SliderHilite::Create, true},
};

// Null without an application as well as for a font it cannot give; callers handle both alike.
Font* LoadedFont(u32 number) { return gApplication ? gApplication->GetFont(number) : nullptr; }

}  // namespace

void RegisterProgramItemKinds() {
    RegisterEngineItemKinds();
    for (const ProgramKind& kind : kProgramKinds) RegisterItemCreator(kind.name, kind.creator, kind.interactive);
}

void UnregisterProgramItemKinds() {
    UnregisterEngineItemKinds();
    for (const ProgramKind& kind : kProgramKinds) UnregisterItemCreator(kind.name, kind.creator);
}

Drawable* CreateCaptionItem(u32, const Rect* itemRect, TextReader* reader) {
    String text;
    u32 fontNumber = 0;
    u16 layout = 0;
    u8 colour = 0;
    // The || chain fixes the reading order and stops at the first failure, so the order of the
    // tests is the order of the fields in the item.
    if (!reader || reader->ReadString(&text) != 0 || reader->ReadUInt32(&fontNumber) != 0 ||
        reader->ReadUInt16(&layout) != 0 || reader->ReadUInt8(&colour) != 0) {
        return nullptr;
    }
    Font* font = LoadedFont(fontNumber);
    if (!font) return nullptr;
    // The layout is read as 16 bits but only its low byte is passed on: 258 would arrive as 2.
    auto* caption = new Caption(text.CStr(), font, itemRect, u8(layout), colour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    return caption;
}

Drawable* CreateImageButtonItem(u32 itemNumber, const Rect*, TextReader* reader) {
    u32 type = 0;
    String name;
    // A negative number means no caption, and then no caption text is read.
    i32 fontNumber = -1;
    if (!reader || reader->ReadFourCC(&type) != 0 || reader->ReadString(&name) != 0 ||
        reader->ReadInt32(&fontNumber) != 0) {
        return nullptr;
    }
    String text;
    // The text is read whether or not the font turns out to be loaded, so the reader has passed
    // all the item's fields either way.
    if (fontNumber >= 0 && reader->ReadString(&text) != 0) return nullptr;
    auto* face = new AnimatedImage(type, name.CStr());
    // A caption cannot draw without its font: the face alone then.
    Font* font = fontNumber >= 0 ? LoadedFont(u32(fontNumber)) : nullptr;
    ImageButton* button = font ? new ImageButton(itemNumber, nullptr, 0, face, text.CStr(), font, true)
                               : new ImageButton(itemNumber, nullptr, 0, face, true);
    // Tests the font, not the number: a button that fell back to its face alone has no caption to
    // colour.
    if (font) {
        button->captionColour = kProgramCaptionColour;
        button->captionPaletteSlot = kTextPaletteSlot;
    }
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->AddHandler(button);
    return button;
}
