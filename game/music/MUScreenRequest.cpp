// A song request on the staff: its outline, its notes revealed as the Skiv names them
// (or as the spoken request reaches its markers), the checks of the child's notes
// against it, and its recording for the solved celebration and the sing-along.
#include "engine/core/SystemUtil.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/MUScreen.h"
#include "game/music/model/FeedbackKeys.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"
#include "game/music/model/NoteChecks.h"

namespace {

constexpr u32 kSpokenRequestLevel = 3;
constexpr u16 kRequestSoundId = 300;
constexpr u16 kSungSoundId = 0;
constexpr u32 kSound = FourCC("SOUN");
constexpr u32 kVoice = FourCC("VOIC");
constexpr u32 kSungBufferBytes = 1024;
constexpr i16 kRequestPriority = 128;
constexpr double kAmbienceBackSeconds = 1.0;

// Codes carried by the recording's notice: a finish of its own accord can lead on to the Solved
// page, while the end of a fade only clears up.
constexpr i32 kSoundFinished = -2;
constexpr i32 kSoundFadeEnded = -3;

// These numbers lie outside the 3 to 25 that CommitIntroFlags cuts short, so starting a recording
// does not stop a feedback line or store a flag for it.
constexpr u32 kVoiceTooHigh = 27;
constexpr u32 kVoiceTooLow = 28;
constexpr u32 kVoiceWrong = 29;
constexpr u32 kVoicePraise = 30;
constexpr u8 kFeedbackColour = 248;
constexpr int kFeedbackPlace = 2;
constexpr u8 kIntroColour = 243;
constexpr int kIntroPlace = 3;

constexpr i16 kSkivWaits = 1;
constexpr i16 kSkivDisappointed = 14;
constexpr i16 kBandRests = 4;
constexpr i16 kBandCountsIn = 8;
constexpr i16 kTipAtRest = 0;

constexpr u32 kPracticeKey = FourCC("MUBP");
constexpr u32 kSolvedPageKey = FourCC("MUBS");

PlayerDataFile* CurrentPlayer() {
    App* app = TheApp();
    return app ? app->playerFile : nullptr;
}

bool PlayerHas(u32 key) {
    PlayerDataFile* file = CurrentPlayer();
    return file && file->Has(key);
}

}  // namespace

bool MUScreen::TipAtRest() { return RequestedSequence(BandRoomActor::kTip) == kTipAtRest; }

// The request is read for the current difficulty, so a change of difficulty needs another call
// before StartRequest.
void MUScreen::LoadRequest(u32 entry) { ReadRequest(entry, difficulty, request); }

// Restarts the loaded request without reading it again. The voice, the marks and the played notes
// are cleared first, so that notes of an earlier attempt are not judged against it.
void MUScreen::StartRequest() {
    StopVoice();
    voiceState = 0;
    attemptOver = 0;
    if (keyboard) {
        keyboard->feedbackGiven = 0;
        keyboard->playedCount = 0;
    }
    if (staff) {
        staff->ClearPlayed();
        staff->ClearRequest();
    }
    requestShown = 0;
    PresentRequest();
}

// Level 3 speaks the whole request as one file, whose markers reveal the notes through VoiceDone.
// At the other levels one note is named here, and FollowLine asks for the next as each line ends.
// With the tip at rest nothing is shown.
void MUScreen::PresentRequest() {
    if (TipAtRest()) return;
    ShowRequestOutline();
    if (difficulty == kSpokenRequestLevel) {
        voiceState = kVoiceSpokenRequest;
        SkivSayFile(SpokenRequestBase(songEntry, request.id, request.longForm != 0).c_str());
        return;
    }
    SayNextNote();
}

void MUScreen::ShowRequestOutline() {
    if (staff) {
        staff->ClearPlayed();
        staff->SetColouredRequest(difficulty == 0);
        for (u32 i = 0; i < request.noteCount; ++i) staff->AddOutline(request.notes[i]);
    }
    requestNotesShown = 0;
    if (keyboard) keyboard->playedCount = 0;
}

// A request of three notes is named in three calls. The third raises requestNotesShown to 3 and so
// sets requestShown, and when that line ends FollowLine calls ShowRestOfRequest instead of coming
// back here.
void MUScreen::SayNextNote() {
    if (Busy() || mode != kMusicScale) {
        SetSkivSequence(kSkivWaits);
        return;
    }
    if (requestNotesShown >= request.noteCount) return;
    // The name is picked before RevealNextNote moves the index on; the other way round, the voice
    // would name the note after the one shown.
    SkivSayLine(NoteNameKey(request.notes[requestNotesShown], difficulty).c_str());
    RevealNextNote();
}

void MUScreen::RevealNextNote() {
    if (TipAtRest() || requestNotesShown >= request.noteCount) return;
    if (staff) staff->AddRequestNote(request.notes[requestNotesShown]);
    ++requestNotesShown;
    if (requestNotesShown >= request.noteCount) requestShown = 1;
}

void MUScreen::ShowRestOfRequest() {
    if (TipAtRest() || mode != kMusicScale) return;
    for (u32 i = requestNotesShown; i < request.noteCount; ++i) {
        if (staff) staff->AddRequestNote(request.notes[i]);
    }
    requestNotesShown = request.noteCount;
    requestShown = 1;
    // Notes played while the request was still being revealed may already match it. On a match
    // CheckSolved loads a recording, which the next test sees, so the introduction is not spoken
    // over the celebration.
    if (!requestSound) CheckSolved();
    if (requestSound || PlayerHas(kPracticeKey)) return;
    voiceState = kVoiceRequestIntro;
    PlayVoice("MUIntro11", kIntroColour, kIntroPlace, kCaptionByOption);
}

