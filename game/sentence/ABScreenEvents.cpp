// The screen's events: button commands, its own timers, the end of play-list sounds and
// of voice lines, and the ways out (back to the hub, on to the certificate).
#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/ShowCertificateScreen.h"

using namespace ab_layout;

// The base class sees each event first, and what it takes never reaches the screen's own cases.
// True means handled, so the default branch leaves unknown ids to the caller.
bool ABScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    const u32 type = event->type;
    // Thumbnail buttons use consecutive ids counted from kABFirstThumbnail, so the offset is the
    // slot: event 716 picks slot 5.
    if (type >= kABFirstThumbnail && type < kABFirstThumbnail + kStorySlots) {
        ChooseStory(type - kABFirstThumbnail);
        return true;
    }
    switch (type) {
        case kABSoundEnded:
            // The end of another play-list sound is consumed too, but only the solved sound moves
            // the puzzle on.
            if (event->ParamU32() == kSoundSolved) SentenceSolved();
            return true;
        case kABRevealStep:
            RevealStep();
            return true;
        case kABSlideIn:
            SlideInLevel();
            return true;
        case kABSlideOver:
            // A nonzero slideTimer makes IsBusy true, so clearing it lets the buttons work again
            // after a level slide.
            slideTimer = 0;
            return true;
        case kABReminder:
            Reminder();
            return true;
        case kABIdleCheck:
            IdleCheck();
            return true;
        case kABRobotMove:
            RobotMoves();
            return true;
        case kABRobotTurnBack:
            RobotTurnsBack();
            return true;
        case kABRobotDone:
            RobotRunEnded();
            return true;
        case kABViewChanged:
            EndViewChange();
            return true;
        case kABPrintButton:
            ToggleChooser();
            return true;
        case kABPrintColour:
        case kABPrintBlackWhite:
            PrintChosen(type == kABPrintColour);
            return true;
        case kABPrintCancel:
            CloseChooser();
            return true;
        case kABReplayButton:
            Replay();
            return true;
        case kABBackToThumbnails:
            BackToThumbnails();
            return true;
        case kABVoiceButton:
            ReadAloud();
            return true;
        case kScreenBackPressed:
            GoBack();
            return true;
        case kScreenVoiceEnded:
            VoiceDone(event);
            return true;
        case kScreenCertificatePressed:
            ShowCertificate();
            return true;
        default:
            return false;
    }
}

void ABScreen::ChooseStory(u32 slot) {
    if (IsBusy() || !IsActive() || view != kViewThumbnails) return;
    // Disarmed before the level test, so even a click that picks no story cancels the reminder.
    reminderArmed = 0;
    // Other levels' thumbnails stay in the item list off screen.
    if (slot / kStoriesPerLevel != Level()) return;
    if (soundList) soundList->PlaySound(kSoundStoryChosen, -1);
    // Set before ShowView, because the current story and its names are looked up through this
    // slot.
    currentSlot = slot;
    // A finished story opens on its full text; an unfinished one opens on the puzzle.
    ShowView(progress.IsStoryDone(slot) ? kViewStory : kViewPuzzle);
}

// Clears the done flags of the current slot only, and does so before the view changes, so the
// puzzle opens with no sentence of this story marked as solved.
void ABScreen::Replay() {
    if (IsBusy() || !IsActive()) return;
    if (soundList) soundList->PlaySound(kSoundClick, -1);
    replaying = 1;
    // The player's record keeps the old bytes until a sentence is solved again.
    for (u32 k = 0; k < StoryProgress::kSentences; ++k) progress.SetSentenceDone(currentSlot, k, false);
    ShowView(kViewPuzzle);
}

void ABScreen::BackToThumbnails() {
    if (IsBusy() || !IsActive()) return;
    if (soundList) soundList->PlaySound(kSoundClick, -1);
    ShowView(kViewThumbnails);
}

void ABScreen::GoBack() {
    if (!IsActive()) return;
    // Input goes off before anything else, so a second press fails the IsActive test and cannot
    // start leaving twice.
    DisableInput();
    // Half the time a farewell line plays first. The screen then stays until VoiceDone sees
    // kVoiceLeaving and calls LeaveForHub; otherwise it leaves at once.
    if (RandomBelow(2) == 0) {
        HideCursorAndStopHelp();
        PlayRandomLine("MULeave", kLeaveLines, kVoiceLeaving);
        return;
    }
    LeaveForHub();
}

void ABScreen::LeaveForHub() {
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenSentence, 0), 0);
}

void ABScreen::ShowCertificate() { ShowCertificateScreen(*this); }

void ABScreen::VoiceDone(Event* event) {
    // Only an end event carrying -2 counts; with another value the voice state stays as it was.
    if (event->ParamI32() != -2) return;
    // The state is copied and cleared before the switch because the branches start new lines and
    // set voiceState again. Clearing it afterwards would wipe the new value and break the chain,
    // such as whole story, comment, then StoryEnding.
    const u32 ended = voiceState;
    voiceState = kVoiceNone;
    robotTalking = 0;
    switch (ended) {
        case kVoiceSentence:
            AfterSentenceLine();
            break;
        case kVoiceReading:
            ReadingStep();
            break;
        case kVoiceWholeStory:
            // For story 7 the key becomes ABComm07.
            PlayLine(StoryName("ABComm^0").CStr(), kCaptionByOption);
            voiceState = kVoiceComment;
            break;
        case kVoiceComment:
            StoryEnding();
            break;
        case kVoiceLeaving:
            LeaveForHub();
            break;
        default:
            NextIntroLine(ended);
            break;
    }
}

void ABScreen::StoryEnding() {
    PlayerDataFile* player = TheApp()->playerFile;
    // Without a player file the test for the record also passes, so the introduction plays then as
    // well.
    if (!IsBusy() && view == kViewStory && !(player && player->Has(FourCC("ABBS"))))
        PlayIntro("ABIntro20", kVoiceStoryIntro, false);
    // Checked whether or not the introduction plays. An existing button means the certificate was
    // already set up, so it is not created again.
    if (AllStoriesDone() && !certificateButton) CreateCertificateAndPost(kCertificateAfterComment);
}

void ABScreen::CreateCertificateAndPost(double delay) {
    CreateCertificateButton();
    // The posted event is the same one a press of the certificate button sends, so the certificate
    // opens by itself after the delay. Without a timer queue, only the button remains.
    Event certificate = MakeEvent(this, this, kScreenCertificatePressed);
    if (TheApp()->timerQueue) TheApp()->timerQueue->PostEvent(delay, 1, &certificate, this);
}
