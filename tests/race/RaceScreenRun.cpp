/*
 * Drives the race screen inside the whole program and keeps a list of what it looks up. A RaceRun
 * starts the program, writes the player's file and then leaves it to Enter to open the screen, so
 * whatever the screen should find must be stored before that call. The riding helpers act through
 * clicks and keys and wait on the screen's own state instead of counting passes. The functions at
 * the end build a race without a screen, to find seeds that suit a test.
 */
#include "tests/race/RaceScreenRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/core/Random.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/FairRace.h"
#include "platform/Codes.h"
#include "tests/data/DataSetFixture.h"
#include "tests/race/RaceFixtures.h"

void RaceLookups::ResourceLookup(u32 type, const char* name, i16 result) {
    // The base class is called first, as CheckNoMisses reads the lines it holds. A null name is
    // stored as an empty string, since a std::string can't be built from null.
    LookupMisses::ResourceLookup(type, name, result);
    names.emplace_back(name ? name : "");
}

void RaceLookups::VoiceKeyLookup(const char* table, const char* key, bool found) {
    LookupMisses::VoiceKeyLookup(table, key, found);
    names.emplace_back(key ? key : "");
}

void RaceLookups::SoundIdLookup(const char* list, u16 id, bool found) {
    LookupMisses::SoundIdLookup(list, id, found);
    // The sign keeps ids apart from names in the one list: id 3030 is counted as "#3030".
    names.push_back("#" + std::to_string(id));
}

int RaceLookups::Count(const std::string& name) const { return int(std::count(names.begin(), names.end(), name)); }

std::vector<std::string> RaceLookups::KeysStartingWith(const std::string& prefix) const {
    std::set<std::string> keys;
    for (const std::string& n : names) {
        // Searching from position 0 alone makes rfind a test for the prefix. Names with a dot are
        // left out, because the list also holds resource names; the set drops repeats and sorts
        // the keys.
        if (n.rfind(prefix, 0) == 0 && n.find('.') == std::string::npos) keys.insert(n);
    }
    return {keys.begin(), keys.end()};
}

std::vector<u8> ProgressBytes(const u32 (&done)[4], u32 seed) {
    RAProgress progress;
    std::copy(std::begin(done), std::end(done), progress.racesDone);
    std::fill(std::begin(progress.seeds), std::end(progress.seeds), seed);
    return ProgressBytes(progress);
}

std::vector<u8> ProgressBytes(const RAProgress& progress) {
    std::vector<u8> bytes(RAProgress::kBytes);
    progress.ToBytes(bytes.data());
    return bytes;
}

namespace {

ProgramDriverOptions OnTestSet(ProgramDriverOptions options) {
    // A folder the test chose itself is kept.
    if (options.dataFolder.empty()) options.dataFolder = TestSetFolder();
    return options;
}

}  // namespace

RaceRun::RaceRun(const RacePlayer& player, ProgramDriverOptions options) : driver(OnTestSet(std::move(options))) {
    // Registered before the start, so the lookups of starting up are recorded too.
    SetLookupObserver(&lookups);
    EXPECT_EQ(driver.StartAndSettle(), 0);
    Prepare(player);
}

RaceRun::~RaceRun() {
    // The program shuts down while the observer is still set; the pointer is then cleared because
    // lookups dies with this object.
    driver.Shutdown();
    SetLookupObserver(nullptr);
}

void RaceRun::Prepare(const RacePlayer& player) {
    // Comes first, as File() gives the file of the current player.
    driver.MakePlayerCurrent("Racer");
    PlayerDataFile* file = File();
    // These two marks carry no bytes: the record being there is what counts.
    if (player.beenHere) file->Put(FourCC("RABT"), nullptr, 0);
    if (player.firstTime) file->Put(FourCC("RAFT"), nullptr, 0);
    if (player.level) {
        u8 bytes[4];
        StoreLE32(bytes, *player.level);
        file->Put(FourCC("DFRA"), bytes, sizeof bytes);
    }
    if (!player.progress.empty()) SetProgress(player.progress);
    // Set last, so that nothing above can move the seed before the screen is entered.
    gRandomSeed = player.randomSeed;
}

void RaceRun::SetProgress(const std::vector<u8>& bytes) {
    File()->Put(kRaceProgressKey, bytes.data(), u32(bytes.size()));
}

void RaceRun::Enter() {
    driver.ReplaceScreenWith(kScreenRace);
    EXPECT_TRUE(RunUntil([&] { return Loaded(); })) << "the race screen loads";
}

