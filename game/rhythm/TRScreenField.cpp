// The back beat, the pattern calls, the drums, the robots and the defences.
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/PlayerDataFile.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/TRScreen.h"
#include "game/rhythm/model/RhythmTables.h"
#include "game/rhythm/model/RleAnimation.h"

namespace {

// Runs the playfield from the beat to the fate of the robots. A beat moves the pattern call on,
// the end of the call opens the child's turn, and DrumHit compares the strokes with the round's
// pattern. A full match goes to FireDefence, which judges the shot and asks the robots to stop or
// lets them walk on. RobotSequenceDone keeps the counts and ends the round when no more are to
// come. Steps that must wait are posted as events and come back through the screen's handlers.
constexpr u32 kBeenThere = FourCC("TRBT");
constexpr i16 kRobotLayers[] = {100, 200, 300, 400};
constexpr i16 kSparksLayer = 449;
constexpr u32 kRobotSlots[2] = {7, 3};
constexpr u32 kSparksSlot = 15;
// The row is the built kind, as in the slots above and the sparks art below. The shorter row is
// filled up with nullptr, which CreateRobots skips.
constexpr const char* kRobotStrips[2][5] = {
    {"TR_BattleServok_1.amc", "TR_BattleServok_2.amc", "TR_BattleServok_3.amc", "TR_BattleServok_4.amc", nullptr},
    {"TR_WX_1.amc", "TR_WX_2.amc", "TR_WX_3.amc", "TR_WX_4.amc", "TR_WX_5.amc"}};
constexpr const char* kSparksArt[2] = {"TR_KX_Sparks.amc", "TR_WX_Sparks.amc"};
constexpr u32 kDestroyerSparksFirst = 2;
constexpr u32 kDestroyerSparksLast = 1000;
constexpr u16 kSparksSound = 3070;
constexpr double kTimeUpDelay = 0.33;
constexpr double kDefenceResetDelay = 2.0;
constexpr double kFramesPerSecond = 12.0;
constexpr double kIntroFireDelay = 0.33;
constexpr double kIntroNextLine = 3.0;
constexpr double kIntroSameLine = 0.5;
// Must stay equal to kIntro6x in TRScreenIntro.cpp, or the bridge no longer fires in the
// demonstration.
constexpr u32 kIntroFireState = 22;
constexpr i16 kWaterTrapFiringLayer = 250;
constexpr i16 kWaterTrapLayer = 150;
constexpr u16 kDefenceResetting = 4;
constexpr u16 kBoComesToPraise = 1;
constexpr u16 kBoComesToReact = 4;
// This value and the next serve twice: as the data of a kTRFire event and as the defence's own
// sequence number, which Fire plays and DefenceSequenceDone recognises.
constexpr u32 kFireStopsRobots = 0;
constexpr u32 kFireMisses = 1;

}  // namespace

const DrumPattern& TRScreen::AnsweredPattern() const {
    // An index outside the defences falls back to pattern 0, so callers get a valid reference
    // whatever answeredDefence holds.
    return round.patterns[beat.answeredDefence < kDefenceCount ? beat.answeredDefence : 0];
}

void TRScreen::BeatTick() {
    HandleCallStep(beat.BeatTick());
    // Handled at once rather than posted, so the sound and the peck belong to the same tick as the
    // call step before them.
    Event sound = MakeEvent(this, this, kTRBeatSound);
    HandleEvent(&sound);
}

void TRScreen::StartPatternCall(u32 defence, u32 level, u32 callRound, u32 flag) {
    // A refused call is dropped, not kept for later.
    if (!beat.callArmed || beat.callInProgress) return;
    StopHelp();
    HandleCallStep(beat.StartPatternCall(defence, level, callRound, flag));
}

void TRScreen::PatternCallStep(u32 kind) { HandleCallStep(beat.PatternCallStep(kind)); }

