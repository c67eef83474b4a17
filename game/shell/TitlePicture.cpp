// The title's picture: the star field, the logo, the main picture with the list and
// the six buttons, and the hidden animations that the menu's steps show later.
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/ImageSet.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/SequenceTable.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"

namespace {

// Slots 1 to 6 must match the numbers in kPalettes in TitleScreen.cpp, where each slot is given
// its colours.
constexpr u32 kTitleSlot = 1;
constexpr u32 kStarsSlot = 2;
constexpr u32 kMainSlot = 3;
constexpr u32 kShipSlot = 4;
constexpr u32 kFlairSlot = 5;
constexpr u32 kPlayButtonSlot = 6;
constexpr u32 kGlowSlot = 97;
constexpr u32 kCaptionSlot = 99;

// A lower layer lies further back. The logo at 10 is behind the main picture at 50, the glow at 99
// is just under the list and captions at 100, and the ship at 201 is in front of them until
// ExitSequenceEnded moves it to 49.
constexpr i16 kLogoLayer = 10;
constexpr u16 kMainLayer = 50;
constexpr i16 kGlowLayer = 99;
constexpr u16 kMenuLayer = 100;
constexpr i16 kExitLayer = 201;
constexpr i16 kSweepLayer = 3010;
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;
constexpr i16 kScreenWidth = 640;

struct Panel {
    const char* name;
    // One number does both jobs, so changing an event here also moves the panel. All four stay
    // below kSweepLayer (3010), which keeps the sweeps in front, and within the range of i16.
    u32 doneEvent;  // also its layer
};
constexpr Panel kPanels[] = {{"TS_R_New_Player.amc", 3002},
                             {"TS_R_Remove_Player.amc", 3004},
                             {"TS_R_Options.amc", 3006},
                             {"TS_R_Quit.amc", 3000}};
const char* const kSweepNames[] = {"TS_Sweep01.amc", "TS_Sweep02.amc", "TS_Sweep_03.amc", "TS_Sweep_04.amc"};
constexpr u32 kMirrorFlags = 2;

// {id, first, last, delay, mode, next, exit} records, each closed by 0xFFFF.
constexpr u16 kExitTable[] = {1,  0,           16, 0,  1,  2, 16, kNoSequence, 2,  17,          22,         0, 1, 3,
                              22, kNoSequence, 3,  23, 24, 0, 1,  kNoSequence, 24, kNoSequence, kNoSequence};

// Each font used here must also be in kFonts in TitleScreen.cpp, which Enter loads before it calls
// BuildMenu.
constexpr u32 kHeaderFont = 10;
constexpr u32 kButtonFont = 11;
constexpr u32 kTwoLineFont = 12;
constexpr u32 kCornerFont = 58;
constexpr u32 kHeaderString = 122;
constexpr u32 kCornerString = 168;
constexpr Rect kHeaderArea{108, 172, 297, 202};
constexpr Rect kLeftCorner{0, 60, 84, 110};
// The left corner mirrored on a 640 wide screen: 640 - 84 = 556.
constexpr Rect kRightCorner{556, 60, 640, 110};
constexpr u8 kHeaderColour = 98;
constexpr u8 kCornerColour = 4;
constexpr u8 kButtonCaptionColour = 98;
constexpr u16 kClickSound = 3000;

struct MenuButton {
    u32 item;
    const char* face;
    u32 caption;
    u32 font;
    u32 slot;
    // How many pixels the caption is moved up. 0 does not mean unmoved; it chooses the two-line
    // layout in BuildMenu.
    i16 raise;  // 0: two lines
};
// The order here is the order in which the buttons are added and their index in buttonSprites, so
// that array needs room for every row.
constexpr MenuButton kButtons[] = {
    {102, "TS_M_CR_button.amc", 123, kButtonFont, kMainSlot, 2},
    {106, "TS_M_Options_button.amc", 124, kButtonFont, kMainSlot, 14},
    {101, "TS_M_PlayGame_button.amc", 177, kButtonFont, kPlayButtonSlot, 5},
    {103, "TS_M_Quit_button.amc", 125, kButtonFont, kMainSlot, 2},
    {105, "TS_M_NewPl_button.amc", 163, kTwoLineFont, kMainSlot, 0},
    {104, "TS_M_RM_button.amc", 164, kTwoLineFont, kMainSlot, 0},
};

Font* AppFont(u32 number) {
    App* app = TheApp();
    return app ? app->GetFont(number) : nullptr;
}

AnimatedImage* Animation(const char* name) { return new AnimatedImage(FourCC("ANMC"), name); }

}  // namespace

