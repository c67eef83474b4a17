// The band room's dispatcher: its commands, the characters' notifications and timers,
// the thumbnail glide, the end of a cross-fade and the idle line.
#include <string>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "game/music/MUScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

// Routes the screen's events to the methods that act on them. An event goes to the base class
// first, then HandleEvent, HandleScreenEvent and HandleCommand in turn, and the returned flag says
// whether it counts as handled. Commands that change the page, print or start a request share one
// gate, SubScreensOpen, and one click sound. The idle line runs on a timer that renews itself
// through PostIdle.
constexpr u16 kButtonClick = 3022;
constexpr u16 kThumbClick = 3025;
constexpr u32 kLastThumbCommand = kMusicFirstThumbCommand + kThumbSlots - 1;
constexpr double kIdleAfter = 120.0;
constexpr u32 kIdleSpread = 61;
constexpr u32 kIdleLines = 8;
constexpr u8 kIdleColour = 248;
constexpr int kIdlePlace = 2;
constexpr u32 kVoiceIdle = 32;

}  // namespace

bool MUScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kScreenBackPressed:
            BackPressed();
            return true;
        case kScreenVoiceEnded:
            VoiceDone(*event);
            return true;
        case kScreenCertificatePressed:
            return ShowCertificateScreen(*this, [this] { StopGlows(); });
        default:
            return HandleScreenEvent(event);
    }
}

bool MUScreen::HandleScreenEvent(Event* event) {
    const u32 type = event->type;
    switch (type) {
        case kMusicPlayKeyCommand:
        case kMusicStopKeyCommand:
        case kMusicRecordKeyCommand:
            // The key commands are swallowed while input is off or no recording exists. They start
            // or stop outright, unlike the play and record buttons in HandleCommand, which toggle.
            if (!inputEnabled || !recording) return true;
            if (type == kMusicPlayKeyCommand) recording->StartPlayback();
            if (type == kMusicStopKeyCommand) recording->StopTransport();
            if (type == kMusicRecordKeyCommand) recording->StartRecording();
            return true;
        case kPlayNextRecordedEvent:
            if (recording) recording->HandleEvent(*event);
            return true;
        case kMusicSkivStep:
            OnSkivStep();
            return true;
        case kMusicSkivIdle:
            OnSkivIdle();
            return true;
        case kMusicTipStep:
            OnTipStep();
            return true;
        case kMusicTipIdle:
            OnTipIdle();
            return true;
        case kMusicBandStep:
            OnBandStep(*event);
            return true;
        case kMusicBandTimer:
            OnBandTimer(*event);
            return true;
        case kMusicPellorStep:
            OnPellorStep();
            return true;
        case kMusicHintTimer:
            OnHintTimer();
            return true;
        case kMusicRequestNotice:
            OnRequestNotice(*event);
            return true;
        case kMusicCheck:
            CheckAttempt();
            return true;
        case kJamNoticeEvent:
            if (keyboard) keyboard->HandleEvent(*event);
            return true;
        case kNoteOffEvent:
            // Acted on, yet reported unhandled, as is the reveal of a request note.
            if (keyboard) keyboard->HandleEvent(*event);
            return false;
        case kMusicRevealNote:
            RevealNextNote();
            return false;
        // The first half of a level change has ended, so the new page starts to glide in;
        // kMusicGlideIn later settles the layout.
        case kMusicGlideOut:
            GlideInThumbnails();
            return true;
        case kMusicGlideIn:
            GlideDone();
            return true;
        case kMusicFadeDone:
            FinishSwitch();
            return true;
        case kMusicIdle:
            IdleMoment();
            return true;
        default:
            return HandleCommand(type);
    }
}

// Shared by the commands below and ThumbnailChosen, so neither can change the page while the
// screen is busy or input is off.
bool MUScreen::SubScreensOpen() { return !Busy() && inputEnabled; }

