// The hub's picture: music, palettes, scenery, the buttons and their tips, the
// power-up, beam and scan, the ships, Telvo and the exit door; then the save, the
// fade-in, the timers and the first line or sound.
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TipButton.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/SceneSupport.h"

namespace {

// The slots listed here, slot 5 for the ships and slots 7 to 12 from kHubActivities together make
// up 1 to 14, the range that Leave releases. A palette loaded outside that range would be missed
// by its loop.
struct HubPalette {
    u32 slot;
    const char* name;
};
// Slot 5 comes from the ships' colours, which the fade-in also uses.
constexpr HubPalette kPalettes[] = {{1, "AS_Background.act"}, {2, "AS_Buttons.act"}, {3, "AS_Background_Old.act"},
                                    {4, "AS_Telvo.act"},      {6, "AS_PowerUp.act"}, {13, "AS_Scan.act"},
                                    {14, "AS_Beam_Loop.act"}};
// These numbers have to match the rows of kPalettes, because a picture or sprite is tied to its
// palette by slot number.
constexpr u32 kBackgroundSlot = 1;
constexpr u32 kTelvoSlot = 4;
constexpr u32 kShipsSlot = 5;
constexpr u32 kPowerUpSlot = 6;
constexpr u32 kScanSlot = 13;
constexpr u32 kBeamSlot = 14;
const char* const kShipsPalette = "AS_Ships.act";

constexpr u16 kMusicId = 24103;
const char* const kMusicStart = "#1";
constexpr u32 kRecentSounds = 4;
constexpr u16 kPowerUpSound = 3004;
constexpr u16 kExitClickSound = 3005;

constexpr i16 kCloudsLayer = 1;
constexpr u16 kCityLayer = 2;
constexpr i16 kShipsLine1Layer = 3;
constexpr i16 kShipsLine2Layer = 4;
constexpr i16 kCloseShipLayer = 5;
constexpr u16 kForegroundLayer = 6;
constexpr i16 kBeamLayer = 1400;
// The power-up shares layer 1500 with the first button, but the two are not seen together: the
// buttons stay hidden through the intro, and EndPowerUp hides the power-up before it shows them.
constexpr i16 kPowerUpLayer = 1500;
constexpr i16 kFirstButtonLayer = 1500;
constexpr i16 kScanLayer = 1510;
constexpr u16 kButtonTipLayer = 2000;
constexpr u16 kExitLayer = 31997;

constexpr u32 kTipFont = 39;
constexpr u32 kExitTipString = 152;
constexpr u32 kExitItem = 1700;
constexpr i16 kExitFaceDx = 17;
constexpr i16 kExitFaceDy = 2;
constexpr u8 kScanLevel = 16;
constexpr i16 kTipAboveBottom = 5;

constexpr double kIntroFadeSeconds = 0.0;
constexpr double kReturnFadeSeconds = 0.5;
constexpr double kFirstBlink = 1.0;
constexpr double kFirstIdle = 5.0;

DrawableImage* Picture(const char* name, u32 slot) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name);
    picture->SetPaletteSlot(slot);
    return picture;
}

// On an intro load the sprite is hidden and left unstarted, since EndPowerUp later shows it and
// starts it.
void HideOrPlay(AnimSprite* sprite, bool hide, i32 mode) {
    if (hide) {
        sprite->Hide(true);
    } else {
        PlayAllFrames(sprite, 0, mode);
    }
}

}  // namespace

