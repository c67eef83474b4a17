// The screen's events, keys and clicks, and the way out.
#include "engine/core/KeyMap.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/rhythm/TRScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

// Routes events, keys and clicks to the code that acts on them. An event goes through a chain of
// handlers, the base screen first, and stops at the first one that returns true. Enter joins the
// same chain by sending a start event, while drum keys and drum clicks meet in DrumHit. Two flags
// gate what the child can do: inputEnabled, which is cleared on the way out, and
// beat.drumsEnabled, which opens the drums.
constexpr i32 kFadeEnded = -3;
constexpr u16 kEnterKey = 3;
constexpr u16 kReturnKey = 13;
constexpr u16 kFirstDrumCommand = '1';
constexpr u16 kStartSound = 3071;
constexpr u16 kMaxClickLayer = 25000;
constexpr u16 kFirstSelectorLayer = 20301;
constexpr u16 kLastSelectorLayer = kFirstSelectorLayer + kRhythmLevelCount - 1;

}  // namespace

bool TRScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    if (HandleFieldEvent(event)) return true;
    if (HandleLevelEvent(event)) return true;
    if (HandleResultEvent(event)) return true;
    if (HandleIntroductionEvent(event)) return true;
    return HandleRoundEvent(event);
}

bool TRScreen::HandleFieldEvent(Event* event) {
    const u32 param = event->ParamU32();
    switch (event->type) {
        case kTRRobotDone:
            RobotSequenceDone(event);
            return true;
        case kTRMarch:
            March();
            return true;
        case kTRDefenceReset:
            ShowDefence(param);
            return true;
        case kTRDefenceDone:
            DefenceSequenceDone(event);
            return true;
        case kTRBeatSound:
            // The sound falls silent while paused or on the way out, but the timer keeps ticking.
            // The peck depends only on roundRunning, so in the introduction the beat is heard
            // without the bird moving.
            if (pauseCount == 0 && inputEnabled) PlayFromStart(beatSound);
            if (roundRunning && woodpecker) {
                woodpecker->Play(1, 2, 0, kPlayOnce);
                stage->Refresh(1);
            }
            return true;
        case kTRHalfBeat:
            PatternCallStep(2);
            return true;
        case kTRBeat:
            // Two senders share this type and only the parameter tells them apart. StartBeat posts
            // the tick with 3, which passes the test for more than 2, while -3 reports a fade that
            // has ended. Other values are swallowed.
            if (event->ParamI32() == kFadeEnded) {
                Music(event);
            } else if (event->ParamI32() > 2) {
                BeatTick();
            }
            return true;
        case kTRDrumDone:
            if (param < kDrumCount && drums[param]) drums[param]->SetFrame(0);
            return true;
        case kTRPeckDone:
            if (woodpecker && woodpecker->GetFrame() != 0) woodpecker->SetFrame(0);
            return true;
        case kTRViewCue:
            ScrollToView(event->DataU32());
            return true;
        case kTRZoneCue:
            // StartPatternCall drops a call that is not armed, and StartRound clears the flag, so
            // arming has to come first.
            beat.callArmed = 1;
            StartPatternCall(param, Level(), roundIndex, 0);
            return true;
        case kTRFire:
            Fire(param, event->DataU32());
            return true;
        case kTRTimeUp:
            TimeUp();
            return true;
        default:
            return false;
    }
}

bool TRScreen::HandleRoundEvent(Event* event) {
    switch (event->type) {
        case kTRMusicNotice:
            if (event->ParamI32() == kFadeEnded) Music(event);
            return true;
        case kScreenVoiceEnded:
            VoiceDone(event);
            return true;
        // The counterpart of FreezeRobot: robots halted for a slow scroll go on from here.
        case kScreenScrollDone:
            ResumeRobot();
            return true;
        case kScreenBackPressed:
            GoBack();
            return true;
        case kScreenCertificatePressed:
            return ShowCertificateScreen(*this, [this] { EndForLeaving(); });
        case kTRStart:
            // The event counts as handled even when refused, so Enter during a running round does
            // nothing.
            if (!RoundsSelectable()) return true;
            PlayListSound(kStartSound);
            StartRound();
            return true;
        default:
            return false;
    }
}

// Releases music that has faded to silence, as it does after StartRound's fade to 0. After
// EndRound's fade up to kMusicVolume the volume is not 0, so the sound stays.
void TRScreen::Music(Event* event) {
    // The sound is read only while a channel still holds it.
    auto* sound = static_cast<SoundFkt*>(event->DataPointer());
    if (!soundManager || !sound || !soundManager->HasSound(sound)) return;
    if (soundManager->GetSoundVolume(sound->soundId) == 0) soundManager->ReleaseSoundObject(sound);
}

bool TRScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    if (key == kEnterKey || key == kReturnKey) {
        Event start = MakeEvent(this, this, kTRStart);
        HandleEvent(&start);
        return true;
    }
    // Without a key map the command is 0, which lies below '1' and so can't be a drum. Command '1'
    // strikes drum 0 and '2' drum 1.
    const u16 command = keyMap ? keyMap->Lookup(key, modifiers) : 0;
    if (command >= kFirstDrumCommand && command < kFirstDrumCommand + kDrumCount && beat.drumsEnabled) {
        DrumHit(command - kFirstDrumCommand);
    }
    // A drum key also ends here, so unlike a drum click it is reported as not handled.
    return false;
}

bool TRScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    if (!stage) return false;
    if (crossFadeTimer == 0 && RoundsSelectable()) {
        Sprite* selector = stage->FindDrawableAt(where, kFirstSelectorLayer, kLastSelectorLayer);
        // The layer gives the level: a selector on layer 20302 is level 1. With no selector hit
        // the current level stands in, the test below fails, and the click goes on to the drums.
        const u32 level = selector ? u32(selector->GetLayer() - kFirstSelectorLayer) : Level();
        if (level != Level()) {
            ChooseLevel(level);
            return true;
        }
    }
    Sprite* hit = stage->FindDrawableAt(where, 0, kMaxClickLayer);
    for (u32 i = 0; i < kDrumCount; ++i) {
        // The test for null matters because a missing drum is null too and would otherwise match a
        // click on nothing.
        if (!hit || hit != drums[i]) continue;
        if (beat.drumsEnabled) DrumHit(i);
        return true;
    }
    return false;
}

void TRScreen::EndForLeaving() {
    StopGlows();
    beat.callInProgress = 0;
}

void TRScreen::GoBack() {
    // A second press stops here, since the first one clears the flag before the fade begins.
    if (!inputEnabled) return;
    StopHelp();
    inputEnabled = 0;
    EndForLeaving();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenRhythm, 0), 1);
}
