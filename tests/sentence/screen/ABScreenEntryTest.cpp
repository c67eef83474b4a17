// Entering the sentence screen and leaving it: the progress record, the establishing
// scene or the welcome back, the certificate button, the stored level, the palettes
// given back and the two ways back to the hub.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/shell/ActivitySelectScreen.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

TEST(ABScreenEntry, ANewPlayerGetsAZeroedRecordAndTheSceneBeforeTheIntroduction) {
    SentenceRun run;
    // The false leaves the waiting to the test, which has to look at the screen while the scene is
    // still pushed on it.
    run.Open(PlayerRecords().FirstTime(true), false);
    ABScreen* screen = run.Screen();
    ASSERT_NE(screen, nullptr);
    // The record is read back from the player's data: a player who had none gets one of full size
    // with each byte 0.
    EXPECT_EQ(run.StoredProgress(), std::vector<u8>(StoryProgress::kSize, 0));
    EXPECT_NE(screen->establishScene, nullptr) << "the scene is pushed";
    EXPECT_EQ(screen->inputEnabled, 0) << "inactive while the scene runs";
    const double before = GetSeconds();
    ASSERT_TRUE(run.driver.RunUntil([&] { return screen->thumbnailBackground != nullptr; }, 10));
    // A returning player's entry takes at least half a second, so a time under 0.3 s shows that
    // the fade was left out after the scene.
    EXPECT_LT(GetSeconds() - before, 0.3) << "no fade-in time";
    EXPECT_EQ(screen->establishScene, nullptr);
    EXPECT_EQ(screen->inputEnabled, 1);
    EXPECT_EQ(screen->view, kViewThumbnails);
    EXPECT_EQ(screen->voiceState, kVoiceEntryIntro);
    EXPECT_TRUE(run.AskedSince(0, "ABIntro2"));
}

// The two flags decide on the scene and the number of stories done decides on the line after it.
struct EntryCase {
    const char* name;
    bool firstTime;
    bool beenHere;
    u32 storiesDone;
    bool scene;
    const char* line;  // null: a welcome-back line
    u32 state;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class ABScreenEntryLines : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ABScreenEntryLines, TheRecordsChooseTheSceneAndTheFirstLine) {
    const EntryCase& c = GetParam();
    SentenceRun run;
    std::vector<u32> done;
    // Marks the stories from 0 up, so a count of 5 means stories 0 to 4.
    for (u32 s = 0; s < c.storiesDone; ++s) done.push_back(s);
    run.Open(PlayerRecords().FirstTime(c.firstTime).BeenHere(c.beenHere).Progress(ProgressWithDone(done)), false);
    ABScreen* screen = run.Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->establishScene != nullptr, c.scene);
    // The fifth finished story ends the first visits; the same limit turns the introduction into
    // the reminder.
    EXPECT_EQ(screen->firstVisits, c.storiesDone < 5);
    ASSERT_TRUE(run.driver.RunUntil([&] { return screen->thumbnailBackground != nullptr; }, 10));
    EXPECT_EQ(screen->voiceState, c.state);
    const size_t mark = 0;
    if (c.line) {
        EXPECT_TRUE(run.AskedSince(mark, c.line));
    } else {
        bool welcomed = false;
        // Finding the prefix at position 0 is a starts-with test. The number after it is drawn, so
        // any welcome will do here; the next test checks the exact one.
        for (const std::string& key : run.AskedSince(mark)) welcomed = welcomed || key.rfind("MUReturn", 0) == 0;
        EXPECT_TRUE(welcomed);
    }
}

// Only a player who has been here and is not marked as a first-timer goes without the scene. Five
// stories done change the line to "ABIntro6" but do not remove the scene.
INSTANTIATE_TEST_SUITE_P(
    Records, ABScreenEntryLines,
    ::testing::Values(EntryCase{"NewPlayer", true, false, 0, true, "ABIntro2", kVoiceEntryIntro},
                      EntryCase{"FirstTimeWithFiveDone", true, true, 5, true, "ABIntro6", kVoiceReminderIntro},
                      EntryCase{"NeitherFlag", false, false, 0, true, "ABIntro2", kVoiceEntryIntro},
                      EntryCase{"Returning", false, true, 0, false, nullptr, kVoiceReturning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ABScreenEntry, AReturningPlayerFadesInOverHalfASecondWithTheSeedsWelcome) {
    SentenceRun run;
    gRandomSeed = 12345;
    // Load draws the music's start first, then the line.
    RandomBelow(2);
    const std::string expected = "MUReturn" + std::to_string(1 + RandomBelow(4));
    // The rehearsal above used up draws, so the seed is put back for the screen to make the same
    // ones.
    gRandomSeed = 12345;
    const double before = GetSeconds();
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true));
    EXPECT_GE(GetSeconds() - before, 0.5);
    EXPECT_TRUE(run.AskedSince(0, expected));
    EXPECT_EQ(run.Screen()->establishScene, nullptr);
}