void ActivitySelectScreen::Load() {
    App* app = TheApp();
    // Reads the same two player keys as Enter. A missing player file counts as a player without
    // keys, so it also gives the intro.
    const bool intro = !HasPlayerKey(kHubBeenThereKey) || HasPlayerKey(kHubFirstTimeKey);
    // The list has to exist before AddExitButton, which hands it to the button, and before the
    // power-up sound at the end.
    soundList = new SoundPlayList(soundManager, "AS_Sounds.txt", kRecentSounds);
    app->PlayMusic(kMusicId, FourCC("SOUN"), "AS_Music.afc", RandomBelow(2) == 0 ? kMusicStart : nullptr);
    // Read once into a local because two steps use the data: SetPalette takes 256 entries of it
    // for the ships' slot, and FadeIn takes the same colours later.
    const std::vector<PaletteEntry> shipColours = PaletteManager::ReadColours(kShipsPalette, nullptr);
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (const HubPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
        for (const HubActivity& a : kHubActivities) palettes->LoadPalette(a.paletteSlot, a.paletteName);
        palettes->SetPalette(kShipsSlot, 0, 256, shipColours.data());
    }
    LoadScenery();
    AddButtons(intro);
    AddEffects(intro);
    AddShips();
    AddTelvo();
    AddExitButton();
    // The event is handed straight to the application instead of being posted, so its handler has
    // returned before the fades begin.
    Event save = MakeEvent(app, nullptr, kScreenSaveTimer);
    app->HandleEvent(&save);
    app->CrossFadeMusic();
    stage->ResumeUpdates();
    DrawStageAtOnce(stage);
    FadeIn(shipColours.data(), intro ? kIntroFadeSeconds : kReturnFadeSeconds);
    StartTimers();
    SetAppCursor(NormalCursor);
    // The intro starts with a sound and no line. The tour waits for the power-up's done event,
    // which leads to EndPowerUp.
    if (intro) {
        if (soundList) soundList->PlaySound(kPowerUpSound, kCueVolume);
    } else {
        // Telvo must already have been added here, since SayLine returns without doing anything
        // when he is null.
        PlayReturnLine();
    }
}

void ActivitySelectScreen::LoadScenery() {
    stage->SetBackground(Picture("AS_Sky.bmc", kBackgroundSlot), 1, 1);
    AddClouds();
    stage->AddSprite(Picture("AS_City.bmc", kBackgroundSlot), 1, kCityLayer);
    stage->AddSprite(Picture("AS_Background.bmc", kBackgroundSlot), 1, kForegroundLayer);
}

void ActivitySelectScreen::AddClouds() {
    cloudsImage = Picture("AS_Clouds.bmc", kBackgroundSlot);
    const Rect at = *cloudsImage->GetBounds();
    const i16 w = i16(at.right - at.left);
    // Both sprites draw one image, which the hub keeps and deletes in Leave. B starts one image
    // width to the right of A, so the strip has no gap as it moves.
    cloudsA = stage->AddSprite(cloudsImage, 0, kCloudsLayer);
    // A alone reports the end of its glide. Both sprites travel the same distance in the same
    // number of steps, so one event is enough for DriftClouds to restart the pair.
    cloudsA->doneEvent = MakeEvent(this, nullptr, kHubCloudsDone);
    cloudsB = stage->AddSprite(cloudsImage, 0, kCloudsLayer);
    cloudsB->MoveBy(w, 0);
    // Drifting redraws the whole strip every frame, which a slow machine cannot afford.
    if (!IsFastRenderMachine()) return;
    // With an image 640 wide at left 0, A goes from 0 to -640 and B from 640 to 0, both in 640
    // steps of one pixel.
    cloudsA->StartGlide(Point{i16(-w), at.top}, u32(w), 0);
    cloudsB->StartGlide(Point{0, at.top}, u32(w), 0);
}

// The stage gets the sprite, and the returned pointer is for use while the hub is entered: Leave
// clears the kept ones without deleting them.
AnimSprite* ActivitySelectScreen::AddAnimation(const char* name, u32 slot, i16 layer, bool remap) {
    auto* image = new AnimatedImage(FourCC("ANMC"), name);
    image->SetPaletteSlot(slot);
    if (remap) image->SetFrameBlitterNumber(kBlitterRleRemap);
    auto* sprite = new AnimSprite(image, true, nullptr, layer);
    sprite->SetPaletteSlot(slot);
    stage->AddDrawable(sprite, 1);
    return sprite;
}

void ActivitySelectScreen::AddButtons(bool intro) {
    for (u32 i = 0; i < kActivityCount; ++i) {
        const HubActivity& a = kHubActivities[i];
        buttons[i] = AddAnimation(a.buttonName, a.paletteSlot, i16(kFirstButtonLayer + i), false);
    }
    Font* font = gApplication ? gApplication->GetFont(kTipFont) : nullptr;
    for (u32 i = 0; i < kActivityCount; ++i) {
        AnimSprite* b = buttons[i];
        // The event type carries the index: button 3 sends 1503, and HandleEvent subtracts 1500 to
        // call FloatButton(3).
        b->doneEvent = MakeEvent(this, nullptr, kHubButtonFloatDone + i);
        // ButtonAt skips hidden buttons, so they cannot be hovered or clicked until EndPowerUp
        // shows them.
        if (intro) b->Hide(true);
        const Rect r = *b->GetBounds();
        // Centred across the button and 5 above its bottom edge: left 60, right 160 and bottom 240
        // give the anchor (110, 235).
        const Point anchor{i16(r.left + (r.right - r.left) / 2), i16(r.bottom - kTipAboveBottom)};
        const String text = AppString(kHubActivities[i].tipString);
        // The middle piece comes after both caps here, while the TipButton constructor takes it
        // between them.
        tips[i] = new RolloverTip(anchor, kTipBelow, text.CStr(), RolloverLeftCap, RolloverRightCap, RolloverMiddle,
                                  font, kButtonTipLayer, 0);
        tips[i]->SetPaletteSlot(kTextPaletteSlot);
        stage->AddDrawable(tips[i], 1);
    }
}

