/*
 * Plays a two-part scene by events the screen posts to itself. Enter builds both parts, the second
 * hidden, then starts the first voice line and the chain of scroll steps. The switch to the start
 * line waits for both the scroll and that line, and whichever ends last brings it about:
 * ScrollStep through a delayed event, LineEnded directly. lineState tells LineEnded which line has
 * ended, and the end of the second one posts the event that pops the screen.
 */
#include "game/race/RAEstablishScreen.h"

#include <vector>

#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kLandscapeSlot = 1;
constexpr u32 kStartLineSlot = 2;
constexpr u32 kWaterfallSlot = 3;
constexpr u32 kBirdSlot = 4;
constexpr u32 kBORiderSlot = 5;
constexpr u32 kNyRiderSlot = 6;
// Indexed by slot minus kLandscapeSlot, so the order must follow the slot numbers above.
constexpr const char* kPalettes[] = {"RA_Establish.act", "RA_Start_Line.act", "RA_Waterfall.act",
                                     "RA_Est_Bird.act",  "RA_bo_intro.act",   "RA_ny_intro.act"};

constexpr u16 kMusicId = 24105;
constexpr u32 kRecentSounds = 4;
constexpr u16 kScrollFrameRate = 24;
constexpr u16 kStartLineFrameRate = 12;
constexpr i16 kScreenBottom = 480;
// On a fast machine the landscape starts this much higher than its picture says and
// climbs until its bottom meets the screen's; the bird takes off on the way.
constexpr i16 kFastRise = -64;
constexpr i16 kScrollBy = 2;
constexpr i16 kBirdFliesBelow = 624;
constexpr double kScrollStep = 1.0 / 24.0;
constexpr double kSlowFirstStep = 1.0;
constexpr double kSwitchAfterScroll = 2.0;
constexpr double kEndAfterLine = 2.0;
constexpr double kFadeSeconds = 0.5;
constexpr u8 kLineColour = 243;
constexpr int kLineCaption = 3;
constexpr Rect kWholeScreen{0, 0, 640, 480};

}  // namespace

RAEstablishScreen::~RAEstablishScreen() { RAEstablishScreen::Leave(); }

u16 RAEstablishScreen::GetScreenId() { return kScreenRace; }

void RAEstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "RA_IntroMusic.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "RA_Sounds.txt", kRecentSounds);
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = kLandscapeSlot; slot <= kNyRiderSlot; ++slot)
            palettes->LoadPalette(slot, kPalettes[slot - kLandscapeSlot]);
    }
    stage->SetFrameRate(kScrollFrameRate);
    stage->ResumeUpdates();
    const bool fast = IsFastRenderMachine();
    AddDrawables(fast);
    app->CrossFadeMusic();
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    FadeInScene();
    firstLineDone = 0;
    lineState = kSceneFirstLine;
    PlayVoice("RAIntro1", kLineColour, CaptionPosition(kLineCaption), kCaptionByOption);
    // With the landscape already in place, as on a slow machine, the step a second later moves
    // nothing but still sends the bird off.
    PostToSelf(this, kSceneScrollStep, fast ? kScrollStep : kSlowFirstStep);
}

void RAEstablishScreen::AddDrawables(bool fast) {
    landscape = AddPicture(FourCC("BMPX"), "RA_Establish.bmc", kLandscapeSlot, 1);
    // Copied before the move, as the height decides where a slow machine puts the picture. One 700
    // high with its top at 0 moves by 480 - 700 = -220 and ends flush with the screen; on a fast
    // machine it moves by -64 and its bottom starts at 636.
    const Rect box = *landscape->GetBounds();
    const i16 dy = fast ? kFastRise : i16(kScreenBottom - (box.bottom - box.top));
    landscape->MoveBy(0, dy);
    startLine = AddPicture(FourCC("BMPC"), "RA_Start_Line.bmc", kStartLineSlot, 1);
    startLine->Hide(true);
    bird = AddAnimation("RA_Est_Bird.amc", kBirdSlot, 3);
    bird->SetFrame(0);
    // The bird's own position suits a landscape already raised by 64, so only the rest of the
    // shift is added: -220 + 64 = -156 for that picture.
    if (!fast) bird->MoveBy(0, i16(dy - kFastRise));
    falls = AddAnimation("RA_Est_WaterFalls.amc", kLandscapeSlot, 2);
    falls->MoveBy(0, dy);
    PlayAllFrames(falls, 1, kPlayLoop);
    startFalls = AddAnimation("RA_Waterfall.amc", kWaterfallSlot, 2);
    boRider = AddAnimation("RA_bo_intro.amc", kBORiderSlot, 3);
    nyRider = AddAnimation("RA_ny_intro.amc", kNyRiderSlot, 3);
    for (AnimSprite* later : {startFalls, boRider, nyRider}) later->Hide(true);
}

