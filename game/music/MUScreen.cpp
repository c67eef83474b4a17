/*
 * Runs the band room from entry to exit and answers the small requests that the keyboard and the
 * recorder make of their host. Entering reads the solved slots, then either loads the room at once
 * or pushes the establishing scene, whose return loads it. Leaving undoes whichever of these
 * stages was reached, so it can run again after it has finished. The host calls test the sprites,
 * buttons and sound objects they use, because those pointers are null until the room is loaded.
 */
#include "game/music/MUScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/MUEstablishScreen.h"
#include "game/music/MUTransportButton.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

constexpr u32 kHighestLevel = kMusicLevels - 1;
// With 7 slots solved the child still counts as a novice, with 8 no longer.
constexpr u32 kNoviceBelow = 8;
constexpr u32 kLeaveLines = 6;
constexpr u8 kLeaveColour = 248;
constexpr int kLeavePlace = 2;
constexpr u16 kButtonClick = 3022;
constexpr u16 kPlaybackCue = 3060;
constexpr double kAfterCue = 0.1;
constexpr double kCueCheckEvery = 1.0 / 60.0;

PlayerDataFile* PlayerFile() {
    App* app = TheApp();
    return app ? app->playerFile : nullptr;
}

// key followed by the digit.
std::string NumberedKey(const char* key, u32 digit) { return key + std::to_string(digit); }

}  // namespace

// The entry matches currentSlot, which starts at 0.
MUScreen::MUScreen() : songEntry(kSongSlotOrder[0]) {}

// After an earlier Leave this call finds no scene and loaded_ false, so just the base's part runs
// again.
MUScreen::~MUScreen() { MUScreen::Leave(); }

u16 MUScreen::GetScreenId() { return kScreenMusic; }

u32 MUScreen::GetDifficultyKey() { return kDifficultyKey; }

// The marker takes its frame from the field the base has set, not from the argument. It is null
// until the room is loaded.
void MUScreen::SetDifficulty(u32 level) {
    Screen::SetDifficulty(level);
    if (levelMarker) levelMarker->SetFrame(difficulty);
}

void MUScreen::Enter() {
    Screen::Enter();
    // The level indexes the slots, the faces and the offsets: a stored level out of
    // range counts as the nearest one, and the record stays as it is.
    difficulty = std::min(difficulty, kHighestLevel);
    // Must come before the count, which decides novice from these bytes.
    ReadSolved();
    const auto solvedCount = std::count_if(std::begin(solved), std::end(solved), [](u8 s) { return s != 0; });
    novice = solvedCount < i32(kNoviceBelow) ? 1 : 0;
    PlayerDataFile* file = PlayerFile();
    // The scene is skipped only when the player's file has the been-there record and lacks the
    // first-time one. Without a file each entry counts as a first visit.
    if (file && file->Has(kBeenThereKey) && !file->Has(kFirstTimeKey)) {
        Load();
        return;
    }
    DisableInput();
    establishScreen = new MUEstablishScreen;
    TheApp()->PushScreen(establishScreen);
}

// Get answers 0 on success. On any other answer the array is cleared, so a partial read cannot
// leave stray solved slots, and the cleared record is stored for the next entry.
void MUScreen::ReadSolved() {
    PlayerDataFile* file = PlayerFile();
    if (file && file->Get(kSolvedKey, solved, sizeof solved) == 0) return;
    std::fill(std::begin(solved), std::end(solved), u8(0));
    if (file) file->Put(kSolvedKey, solved, sizeof solved);
}

// The scene is deleted and its pointer cleared before Load, so that a later Leave takes the path
// for a loaded room. Input, disabled in Enter, is turned on again here.
void MUScreen::ChildReturned(i32 result) {
    delete establishScreen;
    establishScreen = nullptr;
    Screen::ChildReturned(result);
    inputEnabled = 1;
    Load();
}

void MUScreen::Leave() {
    if (establishScreen) {
        // Left while the scene is still pushed: nothing of the band room was made.
        delete establishScreen;
        establishScreen = nullptr;
        Screen::Leave();
        return;
    }
    if (!loaded_) {
        Screen::Leave();
        return;
    }
    // Cleared first, so that a second Leave stops at the test above. The timers go next, before
    // the objects their events would act on.
    loaded_ = false;
    CancelTimers();
    // The recorder goes before the keyboard it is attached to.
    if (recording) {
        // The transport is stopped before saving, and both happen while the keyboard still exists.
        recording->StopTransport();
        recording->Save(PlayerFile());
        recording.reset();
    }
    if (keyboard) keyboard->ReleaseSounds();
    keyboard.reset();
    ReleaseRequest();
    Screen::Leave();
    DeleteOwned();
}

// The list holds pointers because CancelLater takes the id by reference. The three players' ids
// are written out one by one, so a change of kBandPlayers needs a change here too.
void MUScreen::CancelTimers() {
    for (u16* id : {&checkTimerId, &skivTimerId, &tipTimerId, &bandTimerIds[0], &bandTimerIds[1], &bandTimerIds[2],
                    &glideTimerId, &idleTimerId, &hintTimerId}) {
        CancelLater(*id);
    }
}

