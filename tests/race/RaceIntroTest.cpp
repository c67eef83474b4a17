// The introduction on a first visit, line by line as each silent line ends: the glows
// and flag bearers of every step, the flags stored at its end, the reminder that
// points at the levels and the buttons again, and Go cutting it short.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/HelpButton.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RaceScreenParts.h"
#include "platform/Codes.h"
#include "tests/race/RaceScreenRun.h"

namespace {

constexpr int kPassesPerSecond = 100;

RacePlayer FirstVisit() {
    RacePlayer p;
    p.beenHere = false;
    return p;
}

// The line whose key was asked for last.
std::string LastIntroLine(const RaceLookups& lookups) {
    for (auto it = lookups.names.rbegin(); it != lookups.names.rend(); ++it) {
        if (it->rfind("RAIntro", 0) == 0 && it->find('.') == std::string::npos) return *it;
    }
    return "";
}

bool Glowing(GlowAnimSprite* g) { return g->IsShown() && g->glow.pulsing; }

// The glow rings the button alone: the whole button inside it, the other button out.
void ExpectRings(GlowAnimSprite* glow, Sprite* button, Sprite* other) {
    const Rect g = *glow->GetVisibleBounds();
    const Rect b = *button->GetBounds();
    const Rect o = *other->GetBounds();
    EXPECT_TRUE(g.left <= b.left && g.top <= b.top && g.right >= b.right && g.bottom >= b.bottom);
    EXPECT_TRUE(g.right <= o.left || o.right <= g.left || g.bottom <= o.top || o.bottom <= g.top);
}

TEST(RaceIntroTest, EachLineEndLeadsToTheNextWithItsGlowsAndBearers) {
    RaceRun run(FirstVisit());
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_EQ(r->voiceState, u32(kRaceIntroFirst));
    EXPECT_TRUE(r->introRunning);
    // The glow frame shown while the line plays (-1: no intro glow), its layer, and
    // the bearer shown: the introduction starts from the Ny bearer, hands the flag to
    // the BO bearer with the Ny rider's line and back to the player's (Ny) rider.
    struct Step {
        u32 state;
        const char* line;
        int glowFrame;
        i16 layer;
        bool nyBearer;
    };
    const Step steps[] = {
        {kRaceIntroRiders, "RAIntro5", -1, 0, true},  {kRaceIntroReturn, "RAIntro6", 1, 2000, true},
        {kRaceIntroNy, "RAIntro7", 1, 2000, true},    {kRaceIntroNyFlag, "RAIntro8", 2, 2000, false},
        {kRaceIntroBO, "RAIntro9", 2, 2000, false},   {kRaceIntroGo, "RAIntro10", -1, 0, true},
        {kRaceIntroLevels, "RAIntro11", -1, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == s.state; }, 60 * kPassesPerSecond));
        EXPECT_EQ(LastIntroLine(run.lookups), s.line);
        if (s.glowFrame < 0) {
            EXPECT_FALSE(Glowing(r->introGlows));
        } else {
            EXPECT_TRUE(Glowing(r->introGlows));
            EXPECT_EQ(r->introGlows->GetFrame(), u32(s.glowFrame));
            EXPECT_EQ(r->introGlows->GetLayer(), s.layer);
        }
        // A lowered flag hands over to the other bearer within a few frames.
        ASSERT_TRUE(run.RunUntil([&] { return r->nyBearer->IsShown() == s.nyBearer; }, kPassesPerSecond));
        EXPECT_NE(r->boBearer->IsShown(), r->nyBearer->IsShown());
    }
    EXPECT_TRUE(r->levelGlow->IsShown()) << "the level line points at the levels";
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
    EXPECT_FALSE(run.File()->Has(FourCC("RAFT")));
    EXPECT_TRUE(run.File()->Has(FourCC("RABT")));
    run.CheckNoMisses();
}

TEST(RaceIntroTest, TheReminderPointsAtTheHelpAndBackButtonsAndComesBackLater) {
    RaceRun run(FirstVisit());
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceIntroLevels; }, 300 * kPassesPerSecond));
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
    run.lookups.Forget();
    // Twenty seconds on (more when idle chatter is talking), the level line again,
    // then the help button and the back button.
    double from = GetSeconds();
    ASSERT_TRUE(run.RunUntil([&] { return r->reminder != 0; }, 30 * kPassesPerSecond));
    EXPECT_GE(GetSeconds() - from, 20.0);
    EXPECT_EQ(r->voiceState, u32(kRaceIntroLevels));
    EXPECT_EQ(LastIntroLine(run.lookups), "RAIntro11");
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceIntroTabs; }, 60 * kPassesPerSecond));
    EXPECT_EQ(LastIntroLine(run.lookups), "RAIntro12");
    EXPECT_EQ(r->introGlows->GetFrame(), 4u);
    EXPECT_EQ(r->introGlows->GetLayer(), kLayerIntroGlows);
    EXPECT_TRUE(Glowing(r->introGlows));
    ExpectRings(r->introGlows, r->helpButton, r->backButton);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceIntroLastTab; }, 60 * kPassesPerSecond));
    EXPECT_EQ(LastIntroLine(run.lookups), "RAIntro13");
    EXPECT_EQ(r->introGlows->GetFrame(), 3u);
    ExpectRings(r->introGlows, r->backButton, r->helpButton);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
    EXPECT_FALSE(r->reminder);
    EXPECT_FALSE(Glowing(r->introGlows));
    // The next one forty seconds later.
    from = GetSeconds();
    ASSERT_TRUE(run.RunUntil([&] { return r->reminder != 0; }, 50 * kPassesPerSecond));
    EXPECT_GE(GetSeconds() - from, 40.0);
}

TEST(RaceIntroTest, AReminderDueInHelpModeOrDuringALineWaitsTwoSeconds) {
    RaceRun run(FirstVisit());
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceIntroLevels; }, 300 * kPassesPerSecond));
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceNoLine; }, 60 * kPassesPerSecond));
    for (const bool help : {true, false}) {
        SCOPED_TRACE(help ? "help mode" : "a line playing");
        CancelRaceTimer(r->reminderTimer);
        r->reminderTimer = 0;
        r->helpMode = help;
        if (!help) r->voiceState = kRaceIdleLine;
        Event due = MakeEvent(r, r, kRaceReminder);
        r->HandleEvent(&due);
        EXPECT_FALSE(r->reminder);
        r->helpMode = 0;
        r->voiceState = kRaceNoLine;
        run.driver.RunFor(1.9);
        EXPECT_FALSE(r->reminder);
        ASSERT_TRUE(run.RunUntil([&] { return r->reminder != 0; }, 20));
        r->reminder = 0;
        r->StopVoice();
        r->voiceState = kRaceNoLine;
    }
}

TEST(RaceIntroTest, GoCutsTheIntroductionAndALaterReminderSaysNothing) {
    RaceRun run(FirstVisit());
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceIntroNy; }, 120 * kPassesPerSecond));
    run.driver.TypeKey(platform::kVkReturn);
    ASSERT_TRUE(run.RunUntil([&] { return r->voiceState == kRaceStartLine; }));
    EXPECT_FALSE(r->introRunning);
    run.lookups.Forget();
    Event due = MakeEvent(r, r, kRaceReminder);
    r->HandleEvent(&due);
    EXPECT_FALSE(r->reminder);
    EXPECT_EQ(r->voiceState, u32(kRaceStartLine));
    EXPECT_FALSE(run.lookups.Asked("RAIntro11"));
}

}  // namespace
