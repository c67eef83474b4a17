// The scene before the sentence screen: the pan on a fast machine and none on a slow
// one, when the line's end or the pan's lets it pop, the ways to skip it, the robot's
// runs and what it gives back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "platform/Codes.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

// A render frame rate low enough for the scene to skip the pan; the default of 30 lets it run.
constexpr u32 kSlowRendering = 10;

// A new player's screen with its scene kept; the scene entered.
struct SceneRun {
    explicit SceneRun(u32 renderFrameRate = 30) : run(30, true, renderFrameRate) {
        // Set before Open, so the scene is still up when the wait below looks for it.
        run.keepScene = true;
        run.Open(PlayerRecords(), false);
        EXPECT_TRUE(run.driver.RunUntil([&] { return run.Scene() && run.Scene()->IsEntered(); }, 10));
        scene = run.Scene();
        // Read after the scene is entered, so the tests' times leave out whatever opening the
        // screen took.
        start = GetSeconds();
    }
    // The line stops now without ending, so the test decides when it ends.
    void HoldLine() { scene->StopVoice(); }
    // Gives the scene the event directly with no sound behind it, so the line ends at the moment
    // the test picks. The scene must still be up, because it is reached through the stored
    // pointer.
    void EndLine() {
        Event ended;
        ended.type = kScreenVoiceEnded;
        ended.SetParam(i32(-2));
        scene->HandleEvent(&ended);
    }
    // Asks the run, not the scene member, which keeps its old value after the pop.
    bool Popped() const { return run.Scene() == nullptr; }
    // Seconds since the scene was entered when it pops.
    double PoppedAt() {
        EXPECT_TRUE(run.driver.RunUntil([&] { return Popped(); }, 20000));
        return GetSeconds() - start;
    }
    SentenceRun run;
    ABEstablishScreen* scene = nullptr;
    double start = 0;
};

TEST(ABEstablishScreen, OnAFastMachineThePictureAndRobotPanInByOneAndTheWallByTwo) {
    SceneRun s;
    ABEstablishScreen* scene = s.scene;
    // Without this the line could end by itself and mix the scene's end into the pan being
    // measured.
    s.HoldLine();
    EXPECT_EQ(scene->background->GetBounds()->left, ABEstablishScreen::kBackgroundStart);
    EXPECT_EQ(scene->wall->GetBounds()->left, ABEstablishScreen::kWallStart);
    const i16 robotStart = scene->robot->GetBounds()->left;
    EXPECT_EQ(scene->stage->frameRate, 24);
    // Step by step: the picture and the robot one pixel, the wall two.
    u32 steps = 0;
    i16 left = scene->background->GetBounds()->left;
    // The check runs on every pass but acts only when the picture has moved. Requiring exactly one
    // pixel each time shows that no step is skipped or doubled.
    const double panned = s.run.SecondsUntil([&] {
        const i16 now = scene->background->GetBounds()->left;
        if (now != left) {
            EXPECT_EQ(now, left + 1);
            // Steps is raised only afterwards, so the moves so far are steps + 1. At the tenth
            // move steps is 9 and the wall must stand 2 * 10 pixels from its start.
            EXPECT_EQ(scene->wall->GetBounds()->left, ABEstablishScreen::kWallStart + 2 * (now - left + steps));
            EXPECT_EQ(scene->robot->GetBounds()->left, robotStart + now - ABEstablishScreen::kBackgroundStart);
            left = now;
            ++steps;
        }
        return now == 0;
    });
    // The picture covers 120 pixels and the wall 240 in the same 120 steps, so both reach 0
    // together.
    EXPECT_EQ(steps, 120u);
    // Each step is posted when the one before has come, so the program's passes add
    // to the 1/24 s.
    EXPECT_GE(panned, 120.0 / 24.0);
    // At 24 steps a second the pan takes 5 s; the limit allows up to 6.5 s.
    EXPECT_LT(panned, 120.0 / 24.0 * 1.3);
    EXPECT_EQ(scene->wall->GetBounds()->left, 0);
    // Long enough for some 24 further steps, which would show if the pan ran on past 0.
    s.run.driver.RunFor(1.0);
    EXPECT_EQ(scene->background->GetBounds()->left, 0) << "the pan stops at the picture's place";
    EXPECT_FALSE(s.Popped()) << "the line has not ended";
}

