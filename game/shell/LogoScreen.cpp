/*
 * Plays the logo over a background of stars and then hands over to the next screen. Enter picks
 * one of three variants: the logo alone, the logo followed by a battle animation, or the logo
 * followed by a speaking close-up. Done events and delayed posts carry each variant forward until
 * EndAfterFade fades the sprites and sends kLogoEnd. A key or a click sends kLogoEnd directly,
 * without the fade. End passes the next screen to the App, and Leave frees the images and
 * palettes.
 */
#include "game/shell/LogoScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kStarsSlot = 3;
constexpr u32 kSceneSlot = 2;
constexpr i16 kCloseUpDrop = 130;
constexpr double kFadeSeconds = 0.5;
constexpr double kCloseUpDelay = 0.5;
constexpr double kAfterLineDelay = 1.0;
constexpr u16 kBattleFrameRate = 12;
constexpr u8 kLineColour = 242;  // the orange frame
constexpr Rect kWholeScreen{0, 0, 640, 480};

// {id, first, last, delay, mode, next, exit} records, each closed by 0xFFFF.
constexpr u16 kBodyTable[] = {1,  0,  11,      0,           1,           2,           11,          kNoSequence, 2,
                              12, 12, 0,       2,           kNoSequence, 12,          kNoSequence, 3,           4,
                              0,  0,  u16(-1), kNoSequence, 0,           kNoSequence, kNoSequence};
// Sequence 2 holds frame 26. Sequence 4 shows 25 and 26 and then goes on to sequence 2.
constexpr u16 kHeadTable[] = {2,  26, 26, 0, 1, kNoSequence, 26,          kNoSequence, 4,
                              25, 26, 0,  1, 2, 26,          kNoSequence, kNoSequence};
constexpr u16 kEmptyTable[] = {kNoSequence};
// Holds kMouthRows times kMouthColumns frame numbers, here 8 times 2, so the sizes must change
// with the table.
constexpr i32 kMouthTalkTable[] = {27, 27, 28, 29, 35, 30, 35, 30, 34, 31, 34, 31, 33, 32, 33, 32};
constexpr u32 kMouthColumns = 2;
constexpr u32 kMouthRows = 8;
constexpr u32 kExtraFrame = 13;

// Makes the sprite report the end of its playing to the target as an event of the given type.
void AimDoneEvent(Sprite* sprite, u32 type, EventHandler* target) {
    sprite->doneEvent.type = type;
    sprite->doneEvent.target = target;
}

}  // namespace

// The screen owns next until End hands it to the App.
LogoScreen::LogoScreen(Screen* nextScreen) : next(nextScreen) {}

LogoScreen::~LogoScreen() {
    LogoScreen::Leave();
    // A logo that is destroyed before its end still owns the next screen; after the handover,
    // deleting it here would pull it from under the App.
    if (!handedOver_) delete next;
}

u16 LogoScreen::GetScreenId() { return kScreenTitle; }

bool LogoScreen::Contains(Point*) { return true; }

void LogoScreen::Enter() {
    Screen::Enter();
    App* app = TheApp();
    app->StopMusic();
    stage->ResumeUpdates();
    // Gives 0, 1 or 2: the logo alone, the battle or the close-up.
    variant = i32(RandomBelow(3));

    PaletteManager* palettes = DisplayPaletteManager();
    if (palettes) palettes->LoadPalette(kStarsSlot, "TS_Stars.act");
    auto* stars = new DrawableImage(FourCC("BMPC"), "TS_Stars.bmc");
    stars->SetPaletteSlot(kStarsSlot);
    stage->SetBackground(stars, 1, 1);

    // Slot 0, which the fade-in below fills with the logo's colours.
    logoSprite = new AnimSprite(FourCC("ANMC"), variant == 0 ? "TS_Logo_3D.amc" : "TS_Logo_3D_2.amc", nullptr, 1);
    PlayAllFrames(logoSprite, 0, kPlayOnce);
    AimDoneEvent(logoSprite, kLogoPlayed, this);
    stage->AddDrawable(logoSprite, 1);

    // The extra sprites are built now but hidden, so that nothing has to be loaded between the
    // logo and what follows it.
    if (variant == 1) AddBattle();
    if (variant == 2) AddCloseUp();

    FadeIn(PaletteManager::ReadColours("TS_Logo_3D.act", nullptr).data(), kFadeSeconds);
    logoSound = PlayLogoSound(variant == 0 ? "TS_LogoShip.afc" : "TS_ORVLogo.afc");
}

