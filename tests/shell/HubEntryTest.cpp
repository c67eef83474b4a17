// The hub's ways in: the scripted run from a new player on the title through the
// scene, the power-up and Telvo's tour, an activity and back, to the exit; and the
// table of the two keys, the skip-intro flag and the screen the child comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Sprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/HubTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

constexpr Point kOnBackArrow{41, 25};

ActivitySelectEstablishingScreen* Scene(const ProgramDriver& driver) {
    return dynamic_cast<ActivitySelectEstablishingScreen*>(driver.CurrentScreen());
}

bool AllButtonsShown(const ActivitySelectScreen& hub, bool shown) {
    return std::all_of(std::begin(hub.buttons), std::end(hub.buttons),
                       [&](AnimSprite* b) { return b->IsShown() == shown; });
}

bool HasRecord(const std::vector<u8>& file, const char* key) {
    return std::search(file.begin(), file.end(), key, key + 4) != file.end();
}

// The lines of the tour and the button each one presents.
struct TourLine {
    const char* key;
    i16 presented;
};
constexpr TourLine kTourLines[] = {{"ASIntro2", -1}, {"ASIntro7", 4},  {"ASIntro4", 1},
                                   {"ASIntro5", 5},  {"ASIntro6", 3},  {"ASIntro3", 2},
                                   {"ASIntro8", 0},  {"ASIntro9", -1}, {"ASIntro10", -1}};

TEST(HubEntryTest, FromANewPlayerThroughTheTourToAnActivityBackAndOut) {
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565);
        HubRun run(TestSetOptions(is565));
        ProgramDriver& d = run.driver;
        d.TypeKey(platform::kVkReturn);
        d.Step();
        auto* title = dynamic_cast<TitleScreen*>(d.CurrentScreen());
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(RunTitleDialog(d, *title, [&] {
            d.system().TypeText("Ana");
            d.TypeKey(platform::kVkReturn);
        }));
        // The hub's own draws start here, whatever the title's sweep drew.
        gRandomSeed = 33;
        ASSERT_TRUE(d.RunUntil([&] { return Scene(d) != nullptr; }));
        run.hub = dynamic_cast<ActivitySelectScreen*>(d.app()->stackedScreens[0]);
        ASSERT_NE(run.hub, nullptr);
        ActivitySelectScreen& hub = *run.hub;
        EXPECT_EQ(hub.fromScreenId, 0);
        EXPECT_EQ(Scene(d)->fullIntro, 1);
        ASSERT_TRUE(d.RunUntil([&] { return run.Loaded(); }, 20000));
        EXPECT_TRUE(run.log.Asked("ASIntro1"));

        // The power-up: the buttons wait, and a press on one does nothing.
        ASSERT_NE(hub.powerUp, nullptr);
        EXPECT_TRUE(run.log.Asked("#3004"));
        EXPECT_TRUE(AllButtonsShown(hub, false));
        EXPECT_FALSE(hub.beam->IsShown());
        EXPECT_FALSE(hub.scan->IsShown());
        const Point music = run.ButtonCentre(0);
        d.Click(music.x, music.y);
        d.Step();
        EXPECT_EQ(d.CurrentScreen(), &hub);
        EXPECT_TRUE(hub.inputEnabled);

        // At its end the buttons show and the tour starts.
        ASSERT_TRUE(d.RunUntil([&] { return hub.lineState != kHubNoLine; }));
        EXPECT_FALSE(hub.powerUp->IsShown());
        EXPECT_TRUE(AllButtonsShown(hub, true));
        EXPECT_TRUE(hub.beam->IsShown());
        EXPECT_TRUE(hub.scan->IsShown());
        EXPECT_TRUE(run.PlayerHas(kHubBeenThereKey));
        EXPECT_FALSE(run.PlayerHas(kHubFirstTimeKey));

        // Each line presents its button; Escape skips two of them, and a hovered button
        // lights beside the presented one.
        for (const TourLine& line : kTourLines) {
            SCOPED_TRACE(line.key);
            ASSERT_TRUE(d.RunUntil([&] { return hub.IsVoicePlaying() && run.log.keys.back() == line.key; }));
            EXPECT_EQ(hub.presentedIndex, line.presented);
            if (line.presented >= 0) {
                EXPECT_EQ(hub.buttons[line.presented]->GetFrame(), 1u);
            }
            const std::string key = line.key;
            if (key == "ASIntro4" || key == "ASIntro6") {
                d.TypeKey(platform::kVkEscape);
                d.Step();
                EXPECT_NE(run.log.keys.back(), key);
            }
            if (key == "ASIntro5") {
                const Point hovered = run.ButtonCentre(2);
                d.MoveMouse(hovered.x, hovered.y);
                d.Step();
                EXPECT_EQ(hub.buttons[2]->GetFrame(), 1u);
                EXPECT_EQ(hub.buttons[5]->GetFrame(), 1u);
                d.MoveMouse(320, 470);
                d.Step();
                EXPECT_EQ(hub.buttons[2]->GetFrame(), 0u);
                EXPECT_EQ(hub.buttons[5]->GetFrame(), 1u);
            }
        }
        run.RunUntilQuiet();
        EXPECT_EQ(hub.presentedIndex, -1);

        // The music button: lit after its press, then the leave line or the launch.
        const double pressed = GetSeconds();
        d.Click(music.x, music.y);
        d.Step();
        EXPECT_GE(GetSeconds() - pressed, 0.1);  // the pressed frame's wait
        EXPECT_EQ(hub.buttons[0]->GetFrame(), 1u);
        EXPECT_TRUE(run.log.Asked("#3001"));
        EXPECT_FALSE(hub.inputEnabled);
        ASSERT_TRUE(d.RunUntil([&] { return d.ScreenId() == kScreenMusic; }));
        for (const std::string& leave : run.log.KeysStartingWith("ASLeave")) {
            EXPECT_TRUE(leave >= "ASLeave1" && leave <= "ASLeave4") << leave;
        }

        // The music's first visit opens with its scene, which a click skips.
        d.RunFor(0.3);
        d.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(d.RunUntil([&] { return d.CurrentScreen()->backButton != nullptr; }));
        // Back: a hub that loads at once with its welcome-back line.
        d.RunFor(0.3);
        d.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(d.RunUntil([&] { return run.Hub() != nullptr; }));
        run.hub = run.Hub();
        ActivitySelectScreen& back = *run.hub;
        EXPECT_EQ(back.fromScreenId, kScreenMusic);
        EXPECT_EQ(back.scene, nullptr);
        ASSERT_NE(back.telvo, nullptr);
        EXPECT_EQ(back.powerUp, nullptr);
        const std::vector<u8> saved = d.ReadUserFile("Players/Ana.dat");
        EXPECT_TRUE(HasRecord(saved, "ZOBT"));
        EXPECT_FALSE(HasRecord(saved, "ASFT"));
        EXPECT_EQ(back.lineState, kHubWelcomeBack);
        const std::string welcome = run.log.keys.back();
        EXPECT_TRUE((welcome >= "ASMURtrn1" && welcome <= "ASMURtrn2") ||
                    (welcome >= "ASRtrn1" && welcome <= "ASRtrn8"))
            << welcome;
        d.MoveMouse(320, 470);
        run.RunUntilQuiet();
        d.RunFor(1.0);
        CheckShellGolden(d, "HubReturn", is565);

        // The exit: the quit line, a second press ignored, then the title.
        const Point exit = run.ExitCentre();
        d.Click(exit.x, exit.y);
        d.Step();
        EXPECT_TRUE(run.log.Asked("#3005"));
        EXPECT_FALSE(back.inputEnabled);
        EXPECT_EQ(back.lineState, kHubQuitLine);
        EXPECT_EQ(run.log.keys.back(), "ASQuit");
        ASSERT_NE(GetAppCursor(), nullptr);
        EXPECT_FALSE(GetAppCursor()->IsShown());
        const size_t asked = run.log.keys.size();
        d.Click(exit.x, exit.y);
        d.Step();
        EXPECT_EQ(run.log.keys.size(), asked);
        ASSERT_TRUE(d.RunUntil([&] { return dynamic_cast<TitleScreen*>(d.CurrentScreen()) != nullptr; }));
        d.RunFor(0.5);
        CheckShellGolden(d, "TitleAfterHub", is565);
    }
}

