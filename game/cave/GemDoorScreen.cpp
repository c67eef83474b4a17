/*
 * Shows one door close up and lets the player put the held gem into its slot. Enter loads the
 * pictures from the gem count, door and gem given to the constructor. A click on the right slot
 * leads to PlaceGem, which turns input off and plays the drop sound; that sound's end comes back
 * through HandleEvent to DropEnded, which turns input on and stores the new count. The screen pops
 * with 1 when the last slot is filled and with 0 when the player goes back. Leave frees the shared
 * images and the palette slots.
 */
#include "game/cave/GemDoorScreen.h"

#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/ImageSet.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kBackSlot = 26;
constexpr u32 kGemSlot = 27;
constexpr u32 kTopGlowSlot = 28;
constexpr u32 kDoorSlot = 29;
constexpr u32 kEyeSlot = 30;
// Leave releases just these, so a slot added above belongs here too.
constexpr u32 kOwnSlots[] = {30, 29, 28, 27, 26};
constexpr i16 kSlotLayer = 3401;
constexpr i16 kGlowLayer = 3512;
constexpr i16 kHeldGemLayer = 31900;
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;
constexpr u32 kRecentSounds = 4;
constexpr u16 kDropSound = 3006;
constexpr u16 kWrongSlotSound = 3009;
constexpr i16 kCursorLine = 425;
constexpr i16 kCursorLeft = 55;
constexpr i16 kCursorRight = 585;
constexpr Rect kDoorPicture{157, 190, 458, 480};
constexpr Rect kDoorCaption{0, 480, 640, 480};
constexpr Rect kBackCorner{545, 420, 640, 480};
constexpr Rect kWholeScreen{0, 0, 640, 480};

// Door 2 with "_CU.amc" gives CV_Orange_CU.amc.
std::string DoorName(u32 door, const char* suffix) { return std::string("CV_") + CaveDoorColour(door) + suffix; }

}  // namespace

GemDoorScreen::GemDoorScreen(u32 gems, u32 doorNumber, i32 gemToPlace)
    : doorGems(gems), door(doorNumber), gem(gemToPlace) {}

// Leave returns at once for a screen that is not entered, so one that never was is destroyed
// without cleanup.
GemDoorScreen::~GemDoorScreen() { GemDoorScreen::Leave(); }

u16 GemDoorScreen::GetScreenId() { return kScreenCave; }

bool GemDoorScreen::Contains(Point* where) {
    Screen::Contains(where);
    // The base's answer is dropped, so every point counts as inside the screen.
    return true;
}

void GemDoorScreen::Enter() {
    Screen::Enter();
    soundList = new SoundPlayList(soundManager, "CV_Sounds.txt", kRecentSounds);
    // Without a stored door the close-up counts for the door it shows.
    storedDoor = door;
    u8 bytes[4];
    if (PlayerDataFile* player = TheApp()->playerFile; player && player->Get(FourCC("DFCV"), bytes, 4) == 0) {
        // Not checked here; DropEnded tests the range before it uses the value as an index.
        storedDoor = LoadLE32(bytes);
    }
    heldGem = nullptr;
    LoadDoor();
    BuildGlows();
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->LoadPalette(kBackSlot, "CV_CU_BackButton.act");
    auto* back = new ImageButton(kGemDoorBack, this, 0, LoadCaveAnimation("CV_CU_BackButton.amc", kBackSlot), true);
    back->SetPaletteSlot(kBackSlot);
    AddItem(back);
    CreateStandardButtons(false, true);
    stage->ResumeUpdates();
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    SetAppCursor(heldGem ? static_cast<Sprite*>(heldGem) : NormalCursor);
}