RAScreen* RaceRun::Race() const { return dynamic_cast<RAScreen*>(driver.CurrentScreen()); }

PlayerDataFile* RaceRun::File() const { return driver.app()->playerFile; }

bool RaceRun::Loaded() const { return Race() && Race()->nyRacer && !Race()->establishing; }

std::vector<u8> RaceRun::StoredProgress() const {
    std::vector<u8> bytes(RAProgress::kBytes);
    // A failed read gives an empty vector, which tells a missing record from one full of zeros.
    if (File()->Get(kRaceProgressKey, bytes.data(), u32(bytes.size())) != 0) bytes.clear();
    return bytes;
}

void RaceRun::GoAndSkipStartLine() {
    driver.TypeKey(platform::kVkReturn);
    // Esc must wait for the start line to play, or it would reach the screen in another state. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return Race()->voiceState == kRaceStartLine; })) << "Go starts the start line";
    driver.TypeKey(platform::kVkEscape);
    ASSERT_TRUE(RunUntil([&] { return Race()->voiceState != kRaceStartLine; }));
}

void RaceRun::ClickPath(u32 path) {
    const Point p = PathMiddle(Race()->map, path);
    driver.Click(p.x, p.y);
    driver.Step();
}

void RaceRun::ClickNode(u32 node) {
    const Point p = NodePoint(Race()->map, node);
    driver.Click(p.x, p.y);
    driver.Step();
}

bool RaceRun::RidePlayerRoute() {
    RAScreen* race = Race();
    // A copy, so the clicks follow one route even if the racer's bestRoute changes on the way.
    const RouteRecord route = race->playerRacer->bestRoute;
    for (u32 i = 0; i < route.pathCount; ++i) {
        RunUntil([&] { return !race->racing || !race->playerRacer->moving; });
        if (!race->racing) return false;
        ClickPath(route.paths[i]);
        // Waits for the rider to set off; otherwise the next round would find him still standing
        // and click the following path too early. No start within 50 passes also gives false.
        if (!RunUntil([&] { return !race->racing || race->playerRacer->moving; }, 50)) return false;
    }
    RunUntil([&] { return !race->racing; });
    return race->winner == race->playerRacer;
}

void RaceRun::CheckNoMisses() const {
    const std::set<std::string> optional = ListedLookups(AllNeedsLists(), true);
    for (const std::string& miss : lookups.lines) {
        if (!optional.count(miss)) ADD_FAILURE() << "the race missed " << miss;
    }
}

Point PathMiddle(const RaceMap& map, u32 path) {
    const RacePath& p = map.paths[path];
    // With five points this is index 2; with four it is also 2, the later of the middle pair.
    const RacePoint& at = p.points[p.pointCount / 2];
    return {at.x, at.y};
}

Point NodePoint(const RaceMap& map, u32 node) {
    const RacePath& p = map.paths[map.nodes[node].paths[0]];
    // A path's points run from nodeA to its other end, so the node is at the first or the last
    // point. The node needs at least one path.
    const RacePoint& at = p.nodeA == node ? p.points[0] : p.points[p.pointCount - 1];
    return {at.x, at.y};
}

bool RaceIsFair(u32 level, u32 race, u32 seed, u32* mapNumber) {
    const u32 saved = gRandomSeed;
    RaceMap map;
    map.LoadRaceMap(level, race, seed);
    map.PlaceObstacles();
    const bool ny = PlayerRidesNyAt(level, race);
    auto player = BareRacer(ny ? kNyRider : kBORider, &map);
    auto computer = BareRacer(ny ? kBORider : kNyRider, &map);
    player->ChooseRoute();
    computer->ChooseRoute();
    // Put back so that trying seeds leaves the program's own run of random numbers as it was.
    gRandomSeed = saved;
    if (mapNumber) *mapNumber = map.mapNumber;
    // A rider without a route has a path count of 0, which makes the race unfair before the costs
    // are compared.
    return player->bestRoute.pathCount != 0 && computer->bestRoute.pathCount != 0 &&
           IsFairRace(player->bestRoute.cost, computer->bestRoute.cost, level);
}

u32 FindSeed(u32 level, u32 race, bool fair, u32 map, u32 from) {
    for (u32 seed = from; seed < from + 100000; ++seed) {
        u32 number = 0;
        if (RaceIsFair(level, race, seed, &number) == fair && (map == 0 || number == map)) return seed;
    }
    ADD_FAILURE() << "no such seed";
    // Something must be returned after the failure is recorded; this seed does not meet the
    // request.
    return from;
}