// requestSound stands for the pair: when it is null nothing is done. The wave stops talking and
// the manager lets go of both sounds before they are deleted. Clearing the pointer also makes
// RequestLoaded answer false.
void MUScreen::ReleaseRequest() {
    if (!requestSound) return;
    if (waveSprite) waveSprite->StopTalking();
    if (soundManager) {
        soundManager->ReleaseSoundObject(requestSound);
        soundManager->ReleaseSoundObject(sungSound);
    }
    delete requestSound;
    delete sungSound;
    requestSound = nullptr;
    sungSound = nullptr;
}

void MUScreen::BackPressed() {
    // Input is disabled below, so a second press during the leave line or the fade ends here.
    if (!inputEnabled) return;
    CommitIntroFlags();
    DisableInput();
    // A leave line is a matter of chance, and is considered only when no voice state is active and
    // no request is loaded. Otherwise the screen leaves at once.
    if (voiceState == 0 && !requestSound && RandomBelow(2) == 0) {
        HideCursorAndStopHelp();
        voiceState = kVoiceLeave;
        // RandomBelow gives 0 to 5, so the keys run from MULeave1 to MULeave6.
        const std::string key = NumberedKey("MULeave", RandomBelow(kLeaveLines) + 1);
        PlayVoice(key.c_str(), kLeaveColour, kLeavePlace, kCaptionByOption);
        // The screen stays up while the line is spoken, with voiceState marking it as the leave
        // line.
        return;
    }
    LeaveForHub();
}

void MUScreen::LeaveForHub() {
    StopGlows();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenMusic, 0), 0);
}

void MUScreen::StopGlows() {
    if (thumbGlow) thumbGlow->StopGlow(1);
    if (introGlow) introGlow->StopGlow();
}

void MUScreen::ShowKeyPicture(i16 note, bool shown) {
    // The range test must come first, as the note indexes the array. A note out of range or
    // without a picture is ignored.
    if (!IsMusicNote(note) || !keySprites[note]) return;
    if (shown) {
        keySprites[note]->Show(true);
    } else {
        keySprites[note]->Hide(true);
    }
}

void MUScreen::ShowChordPicture(i16 chord, bool shown) {
    if (!IsMusicChord(chord) || !chordSprites[chord]) return;
    if (shown) {
        chordSprites[chord]->Show(true);
    } else {
        chordSprites[chord]->Hide(true);
    }
}

void MUScreen::RefreshStage() {
    if (stage) stage->Refresh(1);
}

// The first player answers for the whole band. The result is the sequence asked for, which need
// not be the one on show, or -1 when the sprite does not exist.
i16 MUScreen::RequestedSequence(BandRoomActor actor) {
    SequenceSprite* sprite = actor == BandRoomActor::kBand  ? bandSprites[0]
                             : actor == BandRoomActor::kTip ? tipSprite
                                                            : skivSprite;
    return sprite ? i16(sprite->GetWantedSequence()) : i16(-1);
}

void MUScreen::SetSequence(BandRoomActor actor, i16 sequence) {
    switch (actor) {
        case BandRoomActor::kBand:
            SetBandSequence(sequence);
            break;
        case BandRoomActor::kTip:
            SetTipSequence(sequence);
            break;
        case BandRoomActor::kSkiv:
            SetSkivSequence(sequence);
            break;
    }
}

void MUScreen::ShowInstrument(i16 number) {
    // A negative number leaves the picture as it is; cast to u32 it would become a huge frame
    // number.
    if (instrumentsSprite && number >= 0) instrumentsSprite->SetFrame(u32(number));
}

void MUScreen::PlayButtonClick() {
    if (soundList) soundList->PlaySound(kButtonClick, kCueVolume);
}

void MUScreen::LightTransport(TransportButton button, bool lit) {
    MUTransportButton* target = button == TransportButton::kPlay ? playButton : recButton;
    Sprite* sprite = button == TransportButton::kPlay ? playButtonSprite : recButtonSprite;
    // Without the button nothing changes and the stage is not refreshed.
    if (!target) return;
    target->lit = lit ? 1 : 0;
    // The lit state lives in the button, so its sprite has to be told that its look changed before
    // the stage is refreshed.
    if (sprite) sprite->SetChangeFlags(kSpriteLookChanged);
    RefreshStage();
}

// Checks sixty times a second until the cue falls silent, then waits a further tenth of a second.
// That last wait also happens when the cue was not playing or there is no sound manager.
void MUScreen::WaitForPlaybackCue() {
    while (soundManager && soundManager->IsSoundPlaying(kPlaybackCue)) Wait(kCueCheckEvery);
    Wait(kAfterCue);
}

void MUScreen::CancelMouse() {
    App* app = TheApp();
    if (!app || !app->dispatcher) return;
    Point nowhere{0, 0};
    app->dispatcher->CancelMouse(&nowhere);
}

void MUScreen::ShowMessage(u16 stringIndex) {
    // The local string keeps the characters alive for the length of the dialog call.
    const String text = AppString(stringIndex);
    ShowMessageDialog("", text.CStr());
}