void GemDoorScreen::LoadDoor() {
    const char* picture = Solved() ? "_GemDoor_Solved" : "_GemDoor";
    AnimatedImage* gems = nullptr;
    if (!Solved()) {
        slotImage = LoadCaveAnimation(DoorName(door, "_CU.amc"), kDoorSlot);
        // A gem of -1 means there is none to place, so nothing is held.
        if (gem != -1) gems = LoadCaveAnimation(DoorName(door, "_Gems.amc"), kGemSlot);
    }
    if (gems) BuildHeldGem(gems);
    for (u32 i = 0; slotImage && i < kCaveLevelsPerDoor; ++i) {
        // The ten sprites share one image without owning it; Leave deletes it.
        slots[i] = new AnimSprite(slotImage, false, nullptr, kSlotLayer);
        slots[i]->SetFrame(i);
        // With 3 gems, slots 0 to 2 are shown and 3 to 9 hidden.
        if (i >= doorGems) slots[i]->Hide(true);
        stage->AddDrawable(slots[i], 1);
    }
    SetCaveColours(kDoorSlot, DoorName(door, std::string(picture).append(".act").c_str()));
    auto* background =
        new DrawableImage(FourCC("BMPC"), DoorName(door, std::string(picture).append(".bmc").c_str()).c_str());
    background->SetPaletteSlot(kDoorSlot);
    stage->SetBackground(background, 1, 1);
}

void GemDoorScreen::BuildHeldGem(AnimatedImage* gems) {
    SetCaveColours(kGemSlot, DoorName(door, "Gem.act"));
    heldGem = new AnimSprite(gems, true, nullptr, kHeldGemLayer);
    const Rect r = *heldGem->GetBounds();
    // Half the size, negated, centres the gem on the pointer: 40 by 38 gives (-20, -19).
    heldGem->SetAnchor(Point{i16(-((r.right - r.left) / 2)), i16(-((r.bottom - r.top) / 2))});
    heldGem->SetFrame(u32(gem));
}

void GemDoorScreen::BuildGlows() {
    SetCaveColours(kTopGlowSlot, DoorName(door, "_CU_TopGlow.act"));
    auto* top =
        new AnimSprite(LoadCaveAnimation(DoorName(door, "_CU_TopGlow.amc"), kTopGlowSlot), true, nullptr, kGlowLayer);
    top->SetFrame(door == storedDoor ? 1 : 0);
    stage->AddDrawable(top, 1);
    SetCaveColours(kEyeSlot, "CV_CU_Eye_glows.act");
    eyeAnimation = LoadCaveAnimation("CV_CU_Eye_glows.amc", kEyeSlot);
    // The frame's picture at the frame's own place.
    eyeImage = new DrawableImage(eyeAnimation->animation ? eyeAnimation->animation->GetImage(i32(door)) : nullptr, 0);
    eyeImage->SetPaletteSlot(kEyeSlot);
    const Rect at = *eyeAnimation->GetFrameRect(i32(door));
    eyeImage->MoveTo(at.left, at.top);
    eyeGlow = new GlowSprite(eyeImage, false, nullptr, kGlowLayer, false);
    eyeGlow->glow.low = kGlowLow;
    eyeGlow->glow.high = kGlowHigh;
    stage->AddDrawable(eyeGlow, 1);
    if (Solved()) eyeGlow->StartGlow(1);
}

i32 GemDoorScreen::SlotAt(const Point& p) {
    Point at = p;
    for (u32 i = 0; i < kCaveLevelsPerDoor; ++i) {
        if (!slots[i] || !slotImage) continue;
        // The image's frames are tested rather than the sprites, because the slot being aimed at
        // is still hidden. The lowest slot wins where frames overlap.
        const Rect* r = slotImage->GetFrameRect(i32(i));
        if (r && PointInRect(&at, r)) return i32(i);
    }
    return -1;
}

bool GemDoorScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    Screen::MouseDown(where, button, modifiers, clickCount);
    if (!heldGem || !where) return false;
    const i32 slot = SlotAt(*where);
    if (slot < 0) return false;
    // Only the slot with the gem's own number takes it; a click on another is used up as well,
    // with at most a sound.
    if (slot == gem) {
        PlaceGem();
    } else if (soundList) {
        soundList->PlaySound(kWrongSlotSound, -1);
    }
    return true;
}

