// The band room's characters: the sequences the screen asks of them, their
// notifications and idle timers, and the Skiv's lines.
#include <initializer_list>

#include "engine/core/Random.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/music/ChannelTalkingSprite.h"
#include "game/music/MUScreen.h"
#include "game/music/MusicDrawing.h"
#include "game/music/MusicSequences.h"
#include "game/music/model/MusicKeyboard.h"

namespace {

// Drives the animated characters by asking their sprites for sequences and choosing what follows
// when a sprite reports a step or an idle timer runs out. The step handlers read the playing
// sequence, so a request made in one call shows its effect in a later one. A line wanted too early
// is parked in pendingSkivLine or pendingSkivFile and said from OnSkivStep once the right sequence
// plays. skivVoice points at a sound its channel owns, so it is checked or cleared before use. A
// timer id of zero means that no timer is pending.
constexpr u32 kAnimation = FourCC("ANMC");
constexpr u16 kSkivLayer = 1601;
constexpr u16 kSkivExtraLayer = 1602;
constexpr u16 kSkivTalkLayer = 1603;
constexpr u32 kSkivStepEvent = kMusicSkivStep;
constexpr u16 kSkivArrives = 0;
constexpr u16 kSkivArrivalSound = 3050;
constexpr u32 kVoiceType = FourCC("VOIC");
constexpr i16 kSkivVoicePriority = 128;

// The Skiv's sequences the screen acts on.
constexpr i16 kSkivArrived = 0;
constexpr i16 kSkivWaits = 1;
constexpr i16 kSkivFidgets = 2;
constexpr i16 kSkivReadiesFile = 3;
constexpr i16 kSkivTellsFile = 4;
constexpr i16 kSkivWaves = 12;
constexpr i16 kSkivLeaves = 17;
constexpr i16 kSkivSpeaks = 18;
// The Skiv's voice states that leaving cuts short.
constexpr u32 kVoiceSkivLine = kVoiceSkivNoteName;
constexpr u32 kVoiceSkivNote = kVoiceSpokenRequest;

constexpr i16 kTipGoes = 1;
constexpr i16 kTipJoins = 2;
constexpr i16 kTipIdleOne = 3;
constexpr i16 kTipIdleTwo = 4;
constexpr i16 kTipPointsOne = 7;
constexpr i16 kTipPointsTwo = 8;

constexpr i16 kBandArrives = 0;
constexpr i16 kBandLooksUp = 1;
constexpr i16 kBandComes = 2;
constexpr i16 kBandTunes = 3;
constexpr i16 kBandRests = 4;
constexpr i16 kBandFirstIdle = 5;
constexpr i16 kBandLastIdle = 7;
constexpr i16 kBandCountsIn = 8;
constexpr i16 kBandPlays = 9;
constexpr i16 kSkivListens = 6;
constexpr i16 kTipListens = 5;

// Idle timers: base seconds plus a whole number of seconds below the spread.
constexpr double kIdleBase = 5;
constexpr u32 kIdleSpread = 4;
constexpr double kArrivedBase = 10;
constexpr u32 kArrivedSpread = 7;

constexpr u32 kPellorSequences = 4;

double IdleDelay() { return kIdleBase + RandomBelow(kIdleSpread); }

bool Is(i16 value, std::initializer_list<i16> among) {
    for (i16 v : among) {
        if (v == value) return true;
    }
    return false;
}

}  // namespace

// The done event and the arrival sound are attached before the first request, so the arrival
// already has both. The talking and extra sprites start hidden and appear when SetSkivSequence is
// asked for kSkivSpeaks.
void MUScreen::CreateSkiv() {
    skivSprite = new SequenceSprite(kSkivSequences, kAnimation, "Mu_Skiv.amc", nullptr, kSkivLayer);
    UseRemapBlitter(skivSprite);
    stage->AddDrawable(skivSprite, 1);
    skivSprite->doneEvent.type = kSkivStepEvent;
    skivSprite->doneEvent.target = this;
    skivSprite->AddSequenceEvent(kSkivArrives, soundList, kSkivArrivalSound);
    skivSprite->RequestSequence(kSkivArrives);
    skivTalkSprite = new ChannelTalkingSprite(kNoSequences, kAnimation, "Mu_SkivB.amc", nullptr, kSkivTalkLayer,
                                              kSkivTalkColumns, kSkivTalkRows, kSkivTalkFrames);
    stage->AddDrawable(skivTalkSprite, 1);
    skivTalkSprite->Hide(true);
    skivExtraSprite = new SequenceSprite(kSkivExtraSequences, kAnimation, "Mu_SkivC.amc", nullptr, kSkivExtraLayer);
    UseRemapBlitter(skivExtraSprite);
    stage->AddDrawable(skivExtraSprite, 1);
    skivExtraSprite->Hide(true);
}

