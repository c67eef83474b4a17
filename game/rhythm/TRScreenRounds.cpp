// Levels, rounds and the views of the playfield.
#include <algorithm>
#include <cstdio>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/TRScreen.h"
#include "game/rhythm/model/RhythmTables.h"

namespace {

// Takes a round from its choice to its end and moves the view. SelectRound copies the round's data
// and sets the buttons, StartRound ends the introduction, builds the robots and starts the beat
// and march timers, and EndRound stops both and moves the player on after a win. On slow machines
// a scroll freezes the robots, and the play saved then is restored when the scroll is done.
constexpr u32 kLastRound = kRoundsPerLevel - 1;
constexpr u32 kSlowScrollRate = 28;
constexpr double kBeatEvery = 0.6;
constexpr double kMarchEvery = 3.0;
constexpr double kMusicFade = 1.0;
constexpr i16 kMusicVolume = 64;
constexpr u16 kOtherMusicId = 11;
// Must be above 2, or HandleFieldEvent drops the tick.
constexpr i32 kBeatParam = 3;
constexpr double kResultDelay = 0.5;
constexpr double kScrollWaitStep = 0.5;

}  // namespace

void TRScreen::SetDifficulty(u32 level) {
    Screen::SetDifficulty(level);
    if (selectedMarker) selectedMarker->SetFrame(level);
}

void TRScreen::RememberLevel() { previousLevel = Level(); }

void TRScreen::EnableButton(ImageButton* button, bool on) {
    // A button already in the wanted state is left alone and not redrawn.
    if (!button || button->IsEnabled() == on) return;
    if (on) {
        button->Enable();
    } else {
        button->Disable();
    }
    button->Invalidate(false, nullptr, true);
}

void TRScreen::SetStartButtonShown(u32 level, bool shown) {
    DrawableSprite* sprite = startButtonSprites[level];
    if (!sprite || sprite->IsShown() == shown) return;
    if (shown) {
        sprite->Show(true);
    } else {
        sprite->Hide(true);
    }
}

void TRScreen::SelectRound(u32 newRound) {
    const u32 level = Level();
    roundIndex = std::min(newRound, kLastRound);
    const u32 done = progress.roundsDone[level];
    EnableButton(previousButton, roundIndex != 0);
    // Next is off at the first round not yet won and at the last round. With 3 done, index 2 may
    // go on to 3, but index 3 may not go further.
    if (done == roundIndex || roundIndex == kLastRound) {
        EnableButton(nextButton, false);
    } else if (done > roundIndex) {
        EnableButton(nextButton, true);
    }
    if (ImageButton* button = startButtons[level]) {
        // Room for three digits and the closing zero; snprintf cuts off anything longer. Index 0
        // reads as 1.
        char number[4];
        std::snprintf(number, sizeof number, "%u", unsigned(roundIndex + 1));
        button->captionText = number;
        button->LayoutCaption();
        if (startButtonSprites[level]) startButtonSprites[level]->SetChangeFlags(kSpriteLookChanged);
    }
    // A copy, so the table stays untouched. Until this line the members of round still describe
    // the earlier choice.
    round = levels[level][roundIndex];
}

void TRScreen::RefreshRound() {
    SelectRound(roundIndex);
    EnableButton(startButtons[Level()], true);
}

void TRScreen::DisableRoundButtons() {
    EnableButton(previousButton, false);
    EnableButton(nextButton, false);
    EnableButton(startButtons[Level()], false);
}

void TRScreen::ClearRound() {
    if (IntroductionLinePlays()) {
        // Cleared before StopVoice, so that no introduction line is marked as current when the
        // voice stops.
        voiceState = 0;
        StopVoice();
    }
    Cancel(beatTimer);
    if (bo[0] && bo[0]->GetWantedSequence() != 0 && beat.callDefence < kDefenceCount) {
        bo[beat.callDefence]->RequestSequence(0);
    }
    // An introduction event still on its way now finds nothing to say, and the calls of the coming
    // round open the child's turn.
    pendingVoiceState = 0;
    // A reminder that still fires ends without setting another.
    remindersActive = 0;
}

void TRScreen::StopGlows() {
    if (startGlow) startGlow->StopGlow(1);
    if (introGlows) introGlows->StopGlow();
}

void TRScreen::StartRound() {
    ClearRound();
    round = levels[Level()][roundIndex];
    // From here on RoundsSelectable is false, which shuts out Enter, the level selectors and the
    // round steps.
    roundRunning = 1;
    StopGlows();
    robotsToCome = round.robotCount;
    robotsToStop = round.robotsToStop;
    tally->Set(round.robotKind, round.robotCount, round.robotsToStop);
    DisableRoundButtons();
    stage->Refresh(1);
    CreateRobots();
    // The beat starts with the round, but no pattern is called until a zone cue arms it.
    beat.callArmed = 0;
    beat.callInProgress = 0;
    // The fade's notice reaches Music, which releases the sound once it is silent.
    if (soundManager) soundManager->FadeSound(kTRMusicId, 0, 0, kMusicFade);
    ScrollToView(0);
    StartBeat();
    if (robot) robot->PlaySequence(kRobotLeg1);
    Cancel(marchTimer);
    March();
    marchTimer = Post(kMarchEvery, 0, kTRMarch);
}