DrawableSprite* RAEstablishScreen::AddPicture(u32 type, const char* name, u32 slot, i16 layer) {
    auto* picture = new DrawableImage(type, name);
    picture->SetPaletteSlot(slot);
    return stage->AddSprite(picture, 1, layer);
}

AnimSprite* RAEstablishScreen::AddAnimation(const char* name, u32 slot, i16 layer) {
    auto* sprite = new AnimSprite(FourCC("ANMC"), name, nullptr, layer);
    sprite->SetPaletteSlot(slot);
    stage->AddDrawable(sprite, 1);
    return sprite;
}

void RAEstablishScreen::FadeInScene() {
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("RA_Palette.pal", nullptr);
    if (!colours.empty()) FadeIn(colours.data(), kFadeSeconds);
}

void RAEstablishScreen::Leave() {
    // The destructor calls this too, so a screen that is not entered must release nothing.
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = kLandscapeSlot; slot <= kNyRiderSlot; ++slot) palettes->ReleasePalette(slot);
    }
}

bool RAEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kSceneScrollStep:
            ScrollStep();
            return true;
        case kSceneSwitch:
            SwitchToStartLine();
            return true;
        case kSceneOver:
            TheApp()->PopScreen(0);
            return true;
        case kScreenVoiceEnded:
            LineEnded(event);
            return true;
        default:
            return false;
    }
}

i16 RAEstablishScreen::LandscapeBottom() { return landscape->GetBounds()->bottom; }

void RAEstablishScreen::ScrollStep() {
    const i16 bottom = LandscapeBottom();
    // A still bird on frame 0 has not flown yet, so the steps during its flight do not launch it
    // again. From a bottom of 636, the seventh step reads 624 and launches it.
    if (bottom <= kBirdFliesBelow && !bird->IsPlaying() && bird->GetFrame() == 0) PlayAllFrames(bird, 1, kPlayOnce);
    // The bottom was read before the move, so one more step comes after the landscape arrives, and
    // that one decides about the switch.
    if (bottom > kScreenBottom) {
        landscape->MoveBy(0, -kScrollBy);
        bird->MoveBy(0, -kScrollBy);
        falls->MoveBy(0, -kScrollBy);
        PostToSelf(this, kSceneScrollStep, kScrollStep);
    } else if (firstLineDone) {
        // Reached only when the line ended during the scroll; otherwise the chain stops here and
        // LineEnded switches.
        PostToSelf(this, kSceneSwitch, kSwitchAfterScroll);
    }
}

void RAEstablishScreen::SwitchToStartLine() {
    // Both routes can fire when the line ends just before the last scroll step. The hidden
    // landscape marks the switch as done, so the second line does not start twice.
    if (!landscape->IsShown()) return;
    landscape->Hide(true);
    falls->Hide(true);
    bird->Hide(true);
    startLine->Show(true);
    stage->SetFrameRate(kStartLineFrameRate);
    for (AnimSprite* s : {startFalls, boRider, nyRider}) {
        s->Show(true);
        PlayAllFrames(s, 0, kPlayLoop);
    }
    lineState = kSceneStartLine;
    PlayVoice("RAIntro2", kLineColour, CaptionPosition(kLineCaption), kCaptionByOption);
}

void RAEstablishScreen::LineEnded(Event* event) {
    if (event->ParamI32() != -2) return;
    const u32 ended = lineState;
    // Cleared before the switch, which sets the state for the second line; clearing afterwards
    // would lose it, and the end of that line would not pop the screen.
    lineState = kSceneNoLine;
    if (ended == kSceneFirstLine) {
        firstLineDone = 1;
        if (LandscapeBottom() <= kScreenBottom) SwitchToStartLine();
    } else if (ended == kSceneStartLine) {
        PostToSelf(this, kSceneOver, kEndAfterLine);
    }
}
