// Choosing a level on the rhythm screen, with the cross-fade of the start buttons, and
// stepping between the rounds of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "game/rhythm/RobotTally.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

// Changes level and round on an open rhythm screen and checks what follows: the round index, the
// buttons, the tally, the sounds asked for and the stored level. Changes come as commands handed
// to the screen through Command, or as clicks through the driver at points searched for on a
// sprite. The cross-fade is followed by sampling the blend of two start buttons on each pass until
// the fade's timer is 0. The sound log keeps earlier entries, so a test clears it just before the
// step it looks at.
constexpr u16 kSelectorLayer = 20301;

// 99 stands for a level that could not be read; it is no level's number, so a comparison with a
// real one fails.
u32 StoredLevel(PlayerDataFile* player) {
    u8 bytes[4] = {};
    if (player->Get(FourCC("DFTR"), bytes, 4) != 0) return 99;
    return LoadLE32(bytes);
}

u8 Blend(TRScreen* s, u32 level) { return s->startBlitters[level]->level; }

// Every round of the level a different shape, so the tally tells which is shown.
void NumberRounds(TRScreen* s, u32 level) {
    // Round 3, for instance, gets 13 robots, of which 4 are to be stopped.
    for (u32 r = 0; r < kRoundsPerLevel; ++r) {
        s->levels[level][r].robotCount = 10 + r;
        s->levels[level][r].robotsToStop = 1 + r;
    }
}

// Goes to the screen directly, so a command arrives even when its button is disabled; the steps
// past either end rely on this.
void Command(TRScreen* s, u32 type) {
    Event command = MakeEvent(s, nullptr, type);
    s->HandleEvent(&command);
}

TEST(TRLevelChoiceTest, PreviousAndNextStepOnlyAsFarAsTheFirstRoundNotYetWon) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 0, {2, 0, 0, 0})));
    TRScreen* s = w.s;
    NumberRounds(s, 0);
    struct Step {
        u32 command;  // 0: none, the screen as it opened
        u16 sound;    // 0: none asked for
        u32 round;
        bool previous;
        bool next;
    };
    // Two rounds won put the screen on index 2, and that is as far as Next goes; Previous stops at
    // 0. A refused step changes nothing and asks for no sound.
    const Step steps[] = {
        {0, 0, 2, true, false},
        {kTRPreviousRound, 3041, 1, true, true},
        {kTRPreviousRound, 3041, 0, false, true},
        {kTRPreviousRound, 0, 0, false, true},
        {kTRNextRound, 3040, 1, true, true},
        {kTRNextRound, 3040, 2, true, false},
        {kTRNextRound, 0, 2, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "command " << step.command << " to round " << step.round);
        w.lookups.soundIds.clear();
        if (step.command != 0) Command(s, step.command);
        EXPECT_EQ(s->roundIndex, step.round);
        EXPECT_EQ(s->previousButton->IsEnabled(), step.previous);
        EXPECT_EQ(s->nextButton->IsEnabled(), step.next);
        EXPECT_EQ(w.lookups.soundIds, step.sound ? std::vector<u16>{step.sound} : std::vector<u16>{});
        // The caption counts from 1: index 2 reads 3.
        EXPECT_STREQ(s->startButtons[0]->captionText.CStr(), std::to_string(step.round + 1).c_str());
        // The screen opened before NumberRounds changed the rounds, so the new numbers can be
        // looked for only once a step has refilled the tally.
        if (step.command != 0 && step.sound != 0) {
            EXPECT_EQ(s->tally->total, 10 + step.round);
            EXPECT_EQ(s->tally->toStop, 1 + step.round);
        }
    }
}

TEST(TRLevelChoiceTest, AClickOnTheNextButtonSelectsTheNextRound) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 0, {5, 0, 0, 0})));
    TRScreen* s = w.s;
    // With all five rounds won there is no round left to win, and the screen opens on the last,
    // index 4.
    EXPECT_EQ(s->roundIndex, 4u);
    EXPECT_FALSE(s->nextButton->IsEnabled());
    Command(s, kTRPreviousRound);
    Command(s, kTRPreviousRound);
    ASSERT_TRUE(s->nextButton->IsEnabled());
    const Rect r = *s->nextButton->GetBounds();
    bool clicked = false;
    for (i16 y = r.top; y < r.bottom && !clicked; ++y) {
        for (i16 x = r.left; x < r.right && !clicked; ++x) {
            const Point p{x, y};
            // The bounds can hold places that HitTest turns down, so a point that counts as a hit
            // is searched for.
            if (!s->nextButton->HitTest(&p)) continue;
            w.driver().Click(x, y);
            w.driver().Step(20);
            clicked = true;
        }
    }
    ASSERT_TRUE(clicked);
    EXPECT_EQ(s->roundIndex, 3u);
}

