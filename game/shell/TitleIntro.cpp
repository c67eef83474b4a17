// The title's introduction, once a run: the ship flies in over the stars, the flair
// brings the menu, and ten seconds later the spoken prompts point at the menu.
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/SequenceTable.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"

namespace {

// Both slots must agree with the palettes that Enter loads: 4 holds TS_Ship.act and 5 holds
// TS_Flair.act.
constexpr u32 kShipSlot = 4;
constexpr u32 kFlairSlot = 5;
// Lower layers lie further back, so at 202 and 203 the ship and the flair pass in front of the
// main picture at 50 and the list at 100.
constexpr i16 kIntroLayer = 202;
constexpr i16 kFlairLayer = 203;
constexpr i16 kIntroDx = 20;
constexpr i16 kIntroDy = 50;
constexpr u16 kIntroSound = 3013;
constexpr double kIntroDelay = 1.0;
constexpr double kPromptDelay = 10.0;

// {id, first, last, delay, mode, next, exit} records, each closed by 0xFFFF.
constexpr u16 kFlairTable[] = {1, 0, 3, 0, 1,           2, 3,           kNoSequence, 2,
                               4, 5, 0, 1, kNoSequence, 5, kNoSequence, kNoSequence};

constexpr u8 kPromptColour = 248;
constexpr int kPromptTop = 3;
constexpr i32 kGlowStep = 2;
constexpr i32 kVoiceEndedParam = -2;

}  // namespace

// Static, so it outlasts each TitleScreen and the introduction is not repeated on a later visit.
// It is cleared only in FlairEnded; until then Enter builds and starts the introduction again.
u8 TitleScreen::firstEntry = 1;

// Builds both sprites hidden and ties their done events to this screen. Those events drive the
// chain: kTitleIntroDone starts the flair and kTitleFlairDone brings the menu. On later visits
// this is not called, the pointers stay null, and the steps below test for that.
void TitleScreen::AddIntroAnimations() {
    auto* intro = new AnimatedImage(FourCC("ANMC"), "TS_Intro.amc");
    intro->SetPaletteSlot(kShipSlot);
    introAnimation = new AnimSprite(intro, true, nullptr, kIntroLayer);
    introAnimation->MoveBy(kIntroDx, kIntroDy);
    introAnimation->SetPaletteSlot(kShipSlot);
    introAnimation->doneEvent = MakeEvent(this, nullptr, kTitleIntroDone);
    stage->AddDrawable(introAnimation, 1);
    introAnimation->Hide(true);

    auto* flair = new AnimatedImage(FourCC("ANMC"), "TS_Flair.amc");
    flair->SetPaletteSlot(kFlairSlot);
    flairAnimation = new SequenceSprite(kFlairTable, flair, true, nullptr, kFlairLayer);
    flairAnimation->SetPaletteSlot(kFlairSlot);
    flairAnimation->doneEvent = MakeEvent(this, nullptr, kTitleFlairDone);
    stage->AddDrawable(flairAnimation, 1);
    flairAnimation->Hide(true);
}

// Input stays off from here until the flair's last sequence ends in FlairEnded.
void TitleScreen::BeginIntroduction() {
    DisableInput();
    PostToSelf(this, kTitleStartIntro, kIntroDelay);
}

void TitleScreen::StartIntroAnimation() {
    if (soundList) soundList->PlaySound(kIntroSound, -1);
    if (!introAnimation) return;
    introAnimation->Show(true);
    PlayAllFrames(introAnimation, 0, kPlayOnce);
}

void TitleScreen::IntroAnimationEnded() {
    if (introAnimation) introAnimation->Hide(true);
    if (!flairAnimation) return;
    flairAnimation->Show(true);
    flairAnimation->RequestSequence(1);
}

// Runs twice for one flair. By kFlairTable, sequence 1 (frames 0 to 3) leads on to sequence 2
// (frames 4 and 5). The first end shows the menu while the flair goes on; the second hides the
// flair and gives back cursor and input.
void TitleScreen::FlairEnded() {
    App* app = TheApp();
    if (flairAnimation && flairAnimation->GetPlayingSequence() == 1) {
        ShowMenu();
        if (app) app->CrossFadeMusic();
        return;
    }
    if (flairAnimation) flairAnimation->Hide(true);
    SetAppCursor(NormalCursor);
    inputEnabled = 1;
    if (firstEntry) {
        firstEntry = 0;
        PostToSelf(this, kTitleFirstPrompt, kPromptDelay);
    }
    if (app) app->CrossFadeMusic();
}

void TitleScreen::StartPrompts() {
    // Ten seconds have passed since the menu opened, and StartPlay may have turned input off
    // meanwhile; then no prompt is spoken.
    if (!inputEnabled) return;
    promptStep = 1;
    PlayVoice("TSIntro1", kPromptColour, CaptionPosition(kPromptTop), kCaptionByOption);
}

// Moves to the next prompt when a voice ends. With players listed the steps go 1, 2, 3, 4; with an
// empty list 3 is left out, giving 1, 2, 4. After 4, or when no prompt was running, the step stays
// 0 and nothing more is said.
void TitleScreen::NextPrompt() {
    const u32 ended = promptStep;
    promptStep = 0;
    const bool hasPlayers = playerList && playerList->GetCount() > 0;
    if (ended == 1) {
        GlowPrompt(0, 2, "TSIntro2");
    } else if (ended == 2 && hasPlayers) {
        if (promptGlow) promptGlow->StopGlow();
        GlowPrompt(1, 3, "TSIntro3");
    } else if (ended == 2 || ended == 3) {
        if (promptGlow) promptGlow->StopGlow();
        promptStep = 4;
        PlayVoice("TSIntro4", kPromptColour, CaptionPosition(kPromptTop), kCaptionByOption);
    }
}

void TitleScreen::GlowPrompt(u32 frame, u32 step, const char* key) {
    const Rect* at = nullptr;
    if (promptGlow) {
        promptGlow->SetFrame(frame);
        promptGlow->StartGlow(kGlowStep);
        // Read after SetFrame, so that the caption is placed by the frame now glowing. Without
        // bounds it falls back to the top position.
        at = promptGlow->GetVisibleBounds();
    }
    promptStep = step;
    if (at) {
        PlayVoice(key, kPromptColour, CaptionPosition(at), kCaptionByOption);
    } else {
        PlayVoice(key, kPromptColour, CaptionPosition(kPromptTop), kCaptionByOption);
    }
}

void TitleScreen::StopIntroVoice() {
    if (promptGlow) promptGlow->StopGlow();
    // At step 0 no prompt is being spoken, so a voice started for another purpose is not cut off.
    if (promptStep == 0) return;
    // Cleared before StopVoice, so that a voice-ended event caused by the stop finds step 0 and
    // NextPrompt starts nothing.
    promptStep = 0;
    StopVoice();
}

bool TitleScreen::HandleIntroEvent(const Event& event) {
    switch (event.type) {
        case kTitleStartIntro:
            StartIntroAnimation();
            return true;
        case kTitleIntroDone:
            IntroAnimationEnded();
            return true;
        case kTitleFlairDone:
            FlairEnded();
            return true;
        case kTitleFirstPrompt:
            StartPrompts();
            return true;
        case kScreenVoiceEnded:
            // Other voice endings are passed on as not handled, so that HandleEvent can still
            // offer them to the dialogs.
            if (event.ParamI32() != kVoiceEndedParam) return false;
            NextPrompt();
            return true;
        default:
            return false;
    }
}