void TRScreen::HandleCallStep(const CallStep& step) {
    if (step.played) PlayDrum(step.drum);
    // A stroke between two beats has no tick of its own. The posted event returns as
    // PatternCallStep(2) after the delay the step asks for.
    if (step.halfBeatNext) Post(step.halfBeatDelay, 1, kTRHalfBeat);
    if (step.ended) CallEnded();
}

void TRScreen::CallEnded() {
    // In the introduction the child only listens: the demonstration goes on by itself.
    if (pendingVoiceState != 0) {
        // After the second demonstration the bridge fires at 0.33 seconds and the next line
        // follows at 3 seconds, leaving time to watch it. After the first one only half a second
        // passes.
        if (pendingVoiceState == kIntroFireState) {
            Post(kIntroFireDelay, 1, kTRFire, kBridge, i32(kFireStopsRobots));
            Post(kIntroNextLine, 1, kTRPendingVoice);
        } else {
            Post(kIntroSameLine, 1, kTRPendingVoice);
        }
        return;
    }
    beat.StartTurn();
    if (drumGlow) drumGlow->Show(true);
}

void TRScreen::PlayDrum(u32 drum) {
    if (drum >= kDrumCount || !drums[drum]) return;
    PlayFromStart(drumSounds[drum]);
    const u32 shown = drums[drum]->GetFrame();
    // A drum still on frame 1 or 2 from the last stroke starts again at frame 2; a resting one
    // runs from 1 to 2. kTRDrumDone puts it back to frame 0.
    drums[drum]->Play(shown == 1 || shown == 2 ? 2 : 1, 2, 0, kPlayOnce);
}

void TRScreen::PlayFromStart(SoundFkt* sound) {
    if (!soundManager || !sound) return;
    // A sound that has played once stays at its end until its channel stops it, which
    // also puts it back at its start.
    if (soundManager->HasSound(sound)) {
        soundManager->StopSound(sound->soundId);
    } else {
        sound->Rewind(0);
    }
    soundManager->PlaySound(sound, 0);
}

void TRScreen::DrumHit(u32 drum) {
    // The stroke is judged first but heard whatever the verdict. Nothing more happens until the
    // answer is complete: then a match fires the defence and a mismatch brings BO's reaction.
    // Callers check drumsEnabled beforehand.
    const HitAnswer answer = beat.DrumHit(drum, AnsweredPattern());
    PlayDrum(drum);
    if (!answer.complete) return;
    if (answer.match) {
        FireDefence(beat.answeredDefence);
    } else {
        SetBoSequence(beat.answeredDefence, kBoComesToReact);
    }
}

// Closes the child's turn, 0.33 seconds after the robots finish arriving at a defence. The glow
// goes in any case, but BO reacts only if the answer was left unfinished.
void TRScreen::TimeUp() {
    const bool incomplete = beat.TimeUp(AnsweredPattern());
    if (drumGlow && drumGlow->IsShown()) drumGlow->Hide(true);
    if (incomplete) SetBoSequence(beat.answeredDefence, kBoComesToReact);
}

void TRScreen::SetBoSequence(u32 defence, u16 sequence) {
    if (defence < kDefenceCount && bo[defence]) bo[defence]->RequestSequence(sequence);
}

void TRScreen::CreateRobots() {
    // Robots of the same kind are kept from round to round. Their cues were added when they were
    // built and are not added again.
    if (robot && round.robotKind == builtKind) return;
    FreeRobots();
    // Any kind but kDestroyer becomes kBattleRobots, so that builtKind can index the two-row
    // tables.
    builtKind = round.robotKind == kDestroyer ? kDestroyer : kBattleRobots;
    robotAnimation = new CompoundAnimation();
    for (const char* strip : kRobotStrips[builtKind]) {
        if (strip) robotAnimation->AddPart(new RleAnimation(FourCC("ANMC"), strip), true);
    }
    robotAnimation->SetPaletteSlot(kRobotSlots[builtKind]);
    robot = new TRRobot(RobotSequences(builtKind), robotAnimation, false, nullptr, kRobotLayers[0]);
    sparks = new AnimSprite(FourCC("ANMC"), kSparksArt[builtKind], nullptr, kSparksLayer);
    robot->RequestSequence(kRobotWaiting);
    robot->doneEvent.type = kTRRobotDone;
    robot->doneEvent.target = this;
    robot->doneEvent.SetParam(0);
    stage->AddDrawable(robot, 1);
    sparks->SetPaletteSlot(kSparksSlot);
    sparks->Hide(true);
    stage->AddDrawable(sparks, 1);
    // In line with the landscape wherever it has scrolled to.
    const i16 dx = stage->background ? stage->background->GetBounds()->left : 0;
    robot->MoveBy(dx, 0);
    sparks->MoveBy(dx, 0);
    SetRobotCues(0);
}

