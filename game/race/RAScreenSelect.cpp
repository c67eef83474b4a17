// Choosing the level and the race: the buttons' states, the cross-fade of the Go
// buttons, the progress a win brings and the rebuild that follows every change.
#include <algorithm>
#include <string>

#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"

namespace {

// A missing button, or one already in the wanted state, is left alone, so a redraw is asked for
// only on a real change.
void SetEnabled(ImageButton* button, bool on) {
    if (!button || button->IsEnabled() == on) return;
    if (on) {
        button->Enable();
    } else {
        button->Disable();
    }
    button->Invalidate(false, nullptr, true);
}

// The sum is taken in i32 and clamped before it returns to u8: level 0 stepped by -4 stays 0
// instead of wrapping to 252.
u8 Stepped(u8 level, i32 by) { return u8(std::clamp(i32(level) + by, 0, 32)); }

}  // namespace

void RAScreen::SelectRace(u32 n) {
    // race counts from 0 while the caption shows race + 1. An n past the end becomes the last
    // race, which LevelChosen relies on once a level's races are all done.
    race = std::min(n, kRacesPerLevel - 1);
    const u32 done = progress.racesDone[Level()];
    SetEnabled(previousButton, race != 0);
    // Next opens only as far as the first race not yet won: with one race done, race 0 enables it
    // and race 1 does not.
    SetEnabled(nextButton, race < done && race < kRacesPerLevel - 1);
    if (ImageButton* go = goButtons[Level()]) {
        go->captionText = std::to_string(race + 1).c_str();
        go->Invalidate(false, nullptr, true);
    }
}

void RAScreen::EnableRaceButtons() {
    SelectRace(race);
    SetEnabled(goButtons[Level()], true);
}

void RAScreen::DisableRaceButtons() {
    SetEnabled(previousButton, false);
    SetEnabled(nextButton, false);
    SetEnabled(goButtons[Level()], false);
}

// Must run before SetDifficulty changes the level, because LevelChosen and the fade compare the
// remembered level with the new one.
void RAScreen::RememberLevel() { fadingLevel = Level(); }

void RAScreen::LevelChosen(bool skipIfSame) {
    if (skipIfSame && fadingLevel == Level()) return;
    PlaySound(kSoundLevelChosen);
    SelectRace(progress.racesDone[Level()]);
    ImageButton* go = goButtons[Level()];
    // The new button starts at 0 and gains 4 on each of 8 steps, reaching 32; at 12 steps a second
    // the fade takes two thirds of a second.
    goBlitters[Level()]->level = 0;
    go->Show(true);
    go->Invalidate(false, nullptr, true);
    CancelRaceTimer(fadeTimer);
    fadeSteps = 0;
    fadeTimer = PostRaceEvent(this, kRaceLevelFadeStep, kLevelFadeStep, kLevelFadeSteps);
}

void RAScreen::LevelFadeStep() {
    if (fadeTimer == 0) return;
    const u32 level = Level();
    goBlitters[fadingLevel]->level = Stepped(goBlitters[fadingLevel]->level, -kLevelFadeBy);
    goBlitters[level]->level = Stepped(goBlitters[level]->level, kLevelFadeBy);
    goButtons[fadingLevel]->Invalidate(false, nullptr, true);
    goButtons[level]->Invalidate(false, nullptr, true);
    if (++fadeSteps < kLevelFadeSteps) return;
    if (fadingLevel != level) goButtons[fadingLevel]->Hide(true);
    // The hidden button gets its full level back for its next use. If both levels are the same,
    // the two steps hold the button at 4 and this line brings it to 32.
    goBlitters[fadingLevel]->level = 32;
    fadeTimer = 0;
}

void RAScreen::RecordWin() {
    const u32 level = Level();
    u32& done = progress.racesDone[level];
    // With 2 races done, winning race 2 stores 3, while winning race 0 again stores nothing. The
    // count rises before SelectRace reads it for the next button.
    if (race >= done && done < kRacesPerLevel) {
        done = race + 1;
        StoreProgress(progress);
    }
    if (race < kRacesPerLevel - 1) {
        SelectRace(race + 1);
    } else if (level < kRaceLevels - 1) {
        RememberLevel();
        SetDifficulty(level + 1);
        LevelChosen(true);
        // LevelChosen has selected the new level's first unwon race; this puts the choice back to
        // race 0.
        SelectRace(0);
    }
}

void RAScreen::MarkRebuild(double delay) {
    // Every change restarts the delay, so several quick clicks end in a single rebuild.
    CancelRaceTimer(rebuildTimer);
    rebuildPending = 1;
    rebuildTimer = PostRaceEvent(this, kRaceRebuildTimer, delay);
}

void RAScreen::RebuildTimer() {
    rebuildTimer = 0;
    // StartRace clears the flag when it does the rebuild itself, and a timer still queued then has
    // nothing to do.
    if (!rebuildPending) return;
    const bool headShown = (boHead && boHead->IsShown()) || (nyHead && nyHead->IsShown());
    if (voiceState == kRaceWinnerLine || voiceState == kRaceLoseLine || headShown) {
        rebuildTimer = PostRaceEvent(this, kRaceRebuildTimer, kRebuildRetry);
        return;
    }
    rebuildPending = 0;
    RebuildRace();
}

void RAScreen::ChangeRace(i32 by, u16 sound) {
    PlaySound(sound);
    SelectRace(u32(i32(race) + by));
    MarkRebuild(kRebuildDelay);
}

bool RAScreen::LevelTabClicked(const Point& p) {
    ImageButton* go = goButtons[Level()];
    if (fadeTimer != 0 || racing || !go || !go->IsEnabled()) return false;
    // The level label shares the last tab's layer; only the tabs choose a level.
    Point at = p;
    for (u32 i = kRaceLevels; i-- > 0;) {
        if (!levelTabs[i]->IsShown() || !levelTabs[i]->HitTest(&at)) continue;
        if (i != Level()) {
            PlaySound(u16(kSoundFirstTab + i));
            // Remembered first, since SetDifficulty replaces the level that has to fade out.
            RememberLevel();
            SetDifficulty(i);
            LevelChosen(true);
            MarkRebuild(kRebuildDelay);
        }
        return true;
    }
    return false;
}