void TRScreen::StartBeat() {
    // Both the introduction and a round start the beat. Without this a second timer would run
    // beside the first and double the ticks. One tick each 0.6 seconds makes 100 a minute.
    Cancel(beatTimer);
    beat.StartBeat();
    beatTimer = Post(kBeatEvery, 0, kTRBeat, kBeatParam);
}

void TRScreen::EndRound() {
    Cancel(marchTimer);
    Cancel(beatTimer);
    if (soundManager && music) {
        // Music may have released the sound after its fade at the start, so it is added again
        // before it is faded up.
        soundManager->AddSound(music, 0);
        soundManager->FadeSound(kTRMusicId, kMusicVolume, 0, kMusicFade);
        soundManager->FadeSound(kOtherMusicId, 0, 0, kMusicFade);
    }
    // The count reaches 0 only if enough robots were stopped; those that escaped don't lower it.
    if (robotsToStop == 0) AdvanceAfterWin();
    // The round goes on running, its controls off, until its result has been said.
    Post(kResultDelay, 1, kTRRoundResult);
}

void TRScreen::AdvanceAfterWin() {
    const u32 level = Level();
    // The player's file is written only when RecordWin returns true.
    if (progress.RecordWin(level, roundIndex)) WriteProgress();
    if (roundIndex < kLastRound) {
        SelectRound(roundIndex + 1);
        return;
    }
    if (level + 1 >= kRhythmLevelCount) return;
    // Done while Level() is still the old level. StartRound had disabled that level's start
    // button, and it would still be off when the player came back to it.
    RefreshRound();
    SetStartButtonShown(level, false);
    SetDifficulty(level + 1);
    // After a win the new button appears at full strength at once, with no cross-fade.
    SetStartButtonBlend(Level(), kStartButtonFullBlend);
    SetStartButtonShown(Level(), true);
    DisableRoundButtons();
    SelectRound(0);
    SetTallyToRound();
}

void TRScreen::WriteProgress() {
    App* app = TheApp();
    if (!app || !app->playerFile) return;
    u8 bytes[kProgressBytes];
    progress.ToBytes(bytes);
    app->playerFile->Put(kProgressKey, bytes, kProgressBytes);
}

void TRScreen::ScrollToView(u32 view) {
    // The view already shown is turned away here, so repeated cues for it start no scroll.
    if (view >= kTRViewCount || view == currentView) return;
    // A new robot's march does not take the view from BO while he praises.
    if (view == 0 && robot && robot->GetWantedSequence() == kRobotLeg1 && BoPraising()) {
        // Kept for the deferred event half a second later; currentView is unchanged, so the view
        // still counts as a new one then.
        pendingView = i32(view);
        Post(kScrollWaitStep, 1, kTRDeferredScroll);
        return;
    }
    App* app = TheApp();
    // Below 28 frames a second the robots stand still during the scroll, until ResumeRobot.
    if (app && app->renderFrameRate < kSlowScrollRate) FreezeRobot();
    pendingView = -1;
    currentView = u16(view);
    ScrollTo(viewOffsets[view]);
}

void TRScreen::FreezeRobot() {
    // A scroll that starts while the robots already stand keeps what the first saved.
    if (!robot || robotFrozen) return;
    robotFrozen = true;
    // The sequence and its play are saved before Stop, as both are needed to go on from the same
    // place.
    savedSequence = robot->GetPlayingSequence();
    robot->GetPlay(&savedFirst, &savedLast, &savedDelay, &savedMode);
    robot->Stop();
}

void TRScreen::ResumeRobot() {
    if (!robotFrozen) return;
    // Cleared before the test for a robot, so that the flag doesn't outlast the scroll when the
    // robot has gone.
    robotFrozen = false;
    if (!robot) return;
    // If nothing was playing at the freeze, the march starts from its first leg. A saved sequence
    // of 0 restarts nothing.
    if (savedSequence == kNoSequence) {
        robot->PlaySequence(kRobotLeg1);
    } else if (savedSequence != 0) {
        // A defence that hit the robots during the scroll has asked for their stop:
        // asking for the leg again would let them march on.
        if (robot->GetWantedSequence() < kRobotStoppedFirst) robot->RequestSequence(savedSequence);
        // Goes on from the frame shown, not from savedFirst: a play from 10 to 60 frozen at 40
        // runs on from 40 to 60.
        robot->Play(robot->GetFrame(), savedLast, savedDelay, savedMode);
    }
}