// The sprite waits hidden until LogoPlayed shows it; its end leads to the closing fade.
void LogoScreen::AddBattle() {
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->LoadPalette(kSceneSlot, "TR_Battle_Est.act");
    auto* image = new AnimatedImage(FourCC("ANMC"), "TR_Battle_establish.amc");
    image->SetPaletteSlot(kSceneSlot);
    image->SetFrameBlitterNumber(kBlitterRleRemap);
    battleSprite = new AnimSprite(image, true, nullptr, 3);
    AimDoneEvent(battleSprite, kLogoBattlePlayed, this);
    stage->AddDrawable(battleSprite, 1);
    battleSprite->Hide(true);
}

// Four sprites draw from one image, which the screen keeps and deletes in Leave once they are off
// the stage.
void LogoScreen::AddCloseUp() {
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->LoadPalette(kSceneSlot, "TR_Bolbo.act");
    closeUpImage = new AnimatedImage(FourCC("ANMC"), "TR_BO_Close.amc");
    closeUpImage->SetPaletteSlot(kSceneSlot);
    // Moving the shared image lowers all four parts together, so they keep fitting one another.
    closeUpImage->MoveBy(0, kCloseUpDrop);
    closeUpImage->SetFrameBlitterNumber(kBlitterRleRemap);

    closeUpBody = new SequenceSprite(kBodyTable, closeUpImage, false, nullptr, 3);
    AimDoneEvent(closeUpBody, kLogoCloseUpRecordDone, this);
    closeUpHead = new SequenceSprite(kHeadTable, closeUpImage, false, nullptr, 4);
    closeUpHead->RequestSequence(2);
    closeUpMouth =
        new TalkingSprite(kEmptyTable, closeUpImage, false, nullptr, 4, kMouthColumns, kMouthRows, kMouthTalkTable);
    closeUpExtra = new AnimSprite(closeUpImage, false, nullptr, 4);
    closeUpExtra->SetFrame(kExtraFrame);
    // The casts give the list a single element type. The body is shown first, on
    // kLogoCloseUpEnters; the other three wait until its opening sequence is over.
    for (Sprite* sprite : {static_cast<Sprite*>(closeUpBody), static_cast<Sprite*>(closeUpHead),
                           static_cast<Sprite*>(closeUpMouth), static_cast<Sprite*>(closeUpExtra)}) {
        stage->AddDrawable(sprite, 1);
        sprite->Hide(true);
    }
}

// All the logo's sounds use the same id, by which End releases whichever is playing. Without a
// sound manager the new sound is deleted and the result is null.
AfcSound* LogoScreen::PlayLogoSound(const char* name) {
    auto* sound = new AfcSound(kLogoSoundId, FourCC("SOUN"), name, TheApp()->voiceStreamBytes);
    if (soundManager) {
        soundManager->PlaySound(sound, 1);
    } else {
        delete sound;
        sound = nullptr;
    }
    return sound;
}

bool LogoScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kLogoPlayed:
            LogoPlayed();
            return true;
        case kLogoCloseUpEnters:
            // The body exists only in the close-up variant and is null again after Leave.
            if (closeUpBody) {
                closeUpBody->Show(false);
                closeUpBody->RequestSequence(1);
            }
            return true;
        case kLogoCloseUpRecordDone:
            CloseUpRecordDone();
            return true;
        case kScreenVoiceEnded:
            // Only this value closes the mouth and starts the pause before the fade; others are
            // taken without effect.
            if (event->param == -2) {
                StopMouth();
                PostToSelf(this, kLogoLineOver, kAfterLineDelay);
            }
            return true;
        // The battle and the close-up meet here and end in the same way.
        case kLogoBattlePlayed:
        case kLogoLineOver:
            EndAfterFade();
            return true;
        case kLogoEnd:
            End();
            return true;
        default:
            return false;
    }
}

// The logo's end branches by variant: the close-up enters after half a second, the battle starts
// at once, and the plain logo goes straight to the fade.
void LogoScreen::LogoPlayed() {
    if (variant == 2) {
        PostToSelf(this, kLogoCloseUpEnters, kCloseUpDelay);
    } else if (variant == 1) {
        // The popup takes the logo sound's channel.
        logoSound = PlayLogoSound("TR_ServokPopup.afc");
        stage->SetFrameRate(kBattleFrameRate);
        if (battleSprite) {
            battleSprite->Show(false);
            PlayAllFrames(battleSprite, 0, kPlayOnce);
        }
    } else {
        EndAfterFade();
    }
}

