/*
 * Creates the cursors, button faces, tip pieces, voice texts, interface sounds and key map that
 * screens reach through global pointers, and takes them down again. LoadSharedAssets fills the
 * palette slots first and then makes the pieces that refer to them by number; ReleaseSharedAssets
 * deletes the pieces first and gives up the palettes last. The pointers are null before loading
 * and after release. Palettes need the application's display, and the sound list needs its sound
 * channels; where these are absent, that part is left out.
 */
#include "game/framework/SharedAssets.h"

#include "engine/core/Application.h"
#include "engine/core/KeyMap.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Display.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/resources/TypeCode.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/TextBox.h"

DrawableSprite* NormalCursor = nullptr;
DrawableSprite* HelpCursor = nullptr;
DrawableSprite* TalkCursor = nullptr;
AnimatedImage* BackArrowFace = nullptr;
AnimatedImage* HelpButtonFace = nullptr;
ResourceImage* RolloverLeftCap = nullptr;
ResourceImage* RolloverMiddle = nullptr;
ResourceImage* RolloverRightCap = nullptr;
VoiceTable* VoiceLines = nullptr;
SoundPlayList* InterfaceSounds = nullptr;
KeyMap* SharedKeys = nullptr;

namespace {

constexpr i16 kCursorLayer = 32000;
constexpr u32 kRemapBlitter = 10000;
constexpr u32 kRecentSounds = 4;

struct SharedPalette {
    u32 slot;
    const char* name;
};

// The numbers are used elsewhere by value: slots 99, 98, 96 and 93 match the constants in the
// header, and FrameSlotOf picks from 88 to 92. Changing one here means changing it there.
constexpr SharedPalette kPalettes[] = {
    {99, "Text.act"},
    {97, "Intro_Glows.act"},
    {96, "Cursor.act"},
    {98, "XX_Button.act"},
    {95, "TS_Dialogs.act"},
    {94, "UI_Cert_Button.act"},
    {93, "AS_Rollover.act"},
    {92, "UI_Textbox_Green.act"},
    {91, "UI_Textbox_Yellow.act"},
    {90, "UI_Textbox_Orange.act"},
    {89, "UI_Textbox_Blue.act"},
    {88, "UI_Textbox_Purple.act"},
};

// Null without an application or a display; loading and releasing then both pass over the
// palettes.
PaletteManager* Palettes() {
    return gApplication && gApplication->display ? gApplication->display->paletteManager : nullptr;
}

// A cursor sprite: the picture at layer 32000 in the cursor palette, drawn the anchor
// away from the pointer.
DrawableSprite* MakeCursor(const char* name, Point anchor, bool shadowed) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name);
    // Only NormalCursor asks for this blitter. The inner image is tested because the picture may
    // have none.
    if (shadowed && picture->image) picture->image->SetBlitter(GetBlitter(kRemapBlitter));
    auto* sprite = new DrawableSprite(picture, true, nullptr, kCursorLayer, false);
    sprite->SetPaletteSlot(kCursorPaletteSlot);
    sprite->SetAnchor(anchor);
    return sprite;
}

AnimatedImage* MakeFace(const char* name, u32 slot) {
    auto* face = new AnimatedImage(FourCC("ANMC"), name);
    face->SetPaletteSlot(slot);
    return face;
}

ResourceImage* MakeRolloverPiece(const char* name) {
    auto* piece = new ResourceImage(FourCC("BMPC"), name);
    piece->SetPaletteSlot(kRolloverPaletteSlot);
    return piece;
}

// Clearing the global through the reference lets later null tests work, and deleting null does
// nothing, so releasing assets that were never loaded is harmless here. The full class headers are
// needed for this: the header only declares the types, and delete must see their destructors.
template <class T>
void DeleteAndClear(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

}  // namespace

// Call it once per release: a second call would overwrite the pointers and lose the objects they
// held.
void LoadSharedAssets() {
    if (PaletteManager* palettes = Palettes()) {
        for (const SharedPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
    }
    NormalCursor = MakeCursor("XX_Cursor.bmc", Point{-13, -6}, true);
    HelpCursor = MakeCursor("XX_HelpCursor.bmc", Point{-13, -22}, false);
    TalkCursor = MakeCursor("UI_Talk_Cursor.bmc", Point{-13, -25}, false);
    BackArrowFace = MakeFace("XX_BackArrow.amc", kButtonPaletteSlot);
    BackArrowFace->MoveBy(17, 5);
    HelpButtonFace = MakeFace("XX_HelpButton.amc", kButtonPaletteSlot);
    RolloverLeftCap = MakeRolloverPiece("AS_Rollover_Left.bmc");
    RolloverMiddle = MakeRolloverPiece("AS_Rollover_Middle.bmc");
    RolloverRightCap = MakeRolloverPiece("AS_Rollover_Right.bmc");
    TextBox::LoadFrame();
    VoiceLines = new VoiceTable("Voice.str");
    // Stays null when there are no sound channels, so users of the list have to allow for that.
    InterfaceSounds = gApplication && gApplication->soundChannels
                          ? new SoundPlayList(gApplication->soundChannels, "XX_InterfaceSounds.txt", kRecentSounds)
                          : nullptr;
    SharedKeys = new KeyMap(FourCC("KEYS"), "XX_Keys.txt");
}

void ReleaseSharedAssets() {
    DeleteAndClear(InterfaceSounds);
    DeleteAndClear(SharedKeys);
    DeleteAndClear(NormalCursor);
    DeleteAndClear(TalkCursor);
    DeleteAndClear(HelpCursor);
    DeleteAndClear(BackArrowFace);
    DeleteAndClear(HelpButtonFace);
    DeleteAndClear(VoiceLines);
    DeleteAndClear(RolloverLeftCap);
    DeleteAndClear(RolloverMiddle);
    DeleteAndClear(RolloverRightCap);
    // Undoes the LoadFrame call made while loading.
    TextBox::ReleaseFrame();
    // Comes after the deletions, so no piece made here outlives the palette in its slot. The
    // display must still exist at this point, or the slots are not released.
    if (PaletteManager* palettes = Palettes()) {
        for (const SharedPalette& p : kPalettes) palettes->ReleasePalette(p.slot);
    }
}
