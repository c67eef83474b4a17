// The introduction for a new player: BO's lines, the demonstration of a call and its
// answer, the glows that point while he speaks, the reminders that repeat the end of
// it while the child waits, and the ambient sounds between rounds.
#include "engine/core/Random.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRScreen.h"

namespace {

// Chains the introduction's spoken lines and the reminders that follow. SayIntroLine notes the
// line in voiceState, and when a line has ended the two Done methods choose the next by its
// number. Twice the chain waits for a called pattern: the coming line is parked in
// pendingVoiceState, and the end of the call posts the event that lets EnterPendingVoice speak it.
// Ambient sounds run beside this on a chain of their own.
constexpr u32 kBeenThere = FourCC("TRBT");
constexpr u32 kFirstTime = FourCC("TRFT");
constexpr u8 kIntroColour = 243;
constexpr i32 kStandardCaptionArea = 3;
constexpr i32 kIntroGlowStep = 2;
constexpr i32 kStartGlowStep = 3;
constexpr double kFirstReminder = 20.0;
constexpr double kReminderWait = 20.0;
constexpr double kNextReminder = 40.0;
constexpr double kAmbientLeast = 10.0;
constexpr u32 kAmbientSpread = 11;
constexpr u16 kFirstAmbientSound = 3051;
constexpr u32 kAmbientSounds = 3;

// The numbers don't give the spoken order: kIntro6x (22) comes before kIntro5a (21). The order
// lies in the two Done methods.
enum TRIntroState : u32 {
    kIntro2z = 17,
    kIntro3z = 18,
    kIntro4z = 19,
    kIntro5 = 20,
    kIntro5a = 21,
    kIntro6x = 22,
    kIntro6a = 23,
    kIntro7 = 24,
    kIntro8 = 25,
    kIntro9 = 26,
    kIntro10 = 27,
    kIntro11 = 28,
    kIntro12 = 29,
    kIntro13 = 30,
    kIntro14 = 31,
    kIntro15 = 32,
};

PlayerDataFile* Player() { return TheApp() ? TheApp()->playerFile : nullptr; }

}  // namespace

bool TRScreen::HandleIntroductionEvent(Event* event) {
    switch (event->type) {
        case kTRReminder:
            Remind();
            return true;
        case kTRPendingVoice:
            EnterPendingVoice();
            return true;
        case kTRAmbient:
            AmbientSound();
            return true;
        default:
            return false;
    }
}

void TRScreen::SayIntroLine(u32 state, const char* key, CaptionPosition where) {
    voiceState = state;
    PlayVoice(key, kIntroColour, where, kCaptionByOption);
}

void TRScreen::SayAtGlows(u32 state, const char* key) {
    SayIntroLine(state, key, CaptionPosition(introGlows ? introGlows->GetBounds() : nullptr));
}

void TRScreen::SayAtStartGlow() {
    SayIntroLine(kIntro13, "TRIntro13", CaptionPosition(startGlow ? startGlow->GetBounds() : nullptr));
}

void TRScreen::ShowIntroGlow(u32 frame, bool pulse) {
    if (!introGlows) return;
    introGlows->SetFrame(frame);
    // Without pulse only the picture changes, and the glow is left as it was.
    if (pulse) introGlows->StartGlow(kIntroGlowStep);
}

void TRScreen::GlowsToStartButton() {
    if (introGlows) introGlows->StopGlow();
    if (startGlow) startGlow->StartGlow(kStartGlowStep);
}

void TRScreen::CallForDemonstration(u32 nextPending) {
    // Set before the call starts, because CallEnded takes a value other than 0 to mean a
    // demonstration and then doesn't open the child's turn.
    pendingVoiceState = nextPending;
    beat.callArmed = 1;
    // The bridge's pattern of the first round of the first level.
    StartPatternCall(kBridge, 0, 0, 0);
}