TEST(ABScreenEntry, AllStoriesDoneGivesTheCertificateButton) {
    std::vector<u32> all;
    for (u32 s = 0; s < kStorySlots; ++s) all.push_back(s);
    for (bool everything : {false, true}) {
        SentenceRun run;
        std::vector<u32> done = all;
        // One story short of all of them must not be enough for the button.
        if (!everything) done.pop_back();
        run.Open(PlayerRecords().Progress(ProgressWithDone(done)));
        EXPECT_EQ(run.Screen()->certificateButton != nullptr, everything);
    }
}

TEST(ABScreenEntry, AStoredLevelPastTheLastOpensTheLastAndStaysInTheFile) {
    SentenceRun run;
    run.Open(PlayerRecords().Level(7));
    ABScreen* screen = run.Screen();
    EXPECT_EQ(screen->Level(), 3u);
    for (u32 s = 0; s < kStorySlots; ++s) {
        // Level 7 is treated as 3 throughout: the thumbnails must stand where level 3 puts them,
        // not merely report that level.
        const Point at = ThumbnailPlace(s, 3);
        const Rect& r = *screen->thumbItems[s]->GetBounds();
        EXPECT_EQ(r.left, at.x) << s;
        EXPECT_EQ(r.top, at.y) << s;
    }
    u32 stored = 0;
    EXPECT_EQ(run.driver.app()->playerFile->Get(FourCC("DFWK"), &stored, sizeof stored), 0);
    // The limit applies to the level in use and is not written back, so the player's file keeps
    // its 7.
    EXPECT_EQ(stored, 7u);
}

// Nothing of its own: what the sentence screen gave back stays given back.
class PlainScreen : public Screen {
  public:
    void Enter() override {
        Screen::Enter();
        stage->ResumeUpdates();
    }
};

TEST(ABScreenEntry, LeavingGivesBackEveryPaletteItFilled) {
    SentenceRun run;
    run.Open(PlayerRecords().Level(0).Progress(ProgressWithDone({0})));
    PaletteManager* palettes = DisplayPaletteManager();
    ASSERT_NE(palettes, nullptr);
    // The story view also fills the black-and-white slot.
    run.ChooseSlot(0);
    ASSERT_EQ(run.Screen()->view, kViewStory);
    // A count of one means a single release empties the slot; a second reference would keep it
    // filled after leaving.
    EXPECT_EQ(palettes->GetRefCount(20), 1u);
    run.driver.app()->ReplaceScreen(new PlainScreen, 1);
    run.driver.Step(2);
    ASSERT_EQ(run.Screen(), nullptr);
    for (u32 slot = 1; slot <= 41; ++slot) {
        // Slots 10 to 19 are left out, so the check covers 1 to 9 and 20 to 41.
        if (slot > 9 && slot < 20) continue;
        EXPECT_EQ(palettes->GetPalette(slot), nullptr) << "slot " << slot;
    }
}

TEST(ABScreenEntry, BackLeavesAtOnceOrAfterAGoodbyeByTheSeed) {
    for (bool withLine : {false, true}) {
        SentenceRun run;
        run.Open(PlayerRecords().FirstTime(false).BeenHere(true));
        // The entry has to be over first, because any draw between setting the seed and the click
        // would shift the ones predicted below.
        run.Settle();
        u32 seed = 1;
        for (;; ++seed) {
            gRandomSeed = seed;
            // A draw of 0 brings the goodbye and 1 leaves at once. Stopping here leaves the
            // generator just past that draw, so the next one is the goodbye's number, 1 to 6.
            if ((RandomBelow(2) == 0) == withLine) break;
        }
        const std::string goodbye = "MULeave" + std::to_string(1 + RandomBelow(6));
        // Puts the seed back, so the click makes the same two draws as the rehearsal.
        gRandomSeed = seed;
        const size_t mark = run.Mark();
        ABScreen* screen = run.Screen();
        run.ClickAt(run.CentreOf(*screen->backButton->GetBounds()));
        if (withLine) {
            // With a goodbye the screen must stay up while the line plays; the change to the hub
            // comes after it.
            ASSERT_EQ(run.Screen(), screen);
            EXPECT_EQ(screen->voiceState, kVoiceLeaving);
            EXPECT_TRUE(run.AskedSince(mark, goodbye));
        }
        run.SecondsUntil([&] { return run.driver.ScreenId() == kScreenHub; });
        auto* hub = dynamic_cast<ActivitySelectScreen*>(run.driver.CurrentScreen());
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->fromScreenId, kScreenSentence);
        bool saidGoodbye = false;
        for (const std::string& key : run.AskedSince(mark)) saidGoodbye = saidGoodbye || key.rfind("MULeave", 0) == 0;
        // Checked in both rounds, so leaving at once must also mean that no goodbye was asked for.
        EXPECT_EQ(saidGoodbye, withLine);
    }
}

}  // namespace