// A hidden Skiv accepts nothing but the arrival, which shows the sprite again. An arrival asked
// for while the sprite is shown is ignored.
void MUScreen::SetSkivSequence(i16 sequence) {
    if (!skivSprite) return;
    if (sequence == kSkivArrived) {
        if (skivSprite->IsShown()) return;
        skivSprite->Show(true);
    }
    if (!skivSprite->IsShown()) return;
    skivSprite->RequestSequence(u16(sequence));
    if (sequence == kSkivSpeaks) {
        SoundChannelManager* channels = soundManager;
        // A sound that has left its channel may be gone, so the pointer is dropped before
        // StartTalking receives it.
        if (skivVoice && channels && !channels->HasSound(skivVoice)) skivVoice = nullptr;
        if (skivTalkSprite) {
            skivTalkSprite->Show(true);
            skivTalkSprite->StartTalking(skivVoice);
        }
        if (skivExtraSprite) skivExtraSprite->Show(true);
    } else if (skivTalkSprite && (skivTalkSprite->talking || skivTalkSprite->IsShown())) {
        // The waiting sequence replaces the speaking one before the overlays vanish. The request
        // is then repeated so that it comes after that change.
        skivSprite->PlaySequence(kSkivWaits);
        skivSprite->RequestSequence(u16(sequence));
        skivTalkSprite->Hide(true);
        skivTalkSprite->StopTalking();
        if (skivExtraSprite) skivExtraSprite->Hide(true);
    }
    if (sequence != kSkivLeaves) return;
    // Leaving cuts off just these two voice states; a voice in another state plays on.
    if (voiceState == kVoiceSkivLine || voiceState == kVoiceSkivNote) {
        StopVoice();
        voiceState = 0;
    }
    CancelLater(skivTimerId);
}

// Works in two passes. If the Skiv is not waiting, the key is stored and the waiting sequence
// requested; OnSkivStep then calls again with the stored key, and this time the line is said.
void MUScreen::SkivSayLine(const char* key) {
    if (!skivSprite || !key) return;
    if (skivSprite->GetPlayingSequence() != kSkivWaits) {
        const String wanted(key);
        SetSkivSequence(kSkivWaits);
        pendingSkivLine = wanted;
        return;
    }
    const String said(key);
    // Emptied before speaking, so the next waiting step does not say the line again.
    pendingSkivLine = String();
    const char* base = VoiceLines ? VoiceLines->GetFileName(said.CStr()) : nullptr;
    const String file = base ? VoiceTable::MakeAfcFileName(base) : String();
    // The voice must start before the speaking sequence is set, because SetSkivSequence hands
    // skivVoice to the talking sprite. With no playable voice the sequence is still requested, but
    // voiceState is not set to the line state.
    if (PlaySkivVoice(file.CStr())) voiceState = kVoiceSkivLine;
    SetSkivSequence(kSkivSpeaks);
}

// Takes a file name instead of a key and goes ahead in either the readying or the telling
// sequence. Otherwise it parks the name, as SkivSayLine does with its key.
void MUScreen::SkivSayFile(const char* name) {
    if (!skivSprite || !name) return;
    const u16 playing = skivSprite->GetPlayingSequence();
    if (playing != kSkivReadiesFile && playing != kSkivTellsFile) {
        const String wanted(name);
        SetSkivSequence(kSkivReadiesFile);
        pendingSkivFile = wanted;
        return;
    }
    const String file = VoiceTable::MakeAfcFileName(name);
    pendingSkivFile = String();
    PlaySkivVoice(file.CStr());
}