// The first switch deals with the transport and turns away unknown types. The six commands that
// break out of it go through the gate and the click before the second switch acts.
bool MUScreen::HandleCommand(u32 type) {
    if (type >= kMusicFirstThumbCommand && type <= kLastThumbCommand) {
        // The distance from the first thumbnail command is the slot number, so the first command
        // plus 5 means slot 5.
        ThumbnailChosen(type - kMusicFirstThumbCommand);
        return true;
    }
    switch (type) {
        case kMusicPlayCommand:
            if (!recording) return true;
            // A press during playback stops it, so one button serves for both; the record button
            // works the same way.
            if (recording->playingBack) {
                recording->StopTransport();
            } else {
                recording->StartPlayback();
            }
            return true;
        case kMusicRecordCommand:
            if (!recording) return true;
            if (recording->recordingOn) {
                recording->StopTransport();
            } else {
                recording->StartRecording();
            }
            return true;
        case kMusicStopCommand:
            if (recording) recording->StopTransport();
            return true;
        case kMusicFreePlayCommand:
        case kMusicPrintCommand:
        case kMusicReplayCommand:
        case kMusicBackCommand:
        case kMusicSingCommand:
        case kMusicHintCommand:
            break;
        default:
            return false;
    }
    // A refused command still counts as handled, so it is dropped here and not passed on.
    if (!SubScreensOpen()) return true;
    if (type == kMusicPrintCommand) CommitIntroFlags();
    if (soundList) soundList->PlaySound(kButtonClick, kCueVolume);
    switch (type) {
        case kMusicFreePlayCommand:
            indexHintsOn = 0;
            SwitchMode(kMusicFreePlay);
            break;
        case kMusicPrintCommand:
            PrintSong();
            break;
        case kMusicReplayCommand:
            SwitchMode(kMusicScale);
            break;
        case kMusicBackCommand:
            SwitchMode(kMusicIndex);
            break;
        case kMusicSingCommand:
            SwitchMode(kMusicSing);
            break;
        // This can be nothing but kMusicHintCommand, since the first switch has returned for other
        // types.
        default:
            StartRequest();
            break;
    }
    return true;
}

// Accepts a slot from the page of the current level. With eight songs to a page, slot 10 belongs
// to level 1 and is ignored while difficulty is 0.
void MUScreen::ThumbnailChosen(u32 slot) {
    if (!SubScreensOpen() || mode != kMusicIndex || slot / kSongsPerLevel != difficulty) return;
    if (soundList) soundList->PlaySound(kThumbClick, kCueVolume);
    indexHintsOn = 0;
    // The slot and the song are set before the switch so that the new page finds the chosen song.
    currentSlot = slot;
    songEntry = kSongSlotOrder[slot];
    SwitchMode(solved[slot] != 0 ? kMusicSolved : kMusicScale);
}

// Speaks when nothing else is going on: no voice, request, playback or recording, and the index or
// solved page in view.
void MUScreen::IdleMoment() {
    idleTimerId = 0;
    const bool transport = recording && (recording->playingBack || recording->recordingOn);
    const bool quietPage = mode == kMusicIndex || mode == kMusicSolved;
    if (voiceState == 0 && !Busy() && !requestSound && !transport && inputEnabled && quietPage) {
        // RandomBelow(8) gives 0 to 7, so the key runs from MUIdle1 to MUIdle8.
        const std::string key = "MUIdle" + std::to_string(RandomBelow(kIdleLines) + 1);
        PlayVoice(key.c_str(), kIdleColour, kIdlePlace, kCaptionByOption);
        // A nonzero state keeps the next idle moment silent until the state is back at zero.
        voiceState = kVoiceIdle;
    }
    // Posted whether or not a line was said, so a busy moment skips one turn without ending the
    // chain.
    PostIdle();
}

// Waits 120 to 180 seconds, since RandomBelow(61) adds at most 60.
void MUScreen::PostIdle() { idleTimerId = PostLater(kMusicIdle, kIdleAfter + RandomBelow(kIdleSpread)); }
