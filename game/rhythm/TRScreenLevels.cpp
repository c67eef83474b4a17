// The level choice with its cross-fade of the start buttons, and stepping between the
// rounds of a level.
#include <algorithm>

#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRScreen.h"

namespace {

// Changes the level or the round and keeps the start button, the round's data and the tally in
// step. A chosen level first has the old one remembered, because the cross-fade works on both
// buttons: timer steps dim the one and brighten the other. Stepping between rounds stays within
// the level and reaches no further than the first round not yet won.
constexpr u16 kFirstLevelSound = 4000;
constexpr u16 kLevelChangeSound = 3072;
constexpr u16 kNextRoundSound = 3040;
constexpr u16 kPreviousRoundSound = 3041;
constexpr double kCrossFadeStepEvery = 1.0 / 12.0;
// Eight steps of 4 raise the blend by 32 at most. A full blend above that would leave the fade
// unfinished and crossFadeTimer set, and MouseDown would go on ignoring the selectors.
constexpr u16 kCrossFadeSteps = 8;
constexpr u8 kBlendStep = 4;

}  // namespace

bool TRScreen::HandleLevelEvent(Event* event) {
    switch (event->type) {
        case kTRLevelChosen:
            LevelChosen(false);
            return true;
        case kTRForgetCrossFade:
            crossFadeTimer = 0;
            return true;
        case kTRCrossFadeStep:
            CrossFadeStep();
            return true;
        case kTRPreviousRound:
            PreviousRound();
            return true;
        case kTRNextRound:
            NextRound();
            return true;
        default:
            return false;
    }
}

bool TRScreen::RoundsSelectable() const { return !roundRunning && inputEnabled; }

void TRScreen::ChooseLevel(u32 level) {
    if (level == Level()) return;
    PlayListSound(u16(kFirstLevelSound + level));
    // Must come before SetDifficulty, which replaces the level that is to be remembered.
    RememberLevel();
    SetDifficulty(level);
    LevelChosen(true);
}

void TRScreen::LevelChosen(bool onlyIfChanged) {
    const u32 level = Level();
    if (onlyIfChanged && level == previousLevel) return;
    // With 3 rounds done this selects index 3, the first round still open. With all of them done
    // it would point past the end, so it is held at the last.
    SelectRound(std::min(progress.roundsDone[level], kRoundsPerLevel - 1));
    SetTallyToRound();
    // Set to 0 before the button is shown, so that it doesn't appear at an old strength.
    SetStartButtonBlend(level, 0);
    SetStartButtonShown(level, true);
    Cancel(crossFadeTimer);
    crossFadeTimer = Post(kCrossFadeStepEvery, kCrossFadeSteps, kTRCrossFadeStep);
    PlayListSound(kLevelChangeSound);
}

void TRScreen::CrossFadeStep() {
    const u32 to = Level();
    const u32 from = std::min(previousLevel, kRhythmLevelCount - 1);
    // One button cannot fade out and in at once: chosen again, it only fades in.
    if (from != to)
        SetStartButtonBlend(from, u8(StartButtonBlend(from) - std::min(StartButtonBlend(from), kBlendStep)));
    SetStartButtonBlend(to, u8(std::min<u32>(StartButtonBlend(to) + kBlendStep, kStartButtonFullBlend)));
    if (StartButtonBlend(to) < kStartButtonFullBlend) return;
    if (from != to) SetStartButtonShown(from, false);
    // Zero marks the fade as over and lets MouseDown accept the level selectors again.
    crossFadeTimer = 0;
}

u8 TRScreen::StartButtonBlend(u32 level) const { return startBlitters[level] ? startBlitters[level]->level : 0; }

void TRScreen::SetStartButtonBlend(u32 level, u8 blend) {
    if (!startBlitters[level]) return;
    startBlitters[level]->level = blend;
    // The sprite can't see that the blitter's level has changed, so it is told.
    if (startButtonSprites[level]) startButtonSprites[level]->SetChangeFlags(kSpriteLookChanged);
}

void TRScreen::SetTallyToRound() {
    if (tally) tally->Set(round.robotKind, round.robotCount, round.robotsToStop);
}

void TRScreen::PreviousRound() {
    if (!RoundsSelectable() || roundIndex == 0) return;
    PlayListSound(kPreviousRoundSound);
    SelectRound(roundIndex - 1);
    SetTallyToRound();
}

void TRScreen::NextRound() {
    // With 2 rounds done, indexes 0 to 2 are open. In a finished level SelectRound holds the step
    // at the last round.
    if (!RoundsSelectable() || roundIndex >= progress.roundsDone[Level()]) return;
    PlayListSound(kNextRoundSound);
    SelectRound(roundIndex + 1);
    SetTallyToRound();
}
