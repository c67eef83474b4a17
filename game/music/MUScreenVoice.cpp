// The spoken lines of the band room that follow one another: the first-visit
// introductions of each sub-screen, the Index page's repeated hints, and the flags that
// keep an introduction from being heard twice.
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/MUScreen.h"

namespace {

// VoiceDone takes a value other than these two as a marker inside the line, not as its end.
constexpr i32 kLineEnded = -2;
constexpr i32 kLineSkipped = -1;
constexpr u8 kIntroColour = 243;
constexpr int kIntroPlace = 3;
constexpr i32 kGlowStep = 2;
constexpr double kFirstHintAfter = 20;
constexpr double kNextHintAfter = 40;

constexpr u32 kPracticeKey = FourCC("MUBP");
constexpr u32 kSolvedPageKey = FourCC("MUBS");
constexpr u32 kFreePlayKey = FourCC("MUBF");

// Which been-there flag an introduction's state stands for; 0 for none.
u32 IntroFlagOf(u32 state) {
    // The steps of one introduction share a range, so being cut off at any of them gives the same
    // flag: 20 and 18 both give kSolvedPageKey.
    if (state >= 4 && state <= 11) return kBeenThereKey;
    if (state >= 12 && state <= 16) return kPracticeKey;
    if (state >= 17 && state <= 21) return kSolvedPageKey;
    if (state >= 22 && state <= 24) return kFreePlayKey;
    return 0;
}

PlayerDataFile* CurrentPlayerFile() {
    App* app = TheApp();
    return app ? app->playerFile : nullptr;
}

void PutFlag(u32 key) {
    // The key's presence is the whole flag, hence no data. Without a player file nothing is kept,
    // and the introduction goes on counting as unheard.
    if (PlayerDataFile* file = CurrentPlayerFile()) file->Put(key, nullptr, 0);
}

bool HasFlag(u32 key) {
    PlayerDataFile* file = CurrentPlayerFile();
    return file && file->Has(key);
}

}  // namespace

void MUScreen::SayIntro(u32 state, const char* key, const Rect* place) {
    // The state tells FollowLine which line has ended, and so which comes next. A null place falls
    // back on the fixed place kIntroPlace.
    voiceState = state;
    if (place) {
        PlayVoice(key, kIntroColour, place, kCaptionByOption);
    } else {
        PlayVoice(key, kIntroColour, kIntroPlace, kCaptionByOption);
    }
}

void MUScreen::SayGlowIntro(u32 state, const char* key) {
    SayIntro(state, key, introGlow ? introGlow->GetVisibleBounds() : nullptr);
}

void MUScreen::StartIntroGlow(u32 frame) {
    if (!introGlow) return;
    introGlow->SetFrame(frame);
    introGlow->StartGlow(kGlowStep);
}

// Changes only the picture, so a glow already running goes on from step to step; StartIntroGlow is
// the one that sets it going.
void MUScreen::ShowIntroGlowFrame(u32 frame) {
    if (introGlow) introGlow->SetFrame(frame);
}

void MUScreen::StopIntroGlow() {
    if (introGlow) introGlow->StopGlow();
}

void MUScreen::SayIndexHint() {
    SayIntro(kVoiceIndexHint, "MUIntro6",
             modePictures[kMusicIndex] ? modePictures[kMusicIndex]->GetVisibleBounds() : nullptr);
}

void MUScreen::SayFirstVisitLine() {
    switch (mode) {
        case kMusicScale:
            if (HasFlag(kPracticeKey)) {
                StartRequest();
                return;
            }
            // Input stays off until this line ends: the kVoiceScaleIntro case of FollowLine
            // switches it on again and starts the request.
            DisableInput();
            SayIntro(kVoiceScaleIntro, "MUIntro10", skivSprite ? skivSprite->GetVisibleBounds() : nullptr);
            return;
        case kMusicFreePlay:
            if (!HasFlag(kFreePlayKey)) SayIntro(kVoiceFreeIntro, "MUIntro30", nullptr);
            return;
        case kMusicSolved:
            if (!HasFlag(kSolvedPageKey)) SayIntro(kVoiceSolvedIntro, "MUIntro20", nullptr);
            return;
        default:
            return;
    }
}

// A firing with hints or input off posts no new timer, which ends the chain. While help is open or
// a line is running it tries again in 20 seconds; otherwise it speaks the hint, and the timer is
// posted again only when the lines that follow are done.
void MUScreen::OnHintTimer() {
    hintTimerId = 0;
    if (!indexHintsOn || !inputEnabled) return;
    if (helpMode || voiceState != 0) {
        hintTimerId = PostLater(kMusicHintTimer, kFirstHintAfter);
        return;
    }
    // Marks the hint as a timed one, so that FollowLine goes on to states 10 and 11.
    hintPending = 1;
    SayIndexHint();
}

