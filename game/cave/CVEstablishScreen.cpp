/*
 * Shows the cave picture with a water and a bird animation over it, then pops itself. Entering
 * loads everything and picks one of two timelines: a fast machine pans the picture by a pan event
 * that posts itself again, and starts each animation as the picture's right edge passes a limit; a
 * slow one keeps the picture still and posts three timed events. An animation's start and end
 * share one event type, which toggles it. The flag mayEnd holds back the exit at the end of the
 * pan.
 */
#include "game/cave/CVEstablishScreen.h"

#include <vector>

#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/framework/App.h"

namespace {

constexpr u32 kPictureSlot = 1;
constexpr u32 kWaterSlot = 2;
constexpr u32 kBirdSlot = 3;
constexpr u16 kMusicId = 24112;
constexpr u32 kRecentSounds = 4;
constexpr u16 kWaterSound = 3050;
constexpr u16 kBirdSound = 3051;
constexpr u16 kFrameRate = 24;
constexpr u32 kAnimationBlitter = 10000;
constexpr double kStepSeconds = 1.0 / 24.0;
constexpr double kSlowBird = 1.0;
constexpr double kSlowWater = 3.5;
constexpr double kSlowEnd = 5.0;
constexpr double kFadeSeconds = 0.5;
constexpr i16 kSlowRightEdge = 752;
constexpr i16 kWaterEdge = 800;
constexpr i16 kBirdEdge = 940;
constexpr i16 kScreenWidth = 640;
constexpr i16 kPanStep = 2;
constexpr u32 kLastFrame = 1000;
constexpr Rect kWholeScreen{0, 0, 640, 480};

}  // namespace

// The destructor may run after a normal leave; the entered check in Leave makes the second call do
// nothing.
CVEstablishScreen::~CVEstablishScreen() { CVEstablishScreen::Leave(); }

u16 CVEstablishScreen::GetScreenId() { return kScreenCave; }

void CVEstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "CV_Swamp.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "CV_Sounds.txt", kRecentSounds);
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->LoadPalette(kWaterSlot, "CV_Est_Water.act");
    SetCaveColours(kPictureSlot, "CV_Establish.act");
    SetCaveColours(kBirdSlot, "CV_Zaffo.act");
    stage->SetFrameRate(kFrameRate);
    stage->ResumeUpdates();
    // Must be set before AddAnimation is called, which reads it to decide on the shift.
    fast = IsFastRenderMachine() ? 1 : 0;
    auto* image = new DrawableImage(FourCC("BMPX"), "CV_Establish.bmc");
    image->SetPaletteSlot(kPictureSlot);
    const Rect r = *image->GetBounds();
    // Puts the right edge at 752 when the picture does not pan: one 1000 wide, starting at 0,
    // moves by -248. The animations get the same shift, so they stay in place over it.
    const i16 shift = i16(kSlowRightEdge - (r.right - r.left));
    if (!fast) image->MoveBy(shift, 0);
    picture = stage->AddSprite(image, 1, 1);
    water = AddAnimation("CV_Est_Water.amc", kWaterSlot, 2, kCaveSceneWater, shift);
    bird = AddAnimation("CV_Zaffo.amc", kBirdSlot, 3, kCaveSceneBird, shift);
    app->CrossFadeMusic();
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("CV_Palette.pal", nullptr);
    FadeIn(colours.data(), kFadeSeconds);
    mayEnd = 1;
    if (fast) {
        PostCaveEvent(this, kCaveScenePan, kStepSeconds);
    } else {
        PostCaveEvent(this, kCaveSceneBird, kSlowBird);
        PostCaveEvent(this, kCaveSceneWater, kSlowWater);
        // Without panning, this one step at five seconds moves nothing and leaves the screen.
        PostCaveEvent(this, kCaveScenePan, kSlowEnd);
    }
}

AnimSprite* CVEstablishScreen::AddAnimation(const char* name, u32 slot, i16 layer, u32 endEvent, i16 shift) {
    AnimatedImage* image = LoadCaveAnimation(name, slot);
    image->SetFrameBlitterNumber(kAnimationBlitter);
    auto* s = new AnimSprite(image, true, nullptr, layer);
    // The done event has the type that also starts the animation on a slow machine. When it
    // arrives the sprite is shown, so Toggle hides it.
    s->doneEvent = MakeEvent(this, s, endEvent);
    if (!fast) s->MoveBy(shift, 0);
    s->Hide(true);
    stage->AddDrawable(s, 1);
    return s;
}

// With no picture the answer is the screen width, which PanStep takes as the end of the pan.
i16 CVEstablishScreen::RightEdge() { return picture ? picture->GetBounds()->right : kScreenWidth; }

void CVEstablishScreen::Start(AnimSprite* sprite, u16 sound) {
    SetShown(sprite, true);
    sprite->Play(0, kLastFrame, 1, kPlayOnce);
    if (soundList) soundList->PlaySound(sound, -1);
}

void CVEstablishScreen::Toggle(AnimSprite* sprite, u16 sound) {
    if (sprite->IsShown()) {
        SetShown(sprite, false);
    } else {
        Start(sprite, sound);
    }
}

bool CVEstablishScreen::HandleEvent(Event* event) {
    // The base class goes first; an event it handles never reaches the cases below.
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kCaveScenePan:
            PanStep();
            return true;
        case kCaveSceneWater:
            Toggle(water, kWaterSound);
            return true;
        case kCaveSceneBird:
            Toggle(bird, kBirdSound);
            return true;
        case kScreenVoiceEnded:
            if (i32(event->param) == -2) {
                mayEnd = 1;
                // On a fast machine still panning, only the flag is set, and PanStep leaves once
                // the right edge reaches 640.
                if (RightEdge() <= kScreenWidth || !fast) TheApp()->PopScreen(0);
            }
            return true;
        default:
            return false;
    }
}

// Each step moves 2 pixels, about 48 a second, so the stretch from 940 to 640 takes 150 steps or
// some six seconds. The bird's limit is passed first, then the water's at 800.
void CVEstablishScreen::PanStep() {
    const i16 right = RightEdge();
    // An animation starts only while idle at frame 0, and at most one starts per step.
    if (right < kWaterEdge && !water->IsPlaying() && water->GetFrame() == 0) {
        Start(water, kWaterSound);
    } else if (right < kBirdEdge && !bird->IsPlaying() && bird->GetFrame() == 0) {
        Start(bird, kBirdSound);
    }
    if (fast && right > kScreenWidth) {
        // Picture and animations move by the same amount, or the animations would drift off their
        // place in the scene.
        picture->MoveTo(i16(picture->GetBounds()->left - kPanStep), 0);
        water->MoveBy(-kPanStep, 0);
        bird->MoveBy(-kPanStep, 0);
        PostCaveEvent(this, kCaveScenePan, kStepSeconds);
    } else if (mayEnd) {
        TheApp()->PopScreen(0);
    }
}

void CVEstablishScreen::Leave() {
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    // The pointers are only forgotten, not deleted; the sprites were handed to the stage.
    picture = nullptr;
    water = bird = nullptr;
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        palettes->ReleasePalette(kPictureSlot);
        palettes->ReleasePalette(kBirdSlot);
    }
}