void TRScreen::FreeRobots() {
    // The robot was built on robotAnimation, so it leaves the stage before the animation is
    // deleted.
    if (robot) stage->RemoveDrawable(robot, 1);
    robot = nullptr;
    robotFrozen = false;
    delete robotAnimation;
    robotAnimation = nullptr;
    if (sparks) stage->RemoveDrawable(sparks, 1);
    sparks = nullptr;
    builtKind = kNoRobotsBuilt;
}

void TRScreen::SetRobotCues(u32) {
    // kNoRobotsBuilt lies outside the cue table and must be turned away before the kind is used as
    // an index.
    if (!robot || builtKind >= kNoRobotsBuilt) return;
    for (const RobotCueSpec& cue : kRobotCues[builtKind]) {
        const Event event = MakeEvent(this, robot, cue.type, i32(cue.param), i32(cue.data));
        robot->AddCue(cue.frame, &event);
    }
}

void TRScreen::March() {
    // The march timer keeps ticking through the round, so a tick counts only when the robots have
    // been asked to wait. Otherwise it would throw a march under way back to its first leg.
    if (!robot || robot->GetWantedSequence() != kRobotWaiting) return;
    robot->SetLayer(kRobotLayers[0]);
    robot->RequestSequence(kRobotLeg1);
    ScrollToView(0);
}

void TRScreen::RobotSequenceDone(Event*) {
    if (!robot) return;
    // Acts on the sequence that has just ended. As the march goes on, the layer steps from 100 to
    // 200, 300 and 400, and an escape puts it back to 100 for the next start.
    const u16 ended = robot->GetPlayingSequence();
    switch (ended) {
        case kRobotLeg1:
            robot->SetLayer(kRobotLayers[1]);
            return;
        case kRobotLeg4:
            robot->SetLayer(kRobotLayers[2]);
            return;
        case kRobotLeg5:
            robot->SetLayer(kRobotLayers[3]);
            return;
        case kRobotAtBridge:
        case kRobotAtWaterTrap:
        case kRobotAtNet:
        case kRobotAtSlingshot:
            Post(kTimeUpDelay, 1, kTRTimeUp);
            // Sparks belong to a hit at the slingshot only. FireDefence has by then asked for the
            // matching stop, so the wanted sequence tells a hit from a miss.
            if (ended == kRobotAtSlingshot && robot->GetWantedSequence() == u32(kRobotStoppedFirst) + kSlingshot &&
                sparks) {
                sparks->Show(true);
                PlayListSound(kSparksSound);
                const u32 frames = sparks->GetImage() ? sparks->GetImage()->GetFrameCount() : 1;
                if (builtKind == kDestroyer) {
                    sparks->Play(kDestroyerSparksFirst, kDestroyerSparksLast, 0, kPlayOnce);
                } else {
                    // With 12 frames this plays 0 to 11. A count of 0 must not be lowered, as the
                    // unsigned value would wrap to a huge one.
                    sparks->Play(0, frames ? frames - 1 : 0, 0, kPlayOnce);
                }
            }
            return;
        case kRobotEscaping:
            robot->SetLayer(kRobotLayers[0]);
            // An escape leaves robotsToStop as it is. If five come and three must be stopped, two
            // may get away and the round is still won.
            tally->RemoveOne();
            break;
        default:
            if (ended < kRobotStoppedFirst || ended >= kRobotStoppedFirst + kDefenceCount) return;
            // Each defence has its own stop sequence, numbered from kRobotStoppedFirst, so the
            // difference is the defence whose BO comes to praise.
            SetBoSequence(ended - kRobotStoppedFirst, kBoComesToPraise);
            if (sparks && sparks->IsShown()) sparks->Hide(true);
            tally->CountStopped();
            if (robotsToStop > 0) --robotsToStop;
            break;
    }
    // Only an escape or a stop gets this far, the other endings having returned, so each arrival
    // is counted off once.
    if (robotsToCome > 0) --robotsToCome;
    if (robotsToCome == 0) EndRound();
}