// Returns true when the new sound holds a channel. The earlier voice is stopped even if the file
// turns out to be missing, so a failure leaves no old line running.
bool MUScreen::PlaySkivVoice(const char* file) {
    // Whatever was said before goes first: the talking part never reads a sound that
    // left its channel.
    StopVoice();
    App* app = TheApp();
    if (!file || !*file || !app || !app->resources || !soundManager || !app->resources->HasResource(kVoiceType, file)) {
        return false;
    }
    auto* sound = new AfcSound(kVoiceSoundId, kVoiceType, file, app->voiceStreamBytes);
    sound->priority = kSkivVoicePriority;
    // The end of the sound comes back to this screen as an event, which HandleEvent passes to
    // VoiceDone.
    sound->doneType = kScreenVoiceEnded;
    sound->SetNotifyTarget(this);
    soundManager->PlaySound(sound, 1);
    // Owned by its channel: a sound that found none is gone already.
    skivVoice = soundManager->HasSound(sound) ? sound : nullptr;
    return skivVoice != nullptr;
}

// Clears the pointer and stops the mouth along with the sound. The body sequence stays as it is;
// SettleSkiv sends it back to waiting.
void MUScreen::StopVoice() {
    Screen::StopVoice();
    skivVoice = nullptr;
    if (skivTalkSprite) skivTalkSprite->StopTalking();
}

// Acts just while the Skiv is talking or telling, so another sequence under way is left alone.
void MUScreen::SettleSkiv() {
    if (!skivSprite) return;
    const bool talking = skivTalkSprite && skivTalkSprite->talking;
    if (talking || skivSprite->GetPlayingSequence() == kSkivTellsFile) SetSkivSequence(kSkivWaits);
}

void MUScreen::OnSkivStep() {
    if (!skivSprite || !skivSprite->IsShown()) return;
    switch (i16(skivSprite->GetPlayingSequence())) {
        case kSkivArrived:
            // The old timer goes before a new one is posted, otherwise two idle chains could run
            // side by side.
            CancelLater(skivTimerId);
            skivTimerId = PostLater(kMusicSkivIdle, IdleDelay());
            break;
        case kSkivWaits:
            // The temporary copy lives until the call returns, while SkivSayLine empties
            // pendingSkivLine on the way.
            if (pendingSkivLine.Length() != 0) SkivSayLine(String(pendingSkivLine).CStr());
            break;
        case kSkivReadiesFile:
            if (pendingSkivFile.Length() != 0) SkivSayFile(String(pendingSkivFile).CStr());
            break;
        case kSkivWaves:
            SetSkivSequence(kSkivLeaves);
            break;
        case kSkivLeaves:
            skivSprite->Hide(true);
            // Puts the hidden sprite back to the arrival, ready for the next time it is shown.
            skivSprite->PlaySequence(kSkivArrived);
            break;
        default:
            break;
    }
}

// Renews its own timer while the Skiv is shown. When it finds the sprite hidden the chain ends,
// and the arrival step in OnSkivStep starts it anew.
void MUScreen::OnSkivIdle() {
    skivTimerId = 0;
    if (!skivSprite || !skivSprite->IsShown()) return;
    // Both must be waiting: a different wanted sequence means a request is pending, and a fidget
    // would displace it.
    if (skivSprite->GetPlayingSequence() == kSkivWaits && skivSprite->GetWantedSequence() == kSkivWaits) {
        SetSkivSequence(kSkivFidgets);
    }
    skivTimerId = PostLater(kMusicSkivIdle, IdleDelay());
}

// The sprite and its shadow get the same request to stay in step. The idle timer starts on
// joining, unless one is already pending.
void MUScreen::SetTipSequence(i16 sequence) {
    for (SequenceSprite* tip : {tipSprite, tipShadowSprite}) {
        if (tip) tip->RequestSequence(u16(sequence));
    }
    if (sequence == kTipJoins && tipTimerId == 0) tipTimerId = PostLater(kMusicTipIdle, IdleDelay());
}

void MUScreen::OnTipStep() {
    if (!tipSprite) return;
    const i16 playing = i16(tipSprite->GetPlayingSequence());
    if (playing == kTipGoes) CancelLater(skivTimerId);
    if (playing == kTipPointsOne || playing == kTipPointsTwo) SetSkivSequence(kSkivWaits);
}

void MUScreen::OnTipIdle() {
    tipTimerId = 0;
    if (!tipSprite) return;
    const i16 playing = i16(tipSprite->GetPlayingSequence());
    // The draw runs from 1 to 10: 1 to 8 picks the first idle sequence and 9 or 10 the second.
    if (playing == kTipJoins) SetTipSequence(RandomBelow(10) + 1 < 9 ? kTipIdleOne : kTipIdleTwo);
    // Tests the sequence read before the request above. In other sequences the chain stops until
    // SetTipSequence is asked for kTipJoins.
    if (Is(playing, {kTipGoes, kTipJoins, kTipIdleOne, kTipIdleTwo}))
        tipTimerId = PostLater(kMusicTipIdle, IdleDelay());
}