TEST(HubEntryTest, TheKeysAndTheWayInDecideSceneIntroAndLine) {
    struct Case {
        bool been;
        bool firstTime;
        u8 skip;
        u16 from;
        int scene;  // -1 none, else the full-intro flag
        bool powerUp;
        const char* line;  // the first hub line; "welcome" for a welcome-back line
    };
    const Case cases[] = {
        {false, true, 0, 0, 1, true, "ASIntro2"},   {true, true, 0, 0, 0, true, "ASRtrn5"},
        {true, false, 0, 21, -1, false, "welcome"}, {true, true, 1, 52, -1, false, nullptr},
        {false, true, 1, 52, -1, true, "ASIntro2"}, {false, false, 0, 0, 1, true, "ASIntro2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.been << c.firstTime << " " << int(c.skip) << "," << c.from);
        HubRun run;
        run.Open(c.been, c.firstTime, c.from, c.skip);
        run.driver.Step();
        // The skip flag removes 'ASFT' on entry, before anything else.
        if (c.skip) {
            EXPECT_FALSE(run.PlayerHas(kHubFirstTimeKey));
        }
        run.driver.Step();
        ActivitySelectEstablishingScreen* scene = Scene(run.driver);
        ASSERT_EQ(scene != nullptr, c.scene >= 0);
        if (scene) {
            EXPECT_EQ(scene->fullIntro, c.scene);
            ASSERT_TRUE(run.driver.RunUntil([&] { return scene->IsVoicePlaying(); }));
            EXPECT_TRUE(run.log.Asked(c.scene ? "ASIntro1" : "ASRtrn1"));
            run.driver.Click(320, 240);
        }
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.Loaded(); }));
        ActivitySelectScreen& hub = *run.hub;
        EXPECT_EQ(hub.powerUp != nullptr, c.powerUp);
        if (!c.powerUp) {
            EXPECT_TRUE(AllButtonsShown(hub, true));
            EXPECT_TRUE(hub.beam->IsShown());
            EXPECT_TRUE(hub.scan->IsShown());
        }
        run.log.keys.clear();
        run.driver.RunFor(c.powerUp ? 3.0 : 0.2);
        if (!c.line) {
            EXPECT_EQ(hub.lineState, kHubNoLine);
            EXPECT_TRUE(run.log.keys.empty());
        } else if (std::string(c.line) == "welcome") {
            EXPECT_EQ(hub.lineState, kHubWelcomeBack);
        } else {
            ASSERT_FALSE(run.log.keys.empty());
            EXPECT_EQ(run.log.keys.front(), c.line);
            EXPECT_TRUE(run.PlayerHas(kHubBeenThereKey));
            EXPECT_FALSE(run.PlayerHas(kHubFirstTimeKey));
        }
    }
}

}  // namespace