void TitleScreen::AddPictures() {
    auto* stars = new DrawableImage(FourCC("BMPC"), "TS_Stars.bmc");
    stars->SetPaletteSlot(kStarsSlot);
    stage->SetBackground(stars, 1, 1);

    auto* title = new DrawableImage(FourCC("BMPC"), "TS_Title.bmc");
    title->SetPaletteSlot(kTitleSlot);
    const Rect at = *title->GetBounds();
    // Centres the logo across the screen and keeps its height: a picture 300 wide would go to x =
    // (640 - 300) / 2 = 170.
    title->MoveTo(i16((kScreenWidth - (at.right - at.left)) / 2), at.top);
    logo = new GlowSprite(title, true, nullptr, kLogoLayer, true);
    logo->SetPaletteSlot(kTitleSlot);
    // Sent when the dissolve begun by ExitSequenceEnded is over; HandleEvent then calls
    // LeaveForHub.
    logo->doneEvent = MakeEvent(this, nullptr, kTitleLogoDone);
    stage->AddDrawable(logo, 1);

    auto* main = new DrawableImage(FourCC("BMPC"), "TS_Main.bmc");
    main->SetPaletteSlot(kMainSlot);
    mainPicture = stage->AddSprite(main, 1, kMainLayer);
    mainPicture->SetPaletteSlot(kMainSlot);
    mainPicture->Hide(true);
}

// Adds a hidden animation and returns a pointer for later use. Leave only clears such pointers and
// does not delete the sprites, so callers must not delete them either.
AnimSprite* TitleScreen::AddAnimation(AnimatedImage* image, i16 layer, u32 slot, u32 doneEvent) {
    image->SetPaletteSlot(slot);
    auto* sprite = new AnimSprite(image, true, nullptr, layer);
    sprite->SetPaletteSlot(slot);
    sprite->doneEvent = MakeEvent(this, nullptr, doneEvent);
    stage->AddDrawable(sprite, 1);
    sprite->Hide(true);
    return sprite;
}

void TitleScreen::AddAnimations() {
    for (u32 i = 0; i < 4; ++i)
        panels[i] =
            AddAnimation(Animation(kPanels[i].name), i16(kPanels[i].doneEvent), kMainSlot, kPanels[i].doneEvent);
    for (u32 i = 0; i < 4; ++i) {
        sweeps[i] = AddAnimation(Animation(kSweepNames[i]), kSweepLayer, kShipSlot, 0);
        // Loaded a second time because MirrorAnimation changes the frames in place; sharing one
        // image would turn the plain sweep round as well. Sweep i has its mirrored partner at i +
        // 4, so sweeps[1] and sweeps[5] belong together.
        AnimatedImage* mirrored = Animation(kSweepNames[i]);
        MirrorAnimation(mirrored, kMirrorFlags);
        sweeps[i + 4] = AddAnimation(mirrored, kSweepLayer, kShipSlot, 0);
    }
    auto* exitImage = Animation("TS_Exit.amc");
    exitImage->SetPaletteSlot(kShipSlot);
    exitAnimation = new SequenceSprite(kExitTable, exitImage, true, nullptr, kExitLayer);
    exitAnimation->SetPaletteSlot(kShipSlot);
    // Sent at the end of each of the three sequences in kExitTable, not just once.
    // ExitSequenceEnded tells them apart: after 1 the ship goes behind the picture, after 2 the
    // menu is hidden, after 3 the logo dissolves.
    exitAnimation->doneEvent = MakeEvent(this, nullptr, kTitleExitDone);
    stage->AddDrawable(exitAnimation, 1);
    exitAnimation->Hide(true);

    auto* glows = Animation("TS_Glows.amc");
    glows->SetPaletteSlot(kGlowSlot);
    promptGlow = new GlowAnimSprite(glows, true, nullptr, kGlowLayer);
    promptGlow->SetPaletteSlot(kGlowSlot);
    promptGlow->glow.low = kGlowLow;
    promptGlow->glow.high = kGlowHigh;
    stage->AddDrawable(promptGlow, 1);
    promptGlow->Hide(true);
}