// Arriving and resting also release the held chord and arm a timer for those players without one;
// a pending timer is kept.
void MUScreen::SetBandSequence(i16 sequence) {
    for (SequenceSprite* player : bandSprites) {
        if (player) player->RequestSequence(u16(sequence));
    }
    if (sequence != kBandArrives && sequence != kBandRests) return;
    if (keyboard) keyboard->ChordUp(true);
    for (u32 i = 0; i < kBandPlayers; ++i) {
        if (bandTimerIds[i] == 0) ArmBandTimer(i, sequence);
    }
}

void MUScreen::ArmBandTimer(u32 player, i16 kind) {
    if (player >= kBandPlayers) return;
    // Arrival waits 10 to 16 seconds, as RandomBelow(7) adds 0 to 6; the other kinds wait 5 to 8.
    const double delay = kind == kBandArrives ? kArrivedBase + RandomBelow(kArrivedSpread) : IdleDelay();
    bandTimerIds[player] = PostLater(kMusicBandTimer, delay, i32(player));
}

// The wanted sequence decides whether the timer is renewed. Counting in and playing are in neither
// list, so a player's timer lapses there until SetBandSequence arms it again.
void MUScreen::OnBandTimer(const Event& event) {
    const u32 i = event.DataU32();
    if (i >= kBandPlayers || !bandSprites[i]) return;
    SequenceSprite* player = bandSprites[i];
    bandTimerIds[i] = 0;
    i16 wanted = i16(player->GetWantedSequence());
    const i16 playing = i16(player->GetPlayingSequence());
    if (Is(wanted, {kBandComes, kBandRests, kBandFirstIdle, kBandFirstIdle + 1, kBandLastIdle})) {
        if (playing == kBandRests) {
            const u32 r = RandomBelow(10) + 1;
            // Out of ten draws, 1 to 5 give sequence 5, 6 to 8 give 6, and 9 or 10 give 7.
            wanted = r <= 5 ? kBandFirstIdle : r <= 8 ? kBandFirstIdle + 1 : kBandLastIdle;
            player->RequestSequence(u16(wanted));
        }
        ArmBandTimer(i, wanted);
    } else if (Is(wanted, {kBandArrives, kBandLooksUp, kBandTunes})) {
        if (playing == kBandArrives) player->RequestSequence(u16(kBandLooksUp));
        // wanted was read before the request, so a player still wanting the arrival gets the long
        // delay once more.
        ArmBandTimer(i, wanted);
    }
}

void MUScreen::OnBandStep(const Event& event) {
    const u32 i = event.DataU32();
    if (i >= kBandPlayers || !bandSprites[i]) return;
    const i16 playing = i16(bandSprites[i]->GetPlayingSequence());
    if (playing != kBandComes && playing != kBandCountsIn) return;
    // Players report their ends separately. The band moves on as a group, so a report is dropped
    // while another player is still playing.
    for (SequenceSprite* player : bandSprites) {
        if (player && player->IsPlaying()) return;
    }
    if (playing == kBandComes) {
        SetBandSequence(kBandRests);
        return;
    }
    SetBandSequence(kBandPlays);
    // With no request sound the band simply plays; otherwise the others turn to listening and the
    // recording of the request begins.
    if (!requestSound) return;
    SetSkivSequence(kSkivListens);
    SetTipSequence(kTipListens);
    StartRequestRecording();
}

void MUScreen::OnPellorStep() {
    if (!pellorASprite) return;
    // Each resting sequence goes on to one of the others, or plays once more.
    struct Choice {
        u32 among;
        u32 again;
        i16 first;
    };
    // From sequence 0 a draw of 3 repeats it and 0 to 2 lead to 1 to 3. From sequence 1 a draw of
    // 2 repeats it, while 0 and 1 lead to 2 and 3.
    constexpr Choice kChoices[kPellorSequences] = {{4, 3, 1}, {3, 2, 2}, {3, 2, 0}, {3, 2, 1}};
    const u16 playing = pellorASprite->GetPlayingSequence();
    if (playing >= kPellorSequences) return;
    const Choice& c = kChoices[playing];
    const u32 r = RandomBelow(c.among);
    if (r == c.again) {
        pellorASprite->PlaySequence(playing);
    } else {
        pellorASprite->RequestSequence(u16(r + c.first));
    }
}