// requestShown lets a request be solved only once its last note is out, and it is cleared on
// success, so a further call returns at once until a request has been fully shown again.
void MUScreen::CheckSolved() {
    if (!requestShown || !keyboard) return;
    if (requestSound) {
        ReleaseRequest();
        FadeAmbienceBack();
    }
    if (!IsSolved(keyboard->playedNotes, keyboard->playedCount, request)) return;
    if (currentSlot < kThumbSlots) solved[currentSlot] = 1;
    if (PlayerDataFile* file = CurrentPlayer()) file->Put(kSolvedKey, solved, sizeof solved);
    if (staff) staff->ClearRequest();
    requestShown = 0;
    attemptOver = 1;
    keyboard->feedbackGiven = 1;
    PlayRequest(false);
    if (hintButtonSprite) hintButtonSprite->Hide(true);
}

// Gathers the state and leaves the decision to JudgeAttempt. The two flags are only raised here;
// StartRequest lowers them for the next attempt.
void MUScreen::CheckAttempt() {
    if (!keyboard) return;
    AttemptState state;
    state.feedbackGiven = keyboard->feedbackGiven != 0;
    state.attemptOver = attemptOver != 0;
    state.requestShown = requestShown != 0;
    state.voiceIdle = voiceState == 0;
    state.secondsSinceLastNote = GetSeconds() - keyboard->lastNoteTime;
    const AttemptJudgement judgement = JudgeAttempt(keyboard->playedNotes, keyboard->playedCount, request, state);
    if (judgement.setFeedbackGiven) keyboard->feedbackGiven = 1;
    if (judgement.setAttemptOver) attemptOver = 1;
    switch (judgement.line) {
        case AttemptLine::kTooHigh:
            SayFeedback(kVoiceTooHigh, TooHighKey(judgement.played, judgement.expected));
            break;
        case AttemptLine::kTooLow:
            SayFeedback(kVoiceTooLow, TooLowKey(judgement.played, judgement.expected));
            break;
        case AttemptLine::kWrongAttempt:
            SayFeedback(kVoiceWrong, WrongAttemptKey());
            SetSkivSequence(kSkivDisappointed);
            break;
        case AttemptLine::kNone:
            break;
    }
}

void MUScreen::SayFeedback(u32 state, const std::string& key) {
    voiceState = state;
    PlayVoice(key.c_str(), kFeedbackColour, kFeedbackPlace, kCaptionByOption);
}

void MUScreen::PlayRequest(bool full) {
    // An introduction still being spoken is cut off and counted as heard, so that it does not run
    // into the recording.
    CommitIntroFlags();
    // A recording still loaded would be lost to its channel.
    ReleaseRequest();
    App* app = TheApp();
    const std::string name = full ? RequestRecordingName(songEntry) : SolvedRecordingName(songEntry);
    requestSound = new AfcSound(kRequestSoundId, kSound, name.c_str(), app ? app->voiceStreamBytes : kVoiceStreamBytes);
    requestSound->doneType = kMusicRequestNotice;
    requestSound->SetNotifyTarget(this);
    requestSound->priority = kRequestPriority;
    sungSound = new AfcSound(kSungSoundId, kVoice, SungTrackName(songEntry).c_str(), kSungBufferBytes);
    sungSound->Open();
    // The recording is only prepared at this point; StartRequestRecording is what plays it, once
    // the band has been set counting in.
    SetBandSequence(kBandCountsIn);
}

void MUScreen::StartRequestRecording() {
    if (!requestSound) return;
    if (soundManager) {
        soundManager->StopSound(kAmbienceSoundId);
        soundManager->PlaySound(requestSound, 0);
    }
    // Stamped as the recording starts, so both tracks count from the same moment. The sung track
    // is not given to the sound manager here; in sing mode it drives the wave sprite.
    if (sungSound) sungSound->startTime = GetSeconds();
    if (mode == kMusicSing && waveSprite) waveSprite->StartTalking(sungSound);
}

void MUScreen::OnRequestNotice(const Event& event) {
    const i32 code = event.ParamI32();
    if (code != kSoundFinished && code != kSoundFadeEnded) return;
    ReleaseRequest();
    FadeAmbienceBack();
    if (code == kSoundFinished) {
        SetSkivSequence(kSkivWaits);
        SetBandSequence(kBandRests);
    }
    CheckAllSolved(true);
    if (code != kSoundFinished) return;
    // Praise is kept for players who already have the Solved page's flag; for the others
    // SayFirstVisitLine has that page's introduction to speak.
    if (PlayerHas(kSolvedPageKey)) SayFeedback(kVoicePraise, PraiseKey());
    if (!Busy()) SwitchMode(kMusicSolved);
}

// Clears up as a finished recording does, but without the praise or the change of page. With no
// recording loaded the characters are left as they are.
void MUScreen::StopRequest() {
    if (!requestSound) return;
    ReleaseRequest();
    FadeAmbienceBack();
    SetSkivSequence(kSkivWaits);
    SetBandSequence(kBandRests);
    CheckAllSolved(true);
}

void MUScreen::FadeAmbienceBack() {
    if (soundManager && ambience) {
        soundManager->FadeSound(kAmbienceSoundId, ambience->volume, ambience->pan, kAmbienceBackSeconds);
    }
}