void TitleScreen::MirrorAnimation(AnimatedImage* image, u32 flags) {
    if (!image || !image->animation) return;
    const u32 count = image->GetFrameCount();
    for (u32 i = 0; i < count; ++i) {
        Image* frame = image->animation->GetImage(i32(i));
        if (!frame) continue;
        // Replaces the frame's flags rather than adding to them, so the transparent flag has to be
        // put in again here.
        frame->flags = u16(flags | kImageTransparent);
        Point offset{0, 0};
        image->GetFrameOffset(&offset, i32(i));
        // Flipping a frame turns only its own pixels, so its place must be reflected too. A frame
        // at x 100 and 60 wide covers 100 to 160; it moves to 640 - 160 = 480 and covers 480 to
        // 540. The vertical offset is kept.
        image->SetFrameOffset(i, i16(kScreenWidth - (offset.x + frame->width)), offset.y);
    }
}

DrawableSprite* TitleScreen::AddMenuCaption(u32 stringIndex, u32 font, const Rect& area, u8 colour) {
    const String text = AppString(stringIndex);
    auto* caption = new Caption(text.CStr(), AppFont(font), &area, 1, colour, 0);
    caption->SetPaletteSlot(kCaptionSlot);
    DrawableSprite* sprite = stage->AddSprite(caption, 1, kMenuLayer);
    sprite->Hide(true);
    return sprite;
}

ImageButton* TitleScreen::AddMenuButton(u32 item, const char* face, u32 stringIndex, u32 font, u32 slot) {
    const String text = AppString(stringIndex);
    auto* button = new ImageButton(item, this, 0, FourCC("ANMC"), face, text.CStr(), AppFont(font));
    button->SetPaletteSlot(slot);
    button->captionColour = kButtonCaptionColour;
    button->captionPaletteSlot = kCaptionSlot;
    // Needs soundList to exist already, which is why Enter creates it before BuildMenu.
    button->SetSounds(soundList, 0, 0, kClickSound);
    return button;
}

void TitleScreen::BuildMenu() {
    // The list comes first because the last step of this method reads its count.
    BuildPlayerList();
    listHeader = AddMenuCaption(kHeaderString, kHeaderFont, kHeaderArea, kHeaderColour);
    leftCornerCaption = AddMenuCaption(kCornerString, kCornerFont, kLeftCorner, kCornerColour);
    rightCornerCaption = AddMenuCaption(kCornerString, kCornerFont, kRightCorner, kCornerColour);
    for (u32 i = 0; i < std::size(kButtons); ++i) {
        const MenuButton& b = kButtons[i];
        ImageButton* button = AddMenuButton(b.item, b.face, b.caption, b.font, b.slot);
        if (b.raise > 0) {
            button->captionOffset.y = i16(button->captionOffset.y - b.raise);
        } else {
            // Makes room for two lines about the old middle. With a height of 20 the caption moves
            // up by 20 / 2 + 1 = 11 and becomes 40 high. The offset must be worked out before the
            // height is doubled.
            button->captionOffset.y = i16(button->captionOffset.y - (button->captionHeight / 2 + 1));
            button->captionHeight = i16(button->captionHeight * 2);
        }
        // These four are kept because later code flashes or disables them; the other two buttons
        // are reached only through their events.
        if (b.item == kTitlePlayItem) playButton = button;
        if (b.item == kTitleQuitItem) quitButton = button;
        if (b.item == kTitleNewPlayerItem) newPlayerButton = button;
        if (b.item == kTitleRemovePlayerItem) removePlayerButton = button;
        buttonSprites[i] = AddItem(button);
        if (buttonSprites[i]) buttonSprites[i]->Hide(true);
    }
    // With no players there is nobody to remove.
    if (removePlayerButton && playerList && playerList->GetCount() == 0) removePlayerButton->Disable();
}

// Shows or hides the menu without destroying anything. The logo is left out on purpose: it has to
// remain on screen after the menu has gone, so that it can dissolve on the way to the hub.
void TitleScreen::ShowMenuParts(bool shown) {
    for (DrawableSprite* part : {mainPicture, playerListSprite, listHeader, leftCornerCaption, rightCornerCaption}) {
        if (!part) continue;
        if (shown) {
            part->Show(true);
        } else {
            part->Hide(true);
        }
    }
    for (DrawableSprite* sprite : buttonSprites) {
        if (!sprite) continue;
        if (shown) {
            sprite->Show(true);
        } else {
            sprite->Hide(true);
        }
    }
}

// Called by FlairEnded when the introduction plays, and straight from Enter on later visits.
void TitleScreen::ShowMenu() {
    if (logo) logo->Show(true);
    ShowMenuParts(true);
}

void TitleScreen::HideMenu() { ShowMenuParts(false); }