void LogoScreen::CloseUpRecordDone() {
    // Sequence 1 is the opening, frames 0 to 11, after which the body goes on to hold frame 12.
    // Ends of other sequences are ignored, so the line is spoken once.
    if (!closeUpBody || closeUpBody->GetPlayingSequence() != 1) return;
    closeUpHead->Show(false);
    closeUpMouth->Show(false);
    closeUpExtra->Show(false);
    AfcSound* line =
        PlayVoice("TSPretty", kLineColour, CaptionPosition(closeUpBody->GetVisibleBounds()), kCaptionByOption);
    closeUpMouth->StartTalking(line);
}

// The end event is handled directly instead of being posted, so End has already run when this
// returns.
void LogoScreen::EndAfterFade() {
    FadeOutSprites();
    Event end;
    end.target = this;
    end.type = kLogoEnd;
    HandleEvent(&end);
}

// Both the normal ending and a key press come through here, possibly more than once, so each step
// has to bear repeating.
void LogoScreen::End() {
    StopMouth();
    if (soundManager) soundManager->ReleaseSound(kLogoSoundId);
    logoSound = nullptr;
    // A repeated request names the same screen; the App enters it once.
    if (next) TheApp()->ReplaceScreen(next, 1);
    // From now on the destructor leaves next alone.
    handedOver_ = true;
}

void LogoScreen::StopMouth() {
    // Variants without the close-up have no mouth.
    if (closeUpMouth) closeUpMouth->StopTalking();
}

bool LogoScreen::KeyDown(u16, u32) {
    // The logo is stopped and kLogoEnd follows at once, so a key skips whatever part is playing.
    if (logoSprite) logoSprite->Stop();
    Event end;
    end.target = this;
    end.type = kLogoEnd;
    return HandleEvent(&end);
}

bool LogoScreen::MouseDown(Point*, u16, u32, u16) { return KeyDown(0, 0); }

// Fades by redrawing in a loop that does not return until kFadeSeconds have passed. The images
// keep pointing to the blitter afterwards, so it lives on until Leave.
void LogoScreen::FadeOutSprites() {
    if (!fadeBlitter) fadeBlitter = new BlitterRleBlended;
    fadeBlitter->level = 32;
    if (logoSprite && logoSprite->GetImage()) logoSprite->GetImage()->SetFrameBlitter(fadeBlitter);
    if (battleSprite && battleSprite->GetImage()) battleSprite->GetImage()->SetFrameBlitter(fadeBlitter);
    if (closeUpImage) closeUpImage->SetFrameBlitter(fadeBlitter);
    const double end = GetSeconds() + kFadeSeconds;
    double t = 0.0;
    do {
        // Capping the time at the end keeps the level from going below zero, and makes the last
        // pass draw at exactly 0 before the loop stops.
        t = std::min(GetSeconds(), end);
        // With half a second to go the level is 64 * 0.5 = 32, the value set above; with a quarter
        // left it is 16.
        fadeBlitter->level = u8(std::trunc(64.0 * (end - t)));
        stage->InvalidateRect(&kWholeScreen);
        stage->Refresh(1);
    } while (t < end);
}

// The sprites come off the stage before anything they draw with is deleted: first the layers, then
// the base class's part, then the close-up image and the blitter.
void LogoScreen::Leave() {
    if (!IsEntered()) return;
    if (stage) {
        stage->RemoveLayerRange(0, 32000);
        stage->Refresh(1);
    }
    Screen::Leave();
    logoSprite = nullptr;
    battleSprite = nullptr;
    closeUpBody = nullptr;
    closeUpMouth = nullptr;
    closeUpHead = nullptr;
    closeUpExtra = nullptr;
    delete closeUpImage;
    closeUpImage = nullptr;
    // The blitter goes after the images and sprites that were set to draw with it.
    delete fadeBlitter;
    fadeBlitter = nullptr;
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        // Released for every variant, although the plain logo loads nothing into this slot.
        palettes->ReleasePalette(kSceneSlot);
        palettes->ReleasePalette(kStarsSlot);
    }
}
