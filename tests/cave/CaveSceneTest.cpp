// The swamp scene before the entrance: the pan with the bird and the water on a fast
// machine, the still picture on a schedule on a slow one, and its end by a key or click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/cave/CVEstablishScreen.h"
#include "game/framework/App.h"
#include "tests/cave/CaveEntranceRun.h"

namespace {

CVEstablishScreen* Scene(CaveEntranceRun& run) { return dynamic_cast<CVEstablishScreen*>(run.driver.CurrentScreen()); }

bool SceneEntered(CaveEntranceRun& run) {
    return run.driver.RunUntil([&] { return Scene(run) && Scene(run)->IsEntered(); });
}

struct SceneWatch {
    std::vector<i16> rightEdges;  // one per distinct edge
    i16 birdAt = 0;               // the edge when each first showed
    i16 waterAt = 0;
    double birdTime = -1, waterTime = -1, endTime = -1;
};

SceneWatch WatchToTheEnd(CaveEntranceRun& run) {
    SceneWatch w;
    CVEstablishScreen* scene = Scene(run);
    const double start = GetSeconds();
    EXPECT_TRUE(run.driver.RunUntil(
        [&] {
            if (Scene(run) != scene) return true;
            const i16 right = scene->picture->GetBounds()->right;
            if (w.rightEdges.empty() || w.rightEdges.back() != right) w.rightEdges.push_back(right);
            if (w.birdTime < 0 && scene->bird->IsShown()) {
                w.birdAt = right;
                w.birdTime = GetSeconds() - start;
            }
            if (w.waterTime < 0 && scene->water->IsShown()) {
                w.waterAt = right;
                w.waterTime = GetSeconds() - start;
            }
            return false;
        },
        20000));
    w.endTime = GetSeconds() - start;
    return w;
}

TEST(CaveSceneTest, OnAFastMachineThePicturePansToItsEdgeWithTheBirdAndTheWater) {
    CaveEntranceRun run({.beenThere = false, .firstTime = true});
    ASSERT_TRUE(SceneEntered(run));
    EXPECT_EQ(TheApp()->musicId, 24112);
    const size_t mark = run.log.Mark();
    const SceneWatch w = WatchToTheEnd(run);
    // 1000 pixels wide: 180 steps of two pixels, each shown.
    ASSERT_FALSE(w.rightEdges.empty());
    EXPECT_EQ(w.rightEdges.front(), 1000);
    EXPECT_EQ(w.rightEdges.back(), 640);
    EXPECT_EQ(w.rightEdges.size(), 181u);
    // Each starts at the first step below its edge, then the picture moves on.
    EXPECT_EQ(w.birdAt, 938 - 2);
    EXPECT_EQ(w.waterAt, 798 - 2);
    // Each step waits its 1/24 s from the pass that handled the last, on 10 ms passes.
    EXPECT_GE(w.endTime, 180.0 / 24.0);
    EXPECT_LE(w.endTime, 180.0 * (1.0 / 24.0 + 0.01) + 0.6);
    EXPECT_EQ(run.log.AskedAmong({"#3050", "#3051"}, mark), (std::vector<std::string>{"#3051", "#3050"}));
    // The entrance takes over.
    EXPECT_TRUE(run.UntilReady());
    EXPECT_EQ(run.Entrance()->establishingScene, nullptr);
}

TEST(CaveSceneTest, MidPanTheWaterSplashesInSight) {
    CaveEntranceRun run({.beenThere = false, .firstTime = true});
    ASSERT_TRUE(SceneEntered(run));
    CVEstablishScreen* scene = Scene(run);
    ASSERT_TRUE(run.driver.RunUntil([&] { return scene->water->IsShown(); }, 20000));
    run.driver.Step(2);
    run.driver.MatchGoldenFrame(std::string(VINTREL_CAVE_DATA) + "/CaveSceneWater555.png");
}

TEST(CaveSceneTest, OnASlowMachineThePictureStandsAndTheScheduleRuns) {
    CaveEntranceRun run({.beenThere = false, .firstTime = true, .fast = false});
    ASSERT_TRUE(SceneEntered(run));
    EXPECT_EQ(Scene(run)->fast, 0);
    const SceneWatch w = WatchToTheEnd(run);
    EXPECT_EQ(w.rightEdges, std::vector<i16>{752});
    EXPECT_NEAR(w.birdTime, 1.0, 0.1);
    EXPECT_NEAR(w.waterTime, 3.5, 0.1);
    EXPECT_NEAR(w.endTime, 5.0, 0.1);
}

TEST(CaveSceneTest, AKeyOrAClickEndsItAtOnce) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "key" : "click");
        CaveEntranceRun run({.beenThere = false, .firstTime = true});
        ASSERT_TRUE(SceneEntered(run));
        run.Run(1.0);
        if (key) {
            run.driver.TypeKey(platform::kVkSpace);
        } else {
            run.driver.Click(300, 300);
        }
        run.driver.Step(2);
        EXPECT_EQ(Scene(run), nullptr);
        EXPECT_EQ(run.Entrance()->establishingScene, nullptr);
        EXPECT_NE(run.Entrance()->mazeScreen, nullptr) << "loaded";
    }
}

}  // namespace
