/*
 * Plays an opening scene in which a picture pans, a battle animation runs and a voice line is
 * spoken. Enter builds the sprites and starts the line and the timers; from then on HandleEvent
 * drives everything. Each pan step posts the next, the last one posts the battle, and the battle
 * sprite's done event reports its end. The line runs alongside, and the scene is popped once both
 * line and battle have finished, in either order.
 */
#include "game/rhythm/TREstablishScreen.h"

#include <vector>

#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr ScenePalette kPalettes[] = {{1, "TR_Establish.act"}, {2, "TR_Battle_Est.act"}};
constexpr u16 kMusicId = 10;
constexpr u32 kRecentSounds = 4;
constexpr u16 kFrameRate = 24;
constexpr i16 kFastShift = -256;
constexpr i16 kScreenWidth = 640;
constexpr i16 kPanStep = 2;
constexpr double kPanStepSeconds = 1.0 / 24.0;
constexpr double kSlowBattleWait = 7.0;
constexpr double kBattleAfterPan = 2.0;
constexpr double kFirstSound = 1.0;
constexpr double kSwayAfterLine = 2.0;
constexpr double kFadeSeconds = 0.5;
constexpr i32 kFirstSoundParam = 3;
constexpr i32 kSwayParam = 2;
constexpr u16 kTreeSoundBase = 3059;
constexpr u16 kBattleSound = 3073;
constexpr u32 kAllFrames = 1000;
constexpr u8 kLineColour = 243;
constexpr i32 kStandardCaptionArea = 3;

// Posts an event that carries a parameter back to the handler after a delay in seconds. Returns 0
// when there is no app or timer queue.
u16 PostWithParam(EventHandler* handler, u32 type, double delay, i32 param) {
    App* app = TheApp();
    if (!app || !app->timerQueue) return 0;
    const Event event = MakeEvent(handler, handler, type, param);
    return app->timerQueue->PostEvent(delay, 1, &event, handler);
}

}  // namespace

TREstablishScreen::TREstablishScreen(bool fewRounds) : fewRoundsPlayed(fewRounds) {}

// Covers a screen destroyed while still entered; otherwise Leave returns at once.
TREstablishScreen::~TREstablishScreen() { TREstablishScreen::Leave(); }

u16 TREstablishScreen::GetScreenId() { return kScreenRhythm; }

void TREstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "YV_Music.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "TR_Sounds.txt", kRecentSounds);
    LoadScenePalettes(kPalettes);
    stage->SetFrameRate(kFrameRate);
    stage->ResumeUpdates();
    const bool fast = IsFastRenderMachine();
    AddSprites(fast);
    // Cleared before the voice and the timers start, so that no end from this run is lost.
    lineFinished = battleFinished = 0;
    app->CrossFadeMusic();
    DrawStageAtOnce(stage);
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("TR_Palette.pal", nullptr);
    FadeIn(colours.data(), kFadeSeconds);
    PlayVoice("TRIntro1", kLineColour, kStandardCaptionArea, kCaptionByOption);
    PostWithParam(this, kTREstablishTree, kFirstSound, kFirstSoundParam);
    // On a slow machine this first step comes after 7 seconds and, with the picture already at its
    // end position, goes straight on to posting the battle.
    PostToSelf(this, kTREstablishPanStep, fast ? kPanStepSeconds : kSlowBattleWait);
}

void TREstablishScreen::AddSprites(bool fast) {
    auto* image = new DrawableImage(FourCC("BMPX"), "TR_Establish.bmc");
    image->SetPaletteSlot(1);
    picture = stage->AddSprite(image, 1, 1);
    const Rect placed = *picture->GetBounds();
    // A slow machine shows the picture where the pan would have ended.
    const i16 dx = fast ? kFastShift : i16(kScreenWidth - (placed.right - placed.left));
    picture->MoveBy(dx, 0);
    tree = new AnimSprite(FourCC("ANMC"), "TR_Tree.amc", nullptr, 2);
    tree->SetPaletteSlot(1);
    // The tree is a separate sprite and has to shift with the picture to keep its place in it.
    tree->MoveBy(dx, 0);
    stage->AddDrawable(tree, 1);
    auto* battleImage = new AnimatedImage(FourCC("ANMC"), "TR_Battle_establish.amc");
    battleImage->SetPaletteSlot(2);
    battleImage->SetFrameBlitterNumber(kBlitterRleRemap);
    battle = new AnimSprite(battleImage, true, nullptr, 3);
    // Hidden until StartBattle, while the picture pans.
    battle->Hide(true);
    // The end of the animation comes back to HandleEvent through this event.
    battle->doneEvent.type = kTREstablishBattleDone;
    battle->doneEvent.target = this;
    stage->AddDrawable(battle, 1);
}

bool TREstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kTREstablishPanStep:
            PanStep();
            return true;
        case kTREstablishBattle:
            StartBattle();
            return true;
        case kTREstablishBattleDone:
            Finished(battleFinished);
            return true;
        case kTREstablishTree:
            SwayTree(event->ParamI32());
            return true;
        case kScreenVoiceEnded:
            // Only an end reported with -2 counts as the line being over; other voice ends are
            // consumed without effect. The sway is posted first because Finished may pop the
            // screen.
            if (event->ParamI32() == -2) {
                PostWithParam(this, kTREstablishTree, kSwayAfterLine, kSwayParam);
                Finished(lineFinished);
            }
            return true;
        default:
            return false;
    }
}

// Moves 2 pixels every 1/24 second, 48 a second, until the right edge reaches the screen's. With
// that edge at 644, two steps move the picture and the third posts the battle for 2 seconds later.
void TREstablishScreen::PanStep() {
    if (!picture) return;
    const Rect at = *picture->GetBounds();
    if (at.right > kScreenWidth) {
        picture->MoveTo(i16(at.left - kPanStep), at.top);
        tree->MoveBy(-kPanStep, 0);
        PostToSelf(this, kTREstablishPanStep, kPanStepSeconds);
    } else {
        PostToSelf(this, kTREstablishBattle, kBattleAfterPan);
    }
}

void TREstablishScreen::StartBattle() {
    if (soundList) soundList->PlaySound(kBattleSound, -1);
    battle->Show(true);
    battle->Play(0, kAllFrames, 1, kPlayOnce);
}

// The parameter picks the sound and whether the tree moves: the first call, with 3, only plays
// sound 3062, while the one after the line, with 2, plays 3061 and the animation.
void TREstablishScreen::SwayTree(i32 param) {
    if (param == kSwayParam) tree->Play(0, kAllFrames, 1, kPlayOnce);
    if (soundList) soundList->PlaySound(u16(kTreeSoundBase + param), -1);
}

// Takes the flag of the part that has ended. Whichever part ends second finds both flags set and
// pops the screen.
void TREstablishScreen::Finished(u8& which) {
    // A line skipped and then reported again must not pop the scene twice.
    if (which) return;
    which = 1;
    if (lineFinished && battleFinished) TheApp()->PopScreen(0);
}

void TREstablishScreen::Leave() {
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    // PanStep checks this pointer, so a pan event handled after leaving does nothing and posts no
    // further step.
    picture = nullptr;
    tree = nullptr;
    battle = nullptr;
    ReleaseScenePalettes(kPalettes);
}