void MUScreen::VoiceDone(const Event& event) {
    if (event.ParamI32() != kLineEnded) {
        // The spoken request's markers bring its notes in step with the words.
        if (event.ParamI32() != kLineSkipped && voiceState == kVoiceSpokenRequest) RevealNextNote();
        return;
    }
    const u32 ended = voiceState;
    // Cleared before FollowLine, which may start another line and set its state; clearing
    // afterwards would lose that state and break the chain.
    voiceState = 0;
    SettleSkiv();
    FollowLine(ended);
}

// The chains hang together by the state of the line just ended, not by counting up: the solved
// page's introduction runs through 20, 18, 19 and 21. Each step sets the state that the next case
// waits for, and the last one stores the flag that keeps the introduction from being spoken again.
void MUScreen::FollowLine(u32 ended) {
    switch (ended) {
        case kVoiceSkivNoteName:
            if (mode != kMusicScale) return;
            if (requestShown) {
                ShowRestOfRequest();
            } else {
                SayNextNote();
            }
            return;
        case kVoiceSpokenRequest:
            ShowRestOfRequest();
            return;
        case kVoiceIntro:
            // A novice is led through states 6, 7 and 8 before the Index hint; others go straight
            // to it.
            if (novice) {
                StartIntroGlow(0);
                SayGlowIntro(6, "MUIntro3");
            } else {
                SayIndexHint();
            }
            return;
        case 6:
            SayGlowIntro(7, "MUIntro4");
            return;
        case 7:
            SayGlowIntro(8, "MUIntro5");
            return;
        case 8:
            StopIntroGlow();
            SayIndexHint();
            return;
        case kVoiceIndexHint:
            // An untimed hint closes the introduction, stores its flag and posts the first timer
            // at 20 seconds. A timed one adds two glowing lines, and the wait after them is 40
            // seconds.
            if (hintPending) {
                StartIntroGlow(10);
                SayGlowIntro(10, "MUIntro7");
                return;
            }
            hintTimerId = PostLater(kMusicHintTimer, kFirstHintAfter);
            if (PlayerDataFile* file = CurrentPlayerFile()) file->Remove(kFirstTimeKey);
            PutFlag(kBeenThereKey);
            return;
        case 10:
            ShowIntroGlowFrame(9);
            SayGlowIntro(11, "MUIntro8");
            return;
        case 11:
            StopIntroGlow();
            hintPending = 0;
            hintTimerId = PostLater(kMusicHintTimer, kNextHintAfter);
            return;
        case kVoiceScaleIntro:
            inputEnabled = 1;
            StartRequest();
            return;
        case kVoiceRequestIntro:
            StartIntroGlow(1);
            SayGlowIntro(14, "MUIntro12");
            return;
        case 14:
            ShowIntroGlowFrame(3);
            SayGlowIntro(15, "MUIntro13");
            return;
        case 15:
            ShowIntroGlowFrame(4);
            SayGlowIntro(16, "MUIntro14");
            return;
        case 16:
            StopIntroGlow();
            PutFlag(kPracticeKey);
            return;
        case kVoiceSolvedIntro:
            StartIntroGlow(6);
            SayGlowIntro(20, "MUIntro23");
            return;
        case 20:
            ShowIntroGlowFrame(7);
            SayGlowIntro(18, "MUIntro21");
            return;
        case 18:
            ShowIntroGlowFrame(8);
            SayGlowIntro(19, "MUIntro22");
            return;
        case 19:
            ShowIntroGlowFrame(5);
            SayGlowIntro(21, "MUIntro24");
            return;
        case 21:
            StopIntroGlow();
            PutFlag(kSolvedPageKey);
            return;
        case kVoiceFreeIntro:
            StartIntroGlow(2);
            SayGlowIntro(23, "MUIntro31");
            return;
        case 23:
            StopIntroGlow();
            // The glow has just been stopped, so this line uses the fixed place instead of the
            // glow's bounds.
            SayIntro(24, "MUIntro32", nullptr);
            return;
        case 24:
            PutFlag(kFreePlayKey);
            return;
        case kVoiceLeave:
            LeaveForHub();
            return;
        default:
            return;
    }
}

// An introduction cut short counts as heard: stopped in state 15, it stores kPracticeKey although
// MUIntro14 was not spoken. States 3 and 25 are in the range but have no flag, so they are only
// silenced. The glow is stopped whatever the state.
void MUScreen::CommitIntroFlags() {
    if (voiceState >= 3 && voiceState <= 25) {
        if (const u32 flag = IntroFlagOf(voiceState)) PutFlag(flag);
        StopVoice();
        voiceState = 0;
    }
    StopIntroGlow();
}