// Tells the caller whether the ended line belonged to the introduction; numbers not found here are
// passed on to the second half.
bool TRScreen::IntroductionLineDone(u32 ended) {
    switch (ended) {
        case kIntro2z:
            // Only a player with few rounds behind him hears the whole introduction. Others go
            // straight to the line at the start button.
            if (fewRoundsPlayed) {
                SayIntroLine(kIntro3z, "TRIntro3z", kStandardCaptionArea);
            } else {
                SayAtStartGlow();
            }
            return true;
        case kIntro3z:
            SayIntroLine(kIntro4z, "TRIntro4z", kStandardCaptionArea);
            // The demonstrations need a running beat, since its ticks carry a call forward. It is
            // cancelled once kIntro5a has been said.
            StartBeat();
            return true;
        case kIntro4z:
            CallForDemonstration(kIntro5);
            return true;
        case kIntro5:
            // The same pattern is called a second time, but with kIntro6x pending, so this time
            // the bridge fires after it.
            CallForDemonstration(kIntro6x);
            return true;
        case kIntro6x:
            SayIntroLine(kIntro5a, "TRIntro5a", CaptionPosition(&drumArea));
            return true;
        case kIntro5a:
            Cancel(beatTimer);
            ShowIntroGlow(0, true);
            SayAtGlows(kIntro6a, "TRIntro6a");
            return true;
        case kIntro6a:
            SayAtGlows(kIntro7, "TRIntro7");
            return true;
        case kIntro7:
            if (Player() && Player()->Has(kBeenThere)) {
                GlowsToStartButton();
                SayAtStartGlow();
            } else {
                // The tally acts out what BO describes: one robot counts as stopped during kIntro8
                // and one is removed when that line ends. StartRound sets the tally afresh, so
                // nothing of this reaches the game.
                if (tally) tally->CountStopped();
                SayAtGlows(kIntro8, "TRIntro8");
            }
            return true;
        default:
            return LaterIntroductionLineDone(ended);
    }
}

bool TRScreen::LaterIntroductionLineDone(u32 ended) {
    switch (ended) {
        case kIntro8:
            if (tally) tally->RemoveOne();
            SayAtGlows(kIntro9, "TRIntro9");
            return true;
        case kIntro9:
            ShowIntroGlow(1, false);
            SayAtGlows(kIntro10, "TRIntro10");
            return true;
        case kIntro10:
            SayAtGlows(kIntro11, "TRIntro11");
            return true;
        case kIntro11:
            SayAtGlows(kIntro12, "TRIntro12");
            return true;
        case kIntro12:
            GlowsToStartButton();
            SayAtStartGlow();
            return true;
        case kIntro13:
            // This line closes the introduction and also opens each reminder, and reminderPass
            // tells which. The first time, a reminder is set for 20 seconds later and the
            // first-time mark is removed. On a reminder, kIntro14 and kIntro15 follow.
            if (reminderPass) {
                if (startGlow) startGlow->StopGlow(1);
                ShowIntroGlow(3, true);
                SayAtGlows(kIntro14, "TRIntro14");
            } else {
                reminderTimer = Post(kFirstReminder, 1, kTRReminder);
                if (Player()) Player()->Remove(kFirstTime);
            }
            return true;
        case kIntro14:
            ShowIntroGlow(2, false);
            SayAtGlows(kIntro15, "TRIntro15");
            return true;
        case kIntro15:
            GlowsToStartButton();
            // With the flag still set, a later kIntro13 would be taken for a reminder.
            reminderPass = 0;
            reminderTimer = Post(kNextReminder, 1, kTRReminder);
            return true;
        default:
            return false;
    }
}

void TRScreen::EnterPendingVoice() {
    // ClearRound may have emptied the state while the event was under way; a late event then says
    // nothing.
    if (pendingVoiceState == 0) return;
    const u32 state = pendingVoiceState;
    // Cleared before speaking. Left over, it would make the end of a later call pass for a
    // demonstration.
    pendingVoiceState = 0;
    if (state == kIntro5) {
        SayIntroLine(state, "TRIntro5", CaptionPosition(&drumArea));
    } else if (state == kIntro6x) {
        SayIntroLine(state, "TRIntro6x", CaptionPosition(&drumArea));
    } else {
        voiceState = state;
    }
}

void TRScreen::Remind() {
    // The timer has run out, so its old handle must not be kept.
    reminderTimer = 0;
    if (!remindersActive || !inputEnabled) return;
    // A reminder doesn't talk over help or another line; it tries again 20 seconds later. When
    // reminders are off, the test above ends the chain without a new post.
    if (helpMode || voiceState != 0) {
        reminderTimer = Post(kReminderWait, 1, kTRReminder);
        return;
    }
    reminderPass = 1;
    SayAtStartGlow();
}

void TRScreen::AmbientSound() {
    if (!roundRunning && voiceState == 0) PlayListSound(u16(kFirstAmbientSound + RandomBelow(kAmbientSounds)));
    // Posted again even when no sound was played, or the chain would end at the first round. The
    // wait is 10 seconds plus 0 to 10 more, and the sounds are 3051 to 3053.
    Post(kAmbientLeast + RandomBelow(kAmbientSpread), 1, kTRAmbient);
}
