// Who rides which rider, the fairness rule, the re-drawn seeds kept in the player's
// file, and the bound on the search for maps that are never fair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/resources/FolderResLib.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "game/framework/App.h"
#include "game/race/FairRace.h"
#include "tests/race/RaceFixtures.h"
#include "tests/race/RaceScreenRun.h"

namespace {

TEST(RaceFairTest, TheRiderFollowsTheLevelAndTheRace) {
    const char* const expected[] = {
        "NNNNNNNNNN",  // level 0: always the Ny rider
        "BBBBBBBBBB",  // level 1: always the BO rider
        "NNNNNBBBBB",  // level 2: the first five races on the Ny rider
        "NBNBNBNBNB",  // level 3: even races on the Ny rider
        "NNNNNNNNNN",  // any other level
    };
    for (u32 level = 0; level < 5; ++level) {
        for (u32 race = 0; race < 10; ++race)
            EXPECT_EQ(PlayerRidesNyAt(level, race), expected[level][race] == 'N') << level << " " << race;
    }
}

TEST(RaceFairTest, TheFactorIsTakenInSinglePrecision) {
    struct Case {
        u32 a, b, level;
        bool fair;
    };
    // 0.9f lies just below 0.9, so 1000 × 0.9f truncates to 899; 0.95f to 949.
    const Case cases[] = {{898, 1000, 0, true}, {899, 1000, 0, false}, {898, 1000, 1, true}, {899, 1000, 1, false},
                          {948, 1000, 2, true}, {949, 1000, 3, false}, {0, 0, 0, false},     {0, 2, 0, true}};
    for (const Case& c : cases) EXPECT_EQ(IsFairRace(c.a, c.b, c.level), c.fair) << c.a << " " << c.b << " " << c.level;
}

TEST(RaceFairTest, ARedrawnSeedIsStoredAndTheSameRaceComesBack) {
    RaceRun run;
    const u32 unfair = FindSeed(0, 1, false);
    run.SetProgress(ProgressBytes({1, 0, 0, 0}, unfair));
    run.Enter();
    RAScreen* r = run.Race();
    EXPECT_GE(r->racesBuilt, 2u);
    const u32 kept = r->progress.Seed(0, 1);
    EXPECT_NE(kept, unfair);
    EXPECT_TRUE(RaceIsFair(0, 1, kept));
    RAProgress stored;
    stored.FromBytes(run.StoredProgress().data());
    EXPECT_EQ(stored.Seed(0, 1), kept);
    EXPECT_EQ(stored.Seed(0, 2), unfair) << "only the race built changes";
    const u32 mapNumber = r->map.mapNumber;
    // Entering again builds the stored race at once.
    run.Enter();
    r = run.Race();
    EXPECT_EQ(r->racesBuilt, 1u);
    EXPECT_EQ(r->progress.Seed(0, 1), kept);
    EXPECT_EQ(r->map.mapNumber, mapNumber);
}

// Maps put ahead of the test set's: one route and no obstacle place (both riders pay
// the same, never fair), or a map file the model refuses (no route at all).
class MapFolder {
  public:
    explicit MapFolder(const std::string& text) {
        char pattern[] = "/tmp/vintrel-race-maps-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/RACE");
        for (u32 n = 1; n <= 13; ++n) std::ofstream(root_ + "/RACE/RA_" + std::to_string(n) + "Map.txt") << text;
        library_ = std::make_unique<FolderResLib>(root_.c_str());
    }
    ~MapFolder() { std::filesystem::remove_all(root_); }
    // Searched before the program's own data files. The program closes it at its end,
    // before the folder goes.
    void PutFirst(App* app) {
        ResourceManager* resources = app->resources;
        resources->RemoveLibrary(app->mainLibrary);
        EXPECT_EQ(resources->AddLibrary(library_.get()), 0);
        EXPECT_EQ(resources->AddLibrary(app->mainLibrary), 0);
    }

  private:
    std::string root_;
    std::unique_ptr<FolderResLib> library_;
};

std::string OneRouteMap() {
    MapText map(2, 0, 1);
    map.AddPath(0, 1, {{100, 200}, {200, 200}, {300, 200}});
    return map.Text();
}

TEST(RaceFairTest, MapsThatAreNeverFairEndTheSearchAfterSixtyFourRaces) {
    for (const std::string& text : {OneRouteMap(), std::string("1, 0, x,\n")}) {
        MapFolder maps(text);
        RaceRun run;
        maps.PutFirst(run.driver.app());
        run.Enter();
        RAScreen* r = run.Race();
        EXPECT_EQ(r->racesBuilt, 64u);
        RAProgress stored;
        stored.FromBytes(run.StoredProgress().data());
        EXPECT_EQ(stored.Seed(0, 0), r->progress.Seed(0, 0)) << "the last race stands with its own seed";
        if (!r->HasRoutes()) {
            r->KeyDown(13, 0);
            EXPECT_FALSE(r->racing) << "Go does nothing without a route";
        }
    }
}

}  // namespace