TEST(TRLevelChoiceTest, ChoosingALevelCrossFadesToItsFirstRoundNotYetWon) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 0, {1, 3, 0, 0})));
    TRScreen* s = w.s;
    NumberRounds(s, 1);
    const std::optional<Point> onSecond = w.PointOn(s->selectors[1], kSelectorLayer, kSelectorLayer + 3);
    const std::optional<Point> onThird = w.PointOn(s->selectors[2], kSelectorLayer, kSelectorLayer + 3);
    ASSERT_TRUE(onSecond && onThird);
    w.lookups.soundIds.clear();
    w.driver().Click(onSecond->x, onSecond->y);
    w.driver().Step();
    EXPECT_EQ(w.lookups.soundIds, (std::vector<u16>{4001, 3072}));
    EXPECT_EQ(s->Level(), 1u);
    EXPECT_EQ(s->previousLevel, 0u);
    EXPECT_EQ(StoredLevel(w.player()), 1u);
    EXPECT_EQ(s->selectedMarker->GetFrame(), 1u);
    // Three rounds of this level are won, so index 3 opens, to which NumberRounds gave 10 + 3 = 13
    // robots and whose caption is 4.
    EXPECT_EQ(s->roundIndex, 3u);
    EXPECT_EQ(s->tally->total, 13u);
    EXPECT_STREQ(s->startButtons[1]->captionText.CStr(), "4");
    EXPECT_TRUE(s->startButtonSprites[1]->IsShown());
    EXPECT_TRUE(s->startButtonSprites[0]->IsShown());
    // Eight steps of a twelfth of a second, the new button rising as the old one falls.
    std::vector<u8> rising{Blend(s, 1)};
    std::vector<u8> falling{Blend(s, 0)};
    bool thirdChosen = false;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            // Only changes are kept, so the lists hold the steps however many passes each one
            // lasts.
            if (Blend(s, 1) != rising.back()) rising.push_back(Blend(s, 1));
            if (Blend(s, 0) != falling.back()) falling.push_back(Blend(s, 0));
            // No level can be chosen while the buttons fade.
            if (s->crossFadeTimer != 0 && !thirdChosen) {
                w.driver().Click(onThird->x, onThird->y);
                thirdChosen = true;
            }
            return s->crossFadeTimer == 0;
        },
        200));
    EXPECT_EQ(rising, (std::vector<u8>{0, 4, 8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ(falling, (std::vector<u8>{32, 28, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_FALSE(s->startButtonSprites[0]->IsShown());
    EXPECT_TRUE(s->startButtonSprites[1]->IsShown());
    EXPECT_EQ(s->Level(), 1u);
    // Once the buttons have faded, another level can be chosen.
    w.driver().Click(onThird->x, onThird->y);
    w.driver().Step();
    EXPECT_EQ(s->Level(), 2u);
    EXPECT_EQ(s->roundIndex, 0u);
    EXPECT_NE(s->crossFadeTimer, 0);
}

TEST(TRLevelChoiceTest, TheCurrentLevelsSelectorPlaysNothing) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 2)));
    TRScreen* s = w.s;
    const std::optional<Point> onCurrent = w.PointOn(s->selectors[2], kSelectorLayer, kSelectorLayer + 3);
    ASSERT_TRUE(onCurrent);
    w.lookups.soundIds.clear();
    w.driver().Click(onCurrent->x, onCurrent->y);
    w.driver().Step();
    EXPECT_TRUE(w.lookups.soundIds.empty());
    EXPECT_EQ(s->crossFadeTimer, 0);
    EXPECT_EQ(Blend(s, 2), 32);
}

TEST(TRLevelChoiceTest, TheLevelChosenAgainOnlyFadesItsOwnButtonIn) {
    RoundWorld w;
    ASSERT_TRUE(w.Settled(PlayerWith(true, 1)));
    TRScreen* s = w.s;
    s->RememberLevel();
    // The level does not change here, so no other button has to fade out. This one drops to 0,
    // climbs to 32 and, unlike an outgoing button, stays shown.
    Command(s, kTRLevelChosen);
    EXPECT_EQ(Blend(s, 1), 0);
    ASSERT_NE(s->crossFadeTimer, 0);
    ASSERT_TRUE(w.RunUntil([&] { return s->crossFadeTimer == 0; }, 200));
    EXPECT_EQ(Blend(s, 1), 32);
    EXPECT_TRUE(s->startButtonSprites[1]->IsShown());
}

TEST(TRLevelChoiceTest, CommandsAndSelectorClicksAreIgnoredInARoundOrWithInputOff) {
    for (const bool inRound : {true, false}) {
        SCOPED_TRACE(inRound ? "in a round" : "input off");
        RoundWorld w;
        ASSERT_TRUE(w.Settled(PlayerWith(true, 0, {2, 0, 0, 0})));
        TRScreen* s = w.s;
        // Moves to index 1 of 0 to 2, from where both Previous and Next could step; at either end
        // one of them would be refused anyway.
        Command(s, kTRPreviousRound);
        const std::optional<Point> onSecond = w.PointOn(s->selectors[1], kSelectorLayer, kSelectorLayer + 3);
        ASSERT_TRUE(onSecond);
        if (inRound) {
            ASSERT_TRUE(w.StartRound());
        } else {
            s->inputEnabled = 0;
        }
        // Sounds asked for up to here, the start of the round included, must not count.
        w.lookups.soundIds.clear();
        Command(s, kTRPreviousRound);
        Command(s, kTRNextRound);
        Point p = *onSecond;
        // Given to the screen itself, so it is the screen's own refusal that is tested.
        s->MouseDown(&p, 0, 0, 1);
        Command(s, kTRStart);
        EXPECT_EQ(s->roundIndex, 1u);
        EXPECT_EQ(s->Level(), 0u);
        EXPECT_EQ(s->crossFadeTimer, 0);
        EXPECT_EQ(s->roundRunning, inRound ? 1 : 0);
        EXPECT_TRUE(w.lookups.soundIds.empty());
    }
}

}  // namespace
