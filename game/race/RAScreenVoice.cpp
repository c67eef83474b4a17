// The voice sequencer: what follows the end of each line, the introduction that walks
// the child through the screen, and the reminder that points at the levels again.
#include <cstring>

#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

constexpr double kHeadStaysUp = 1.0;
constexpr double kNextTick = 1.0;
constexpr double kFirstReminder = 20.0;
constexpr double kReminderEvery = 40.0;
constexpr double kReminderRetry = 2.0;
// Lines that speak of the whole screen take the top caption place.
constexpr int kWideCaption = 3;

}  // namespace

// Decides what follows a finished line from the state it was spoken under; events with a parameter
// other than -2 are ignored. After a race the lines form a chain: winner line, then the lose line
// if the computer won, then the end line, then the head goes down a second later.
void RAScreen::VoiceDone(Event* event) {
    if (event->ParamI32() != -2) return;
    const u32 state = voiceState;
    // Cleared before the switch, because the next line sets its own state there and a later
    // clearing would wipe it out.
    voiceState = kRaceNoLine;
    for (TalkingSprite* speaker : {announcer, boHead, nyHead}) {
        if (speaker) speaker->StopTalking();
    }
    switch (state) {
        case kRaceStartLine:
            // The race may have been called off while the announcer spoke; the computer then stays
            // where it is.
            if (racing) StartComputer();
            break;
        case kRaceWinnerLine:
            if (winner == playerRacer) {
                SayEndLine();
            } else {
                SayLoseLine();
            }
            break;
        case kRaceEndLine:
        case kRaceHeadChatter:
            PostRaceEvent(this, kRaceHeadDown, kHeadStaysUp);
            break;
        case kRaceLoseLine:
            SayEndLine();
            break;
        case kRaceCommentLine:
            // The next commentary tick is counted from the end of a comment, so comments cannot
            // overlap however long one lasts.
            PostCommentary(kNextTick);
            break;
        default:
            IntroLineDone(state);
            break;
    }
}

void RAScreen::StartComputer() {
    TheApp()->PlayMusic(kCheerMusic, FourCC("SOUN"), kCheerMusicFile, nullptr);
    TheApp()->CrossFadeMusic();
    PlaySound(kSoundRaceStart);
    computerRacer->StartRoute();
    StartDecisionClock();
    // StartRace left this at 0; setting it now keeps the time of the announcer's start line out of
    // the race time.
    raceStart = RaceNow();
}

// Each case handles the end of the line spoken under that state, moves the glow or flags and
// starts the next line, which brings control back here through VoiceDone. A state with no case
// ends the chain.
void RAScreen::IntroLineDone(u32 state) {
    switch (state) {
        case kRaceIntroFirst:
            introGlows->StopGlow();
            IntroSay("RAIntro5", kRaceIntroRiders);
            break;
        case kRaceIntroRiders:
            // The glow moves before IntroSay is called, because the caption is placed by the
            // glow's bounds.
            ShowIntroGlow(1, kLayerFinishLine);
            if (boBearer->IsShown()) LowerBearer(boBearer);
            IntroSay("RAIntro6", kRaceIntroReturn);
            break;
        case kRaceIntroReturn:
            IntroSay("RAIntro7", kRaceIntroNy);
            break;
        case kRaceIntroNy:
            ShowIntroGlow(2, introGlows->GetLayer());
            if (nyBearer->IsShown()) LowerBearer(nyBearer);
            IntroSay("RAIntro8", kRaceIntroNyFlag);
            break;
        case kRaceIntroNyFlag:
            IntroSay("RAIntro9", kRaceIntroBO);
            break;
        case kRaceIntroBO: {
            introGlows->StopGlow();
            SequenceSprite* mine = PlayerBearer();
            // The introduction has lowered the flags it found raised, so the player's own has to
            // come back. If the other flag is still up it is lowered; if the player's is on its
            // way down, it is turned round.
            SequenceSprite* other = mine == nyBearer ? boBearer : nyBearer;
            if (other->IsShown()) {
                LowerBearer(other);
            } else if (mine->GetPlayingSequence() == kBearerLowering) {
                // The event type changes before the sequence plays, so its end is reported as a
                // raising and not as the lowering it replaces.
                mine->doneEvent.type = kRaceBearerRaised;
                mine->PlaySequence(kBearerRaising);
            }
            IntroSay("RAIntro10", kRaceIntroGo);
            break;
        }
        case kRaceIntroGo:
            levelGlow->StartGlow(kLevelGlowStep);
            IntroSay("RAIntro11", kRaceIntroLevels);
            break;
        case kRaceIntroLevels:
            // The levels line ends two ways. On the first pass the introduction closes and a
            // reminder is posted for 20 seconds later; when the reminder spoke the line, the talk
            // goes on to the tabs.
            if (reminder) {
                levelGlow->StopGlow(1);
                ShowIntroGlow(4, kLayerIntroGlows);
                IntroSay("RAIntro12", kRaceIntroTabs);
                break;
            }
            PostReminder(kFirstReminder);
            if (PlayerDataFile* file = TheApp()->playerFile) {
                file->Remove(FourCC("RAFT"));
                // The record holds no data, so its presence is all that can be read back.
                file->Put(FourCC("RABT"), nullptr, 0);
            }
            break;
        case kRaceIntroTabs:
            ShowIntroGlow(3, introGlows->GetLayer());
            IntroSay("RAIntro13", kRaceIntroLastTab);
            break;
        case kRaceIntroLastTab:
            introGlows->StopGlow();
            levelGlow->StartGlow(kLevelGlowStep);
            // Reset so that the flag is raised afresh by each reminder; the next one comes 40
            // seconds later.
            reminder = 0;
            PostReminder(kReminderEvery);
            break;
        default:
            break;
    }
}

void RAScreen::ShowIntroGlow(u32 frame, i16 layer) {
    introGlows->SetFrame(frame);
    // Callers that want the glow to stay on its layer pass the layer it already has, and nothing
    // is moved.
    if (introGlows->GetLayer() != layer) introGlows->SetLayer(layer);
    introGlows->StartGlow(kIntroGlowStep);
}

// Every introduction line is captioned over what it points at: the levels for the
// level line, the intro glow otherwise, but the two that speak of the whole screen.
void RAScreen::IntroSay(const char* key, u32 state) {
    voiceState = state;
    if (std::strcmp(key, "RAIntro5") == 0 || std::strcmp(key, "RAIntro10") == 0) {
        PlayVoice(key, kIntroColour, CaptionPosition(kWideCaption), kCaptionByOption);
        return;
    }
    const bool levels = state == kRaceIntroLevels;
    PlayIntroLine(key, state, levels ? levelGlow->GetVisibleBounds() : introGlows->GetVisibleBounds());
}

void RAScreen::PostReminder(double delay) {
    // Only one reminder may wait at a time, so a new one replaces the last.
    CancelRaceTimer(reminderTimer);
    reminderTimer = PostRaceEvent(this, kRaceReminder, delay);
}

void RAScreen::Reminder() {
    // Returns without posting again, so the reminders end once StartRace has cleared introRunning.
    if (!introRunning || !inputEnabled) return;
    // While a line is being spoken or help is open, the reminder tries again every 2 seconds and
    // does not talk over it.
    if (voiceState != kRaceNoLine || helpMode) {
        PostReminder(kReminderRetry);
        return;
    }
    // Raised before the line plays, so that its end leads IntroLineDone on to "RAIntro12".
    reminder = 1;
    PlayIntroLine("RAIntro11", kRaceIntroLevels, levelGlow->GetVisibleBounds());
}