struct EndCase {
    const char* name;
    u32 renderFrameRate;
    double lineEnds;   // seconds after the scene began
    bool twoAfterPan;  // else at the line's end
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class ABEstablishScreenEnd : public ::testing::TestWithParam<EndCase> {};

// Whichever of the two is over last sets the pop: the line ending during the pan leaves a 2 s wait
// after it, and the line ending later pops the scene at once.
TEST_P(ABEstablishScreenEnd, TheSceneEndsWhenBothThePanAndTheLineAreOver) {
    const EndCase& c = GetParam();
    SceneRun s(c.renderFrameRate);
    s.HoldLine();
    double panEnd = -1;
    // Keeps only the first time the picture is seen at 0. On a slow machine it stands there from
    // the start, so the first pass already sets the time.
    const auto notePan = [&] {
        if (panEnd < 0 && s.scene && s.scene->background->GetBounds()->left == 0) panEnd = GetSeconds() - s.start;
    };
    s.run.SecondsUntil([&] {
        notePan();
        return GetSeconds() - s.start >= c.lineEnds;
    });
    // Fatal, because EndLine goes through the scene's pointer and needs the scene alive.
    ASSERT_FALSE(s.Popped());
    s.EndLine();
    const double lineEnded = GetSeconds() - s.start;
    s.run.SecondsUntil([&] {
        // Has to come before notePan, which reads the picture through a pointer that the pop does
        // not reset.
        if (s.Popped()) return true;
        notePan();
        return false;
    });
    const double popped = GetSeconds() - s.start;
    ASSERT_GE(panEnd, 0);
    if (c.twoAfterPan) {
        EXPECT_LT(lineEnded, panEnd);
        // The step after the last move finds the pan over and waits 2 s.
        EXPECT_NEAR(popped - panEnd, 2.0 + 1.0 / 24.0, 0.1);
    } else {
        EXPECT_GE(lineEnded, panEnd);
        EXPECT_NEAR(popped, lineEnded, 0.05);
    }
    ABScreen* screen = s.run.Screen();
    ASSERT_NE(screen, nullptr);
    // The pop must also hand over to the sentence screen, which shows by its thumbnails being
    // built.
    EXPECT_TRUE(s.run.driver.RunUntil([&] { return screen->thumbnailBackground != nullptr; }, 50));
}

// The fast pan lasts between 5 and 6.5 s, so 3 s falls inside it and 8 s after it. With slow
// rendering both times must give the same result, a pop at the line's end.
INSTANTIATE_TEST_SUITE_P(Machines, ABEstablishScreenEnd,
                         ::testing::Values(EndCase{"FastLineDuringThePan", 30, 3.0, true},
                                           EndCase{"FastLineAfterThePan", 30, 8.0, false},
                                           EndCase{"SlowLineBeforeThePanEvent", kSlowRendering, 1.0, false},
                                           EndCase{"SlowLineAfterThePanEvent", kSlowRendering, 4.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ABEstablishScreen, OnASlowMachineThePicturesStandAtTheirPlacesAndTheLinesEndPopsIt) {
    SceneRun s(kSlowRendering);
    EXPECT_EQ(s.scene->background->GetBounds()->left, 0);
    EXPECT_EQ(s.scene->wall->GetBounds()->left, 0);
    // Taken before the scene pops, so "ABIntro2" counts only if it is asked for from here on. The
    // line is not held in this test and ends by itself.
    const size_t mark = s.run.Mark();
    EXPECT_TRUE(s.run.AskedSince(0, "ABIntro1"));
    s.PoppedAt();
    EXPECT_TRUE(s.run.driver.RunUntil([&] { return s.run.AskedSince(mark, "ABIntro2"); }, 50));
}

TEST(ABEstablishScreen, AClickOrEscEndsItAtOnceAndTheMusicPlaysOn) {
    for (bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "Esc");
        SceneRun s;
        App* app = s.run.driver.app();
        EXPECT_EQ(app->musicId, 24100);
        // The id alone would not show a restart of the same piece; the unchanged sound pointer
        // does.
        AfcSound* music = app->musicSound;
        ASSERT_NE(music, nullptr);
        // Half a second in, the pan still has most of its 5 s to go, so the pop can only come from
        // the click or the key.
        s.run.driver.RunFor(0.5);
        if (click) {
            s.run.driver.Click(100, 100);
        } else {
            s.run.driver.TypeKey(platform::kVkEscape);
        }
        EXPECT_TRUE(s.run.driver.RunUntil([&] { return s.Popped(); }, 3));
        ABScreen* screen = s.run.Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(s.run.driver.RunUntil([&] { return screen->thumbnailBackground != nullptr; }, 50));
        EXPECT_EQ(app->musicSound, music) << "the same piece, not started again";
        EXPECT_EQ(app->musicId, 24100);
    }
}

TEST(ABEstablishScreen, TheRobotNeverRepeatsARunAndEachRunEndsWithARobotSound) {
    SceneRun s;
    // A fixed seed makes the robot's choices the same on each run of the test.
    gRandomSeed = 49;
    s.HoldLine();
    SequenceSprite* robot = s.scene->robot;
    std::vector<u16> runs{robot->GetPlayingSequence()};
    const size_t mark = s.run.Mark();
    // The limit on passes ends the loop if the robot stops changing; the assertion after it then
    // reports too few runs.
    for (int pass = 0; pass < 20000 && runs.size() < 12; ++pass) {
        s.run.driver.Step();
        if (robot->GetPlayingSequence() != runs.back()) runs.push_back(robot->GetPlayingSequence());
    }
    ASSERT_GE(runs.size(), 12u);
    bool all[3] = {};
    for (u16 r : runs) {
        // Fatal, since the value is the index into the array of three on the next line.
        ASSERT_LT(r, 3u);
        all[r] = true;
    }
    EXPECT_TRUE(all[0] && all[1] && all[2]);
    u32 sounds = 0;
    for (const std::string& asked : s.run.AskedSince(mark)) {
        // A sound asked for by number is noted as "#" and its digits, such as "#1004". Voice keys
        // and numbers of another length are passed over.
        if (asked.size() != 5 || asked[0] != '#') continue;
        const int id = std::stoi(asked.substr(1));
        EXPECT_GE(id, 1000);
        EXPECT_LE(id, 1014);
        ++sounds;
    }
    // The last run noted has only begun, so twelve runs guarantee eleven sounds.
    EXPECT_GE(sounds, u32(runs.size() - 1));
}

// A screen that only hosts the scene, so nothing fills the scene's slots after it.
class HostScreen : public Screen {
  public:
    ~HostScreen() override { delete scene; }
    void Enter() override {
        Screen::Enter();
        stage->ResumeUpdates();
    }
    // The host owns the scene and deletes it when it returns. Setting null tells the waiting test
    // that the scene is gone and keeps the destructor from deleting it twice.
    void ChildReturned(i32) override {
        delete scene;
        scene = nullptr;
    }
    ABEstablishScreen* scene = nullptr;
};

TEST(ABEstablishScreen, LeavingGivesBackItsTwoPaletteSlots) {
    SentenceRun run;
    auto* host = new HostScreen;
    run.driver.app()->ReplaceScreen(host, 1);
    run.driver.Step(2);
    host->scene = new ABEstablishScreen(1);
    run.driver.app()->PushScreen(host->scene);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Scene() && run.Scene()->IsEntered(); }, 10));
    PaletteManager* palettes = DisplayPaletteManager();
    ASSERT_NE(palettes, nullptr);
    // Both slots must be seen filled first, or finding them empty after the click would prove
    // nothing.
    EXPECT_NE(palettes->GetPalette(1), nullptr);
    EXPECT_NE(palettes->GetPalette(2), nullptr);
    run.driver.Click(100, 100);
    ASSERT_TRUE(run.driver.RunUntil([&] { return host->scene == nullptr; }, 10));
    EXPECT_EQ(palettes->GetPalette(1), nullptr);
    EXPECT_EQ(palettes->GetPalette(2), nullptr);
}

}  // namespace