void GemDoorScreen::PlaceGem() {
    if (gem >= 0 && u32(gem) < kCaveLevelsPerDoor && slots[gem]) SetShown(slots[gem], true);
    // The held gem may be the cursor, so the cursor changes before the gem is deleted.
    SetAppCursor(NormalCursor);
    DropHeldGem();
    StopHelp();
    DisableInput();
    bool sounds = false;
    if (soundList) {
        // Set before the sound starts, so that its end can't go unreported.
        soundList->endEvent = MakeEvent(this, soundList, kGemDoorDropEnded);
        soundList->sendEndEvent = 1;
        sounds = soundList->PlaySound(kDropSound, -1) == 0 && soundManager && soundManager->IsSoundPlaying(kDropSound);
    }
    // Input waits for the drop's end, which a sound that never plays would not bring.
    if (!sounds) {
        // Carries the sound's number because HandleEvent ignores a drop end with any other.
        Event ended = MakeEvent(this, this, kGemDoorDropEnded, kDropSound);
        HandleEvent(&ended);
    }
}

void GemDoorScreen::DropHeldGem() {
    delete heldGem;
    heldGem = nullptr;
}

bool GemDoorScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kGemDoorDropEnded:
            // The end event is set on the whole list, so the end of another sound may arrive here
            // as well and must not count the gem.
            if (event->param == kDropSound) DropEnded();
            return true;
        case kGemDoorBack:
        case kScreenBackPressed:
            Back();
            return true;
        case kScreenVoiceEnded:
            return true;
        default:
            return false;
    }
}

void GemDoorScreen::DropEnded() {
    inputEnabled = 1;
    // Slots fill in order, so with 3 gems only gem 3 counts. A repeated event finds 4 gems and
    // counts nothing.
    if (doorGems >= kCaveLevelsPerDoor || gem != i32(doorGems)) return;
    doorGems += 1;
    PlayerDataFile* player = TheApp()->playerFile;
    CaveProgress progress = GetOrMakeCaveProgress(player);
    // The stored count only rises: a 6 on file is kept when this door reaches 4. The range test
    // keeps a stored door of 4 or more from indexing past the array.
    if (storedDoor < kCaveDoors && progress.gems[storedDoor] < doorGems) {
        progress.gems[storedDoor] = doorGems;
        PutCaveProgress(player, progress);
    }
    if (doorGems < kCaveLevelsPerDoor) return;
    StopHelp();
    DisableInput();
    TheApp()->PopScreen(1);
}

void GemDoorScreen::Back() {
    // This also holds off the back button until a running drop has ended.
    if (!inputEnabled) return;
    if (heldGem && gem >= 0 && u32(gem) < kCaveLevelsPerDoor && slots[gem]) PlaceGem();
    HideCursorAndStopHelp();
    stage->Refresh(1);
    StopHelp();
    DisableInput();
    TheApp()->PopScreen(0);
}

void GemDoorScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    if (!inputEnabled || !where) return;
    const bool overDoor = where->y < kCursorLine || (where->x >= kCursorLeft && where->x < kCursorRight);
    Sprite* wanted = heldGem && overDoor ? static_cast<Sprite*>(heldGem) : NormalCursor;
    if (GetAppCursor() != wanted) SetAppCursor(wanted);
}

bool GemDoorScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (!where) return false;
    if (!Solved()) {
        const i32 slot = SlotAt(*where);
        if (slot >= 0) {
            // SlotAt gives a slot only when slotImage exists, so the pointer needs no test here.
            const Rect* r = slotImage->GetFrameRect(slot);
            return ShowCaveHelp(*this, u32(slot) < doorGems ? "CVHGemD" : "CVHSlot", *r);
        }
    }
    if (PointInRect(where, &kDoorPicture)) return ShowCaveHelp(*this, Solved() ? "CVHRelc" : "CVHRlcD", kDoorCaption);
    if (PointInRect(where, &kBackCorner)) return ShowCaveHelp(*this, "CVHExit", kBackCorner);
    return false;
}

void GemDoorScreen::Leave() {
    if (!IsEntered()) return;
    Screen::Leave();
    // These sprites went to the stage in LoadDoor, so the pointers are only forgotten.
    for (AnimSprite*& s : slots) s = nullptr;
    eyeGlow = nullptr;
    // Goes before the animation its picture was taken from.
    delete eyeImage;
    eyeImage = nullptr;
    delete eyeAnimation;
    eyeAnimation = nullptr;
    delete slotImage;
    slotImage = nullptr;
    DropHeldGem();
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot : kOwnSlots) palettes->ReleasePalette(slot);
    }
}