void TRScreen::FireDefence(u32 defence) {
    if (defence >= kDefenceCount || !robot) return;
    const u16 state = defences[defence]->GetPlayingSequence();
    // A defence answers only while it plays sequence 2 or 3. One that is firing (0 or 1) or
    // resetting (4) ignores the answer.
    if (state != 2 && state != 3) return;
    u16 info[6];
    robot->GetSequenceInfo(DefenceLegSequence(defence), info);
    const DefenceShot shot = JudgeDefenceShot(defence, builtKind, i32(info[1]), i32(robot->GetFrame()));
    // The judge answers in frames at 12 a second, so 6 frames make a delay of half a second.
    const double delay = shot.framesUntilFire / kFramesPerSecond;
    if (shot.hit) {
        // The stop is asked for now although the defence fires later. ResumeRobot and the sparks
        // both read this wanted sequence to know of the hit.
        robot->RequestSequence(u16(kRobotStoppedFirst + defence));
        Post(delay, 1, kTRFire, i32(defence), i32(kFireStopsRobots));
        if (!IntroductionLinePlays()) {
            // The entry has no content; its presence is the mark. IntroductionLineDone looks for
            // it to skip the lines about the tally.
            if (App* app = TheApp(); app && app->playerFile) app->playerFile->Put(kBeenThere, nullptr, 0);
        }
        beat.drumsEnabled = 0;
        if (drumGlow && drumGlow->IsShown()) drumGlow->Hide(true);
        return;
    }
    // A miss fires as well, with the other sequence, and the robots' own sequence is left alone.
    Post(delay, 1, kTRFire, i32(defence), i32(kFireMisses));
    SetBoSequence(beat.answeredDefence, kBoComesToReact);
}

void TRScreen::Fire(u32 defence, u32 sequence) {
    if (defence >= kDefenceCount) return;
    // While firing, the water trap moves from layer 150 to 250, past the robots' layer 200.
    // DefenceSequenceDone brings it back.
    if (defence == kWaterTrap) defences[defence]->SetLayer(kWaterTrapFiringLayer);
    defences[defence]->PlaySequence(u16(sequence));
}

void TRScreen::DefenceSequenceDone(Event* event) {
    const u32 defence = event->ParamU32();
    if (defence >= kDefenceCount) return;
    const u16 ended = defences[defence]->GetPlayingSequence();
    // Resetting and idle sequences end here too and must not start another reset.
    if (ended != kFireStopsRobots && ended != kFireMisses) return;
    if (defence == kNet) defences[defence]->Hide(true);
    // The bridge and the net are set up again after 2 seconds. The net stays hidden until then,
    // which is why ShowDefence shows the defence before asking for its reset.
    if (defence == kBridge || defence == kNet) Post(kDefenceResetDelay, 1, kTRDefenceReset, i32(defence));
    if (defence == kWaterTrap) defences[defence]->SetLayer(kWaterTrapLayer);
}

void TRScreen::ShowDefence(u32 defence) {
    if (defence >= kDefenceCount) return;
    defences[defence]->Show(true);
    defences[defence]->RequestSequence(kDefenceResetting);
}