void ActivitySelectScreen::AddEffects(bool intro) {
    if (intro) {
        powerUp = AddAnimation("AS_PowerUp.amc", kPowerUpSlot, kPowerUpLayer, false);
        powerUp->doneEvent = MakeEvent(this, nullptr, kHubPowerUpDone);
        PlayAllFrames(powerUp, 0, kPlayOnce);
    }
    beam = AddAnimation("AS_Beam_Loop.amc", kBeamSlot, kBeamLayer, false);
    HideOrPlay(beam, intro, kPlayLoop);
    scanBlitter = new BlitterRleBlended;
    scanBlitter->level = kScanLevel;
    // Built by hand instead of through AddAnimation because it needs its own blitter object with a
    // set level. The hub keeps that object and deletes it in Leave.
    auto* scanImage = new AnimatedImage(FourCC("ANMC"), "AS_Scan.amc");
    scanImage->SetPaletteSlot(kScanSlot);
    scanImage->SetFrameBlitter(scanBlitter);
    scan = new AnimSprite(scanImage, true, nullptr, kScanLayer);
    scan->SetPaletteSlot(kScanSlot);
    scan->doneEvent = MakeEvent(this, nullptr, kHubScanDone);
    // Played once, not looped, so that its done event can put a pause before the next run.
    HideOrPlay(scan, intro, kPlayOnce);
    stage->AddDrawable(scan, 1);
}

void ActivitySelectScreen::AddShips() {
    PlayAllFrames(AddAnimation("AS_Ships_Line1.amc", kShipsSlot, kShipsLine1Layer, true), 0, kPlayLoop);
    PlayAllFrames(AddAnimation("AS_Ships_Line2.amc", kShipsSlot, kShipsLine2Layer, true), 0, kPlayLoop);
    // The two close ships are placed but not started; PassShip plays them in turn. Mirroring B
    // lets one animation serve both directions.
    closeShipA = AddAnimation("AS_Ship_Close.amc", kShipsSlot, kCloseShipLayer, true);
    closeShipB = AddAnimation("AS_Ship_Close.amc", kShipsSlot, kCloseShipLayer, true);
    closeShipB->Mirror();
}

void ActivitySelectScreen::AddExitButton() {
    exitFace = new AnimatedImage(FourCC("ANMC"), "AS_Exit.amc");
    exitFace->MoveBy(kExitFaceDx, kExitFaceDy);
    Font* font = gApplication ? gApplication->GetFont(kTipFont) : nullptr;
    const String text = AppString(kExitTipString);
    auto* button = new TipButton(kExitItem, this, 0, exitFace, text.CStr(), font, kTipLeft, RolloverLeftCap,
                                 RolloverMiddle, RolloverRightCap);
    // A click on the door comes back to the hub as this event, which HandleEvent passes to Exit.
    button->command.type = kHubExit;
    button->SetPaletteSlot(kButtonPaletteSlot);
    button->SetSounds(soundList, 0, 0, kExitClickSound);
    if (ownDispatcher) ownDispatcher->AddHandler(button);
    exitButton = stage->AddSpriteFor(button, 1, kExitLayer);
}

// One post of each event is enough, because Blink, Idle and PassShip each post their own
// successor. Calling this twice in one visit would run two chains of each.
void ActivitySelectScreen::StartTimers() {
    PostToSelf(this, kHubBlink, kFirstBlink);
    PostToSelf(this, kHubIdle, kFirstIdle);
    // RandomBelow(3) gives 0 to 2, so the first ship passes after 3, 4 or 5; PassShip uses longer
    // delays from then on.
    PostToSelf(this, kHubShipPass, 3.0 + RandomBelow(3));
}
