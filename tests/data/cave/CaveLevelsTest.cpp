// The cave's levels as the test set holds them, read and built by the cave model and
// walked by a solver that plays each floor's main path as a child following its clues.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/ByteOrder.h"
#include "engine/core/StringList.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/cave/model/CaveRules.h"
#include "tests/data/DataSetFixture.h"
#include "tools/data/lib/SourceText.h"
#include "tools/data/recipes/CaveLevels.h"

namespace {

constexpr u32 kSeedsPerFloor = 50;

class CaveLevelsTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The base fixture must be up before the test set is served, and both come before any test
        // opens a file or resource by its bare name.
        Serve(TestSetFolder());
    }

    // The floor loaded from the set as the maze loads it: coming down for floors 2, 3.
    void Load(CaveMaze& maze, const CaveLevelFloor& f, u32 seed) {
        maze.Start();
        maze.caveNumber = f.caveNumber;
        maze.floor = f.floor;
        // Floor 1 has no floor above it and names itself, so floors 1, 2 and 3 give previous
        // floors 1, 1 and 2.
        maze.previousFloor = u16(f.floor > 1 ? f.floor - 1 : 1);
        // Floors count from 1 and the seed array from 0. The seed has to be in place before
        // LoadFloor, the call that loads the floor.
        maze.floorSeeds[f.floor - 1] = seed;
        maze.LoadFloor();
    }
};

std::string Where(const CaveLevelFloor& f) { return CaveFloorFileName(f.caveNumber, f.floor).CStr(); }

// A child following the clues: walks every run of the main path, turning the short
// way, and at a door clicks each group's markers in an order its rule takes.
class Solver {
  public:
    // The solver keeps a reference and moves the maze's own player, so the maze must already be
    // loaded and must outlive it.
    explicit Solver(CaveMaze& maze) : m_(maze) {}

    // Returns an empty string when the whole path was walked, otherwise the reason it stopped. The
    // first Check comes before any move, so a clue in reach from the starting place is counted
    // too.
    std::string Walk(const CaveFloorFile& file) {
        Check();
        for (const CavePathRun& run : file.path) {
            while (m_.facing != run.dir) {
                // One turn by -1 is tried first and kept if it already faces the run; otherwise
                // the turn is by 1. A run straight behind fails that test both times and is
                // reached by two turns of 1, each followed by a Check.
                m_.facing = TurnDirection(m_.facing, TurnDirection(m_.facing, -1) == run.dir ? -1 : 1);
                Check();
            }
            for (i32 i = 0; i < run.count; ++i) {
                // A door is dealt with first and the side is then read again, so the next test
                // sees what OpenDoor left there. A plain wall skips this line and fails the next
                // one.
                if (IsObjectSide(m_.SideAhead()) && !OpenDoor()) return "a door ahead did not open";
                if (!IsOpenSide(m_.SideAhead())) return "the main path is blocked";
                // StepDirection works on a Point, so the position is copied out, stepped and
                // written back to the maze's separate fields.
                Point p{m_.x, m_.y};
                StepDirection(p, run.dir);
                m_.x = p.x;
                m_.y = p.y;
                Check();
            }
        }
        return "";
    }

    // Totals over every Check of the walk. The tests compare inOrder with the maze's clue count
    // and want scanned to stay 0.
    u32 inOrder = 0, scanned = 0;
    bool won = false;
    // Set when a group still had to be solved after the win had come, which means the gem was
    // reached too early.
    bool wonBeforeLastGroup = false;

  private:
    // Runs after each turn, step, solved group and opened door. The counts add up over calls, and
    // a win once seen stays seen.
    void Check() {
        const ClueReach reach = ReachClues(m_);
        inOrder += reach.inOrder;
        scanned += reach.scanned;
        won = won || reach.won;
    }

    // Each pass takes the first undone marker the rule accepts and then starts again from marker
    // 0. If the rule wants 2, 0, 1, the first pass skips 0 and 1 and takes 2, the second takes 0,
    // the third 1. Every pass marks one more marker done or gives up, so the loop ends. A group
    // already solved returns true at once.
    bool Solve(PuzzleGroup& group) {
        while (!group.solved) {
            bool took = false;
            for (u32 i = 0; i < group.markerCount && !took; ++i) {
                if (group.markerDone[i]) continue;
                const MarkerVerdict verdict = AcceptMarker(group, i);
                if (!verdict.accepted) continue;
                group.markerDone[i] = 1;
                // The verdict decides when the group is solved, not the number of markers done, so
                // the loop can end with markers left over.
                group.solved = verdict.solves;
                took = true;
            }
            // No undone marker was accepted, so another pass would find the same. An unsolved
            // group without markers also ends here.
            if (!took) return false;
        }
        return true;
    }

    bool OpenDoor() {
        CaveCell* cell = m_.PlayerCell();
        // The door must belong to the side the player faces; an object on another side of the cell
        // does not open this one.
        if (cell->objectSide != m_.facing) return false;
        for (i8 g : {cell->firstGroup, cell->secondGroup}) {
            // A negative number means the slot holds no group. With both slots empty the door
            // opens without any clicks.
            if (g < 0) continue;
            // Read before the group is solved, so a win brought by the last group does not raise
            // the flag, while a win before any remaining group does.
            wonBeforeLastGroup = wonBeforeLastGroup || won;
            if (!Solve(m_.groups[g])) return false;
            Check();
        }
        // Keeps the low four bits of the side and clears the high ones, so 0x23 would become 0x03.
        // Walk then asks IsOpenSide about the result.
        SetCellSide(m_.grid, m_.x, m_.y, m_.facing, 0, u8(m_.SideAhead() & 0x0F));
        Check();
        return true;
    }

    CaveMaze& m_;
};

TEST_F(CaveLevelsTest, EveryFloorFileReadsBackAsTheRecipeWroteIt) {
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        TextReader reader(FourCC("CAVE"), CaveFloorFileName(f.caveNumber, f.floor).CStr());
        CaveFloorFile read;
        std::string why;
        // Stops the test on a failed read, since comparing a half-filled floor would only hide the
        // reason held in `why`.
        ASSERT_TRUE(ReadCaveFloor(reader, &read, &why)) << Where(f) << ": " << why;
        EXPECT_EQ(read, f.file) << Where(f);
        EXPECT_FALSE(f.file.clues.empty()) << Where(f);
    }
    // Every level of every door, one to three floors.
    std::map<u32, u16> floors;
    // A missing map entry starts at 0, so after the loop each cave number holds its highest floor.
    for (const CaveLevelFloor& f : CaveLevelFloors()) floors[f.caveNumber] = std::max(floors[f.caveNumber], f.floor);
    ASSERT_EQ(floors.size(), kCaveDoors * kCaveLevelsPerDoor);
    EXPECT_EQ(floors[7], 1);
    EXPECT_EQ(floors[7 + 4], 2);
    // Cave numbers start at 7 with ten to a door: 46 - 7 = 39 is door 3, level 9, both counted
    // from 0.
    EXPECT_EQ(floors[7 + 39], 3);
}

TEST(CaveLevelPlanTest, EveryDoorUsesEveryRuleAndDarknessComesFromLevelTwo) {
    std::map<u32, std::set<i32>> rules;
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        const u32 door = (f.caveNumber - 7) / 10, level = (f.caveNumber - 7) % 10;
        for (const CaveGroupEntry& g : f.file.groups) {
            // A group without markers gives the child nothing to click, so its rule does not count
            // as used.
            if (!g.markers.empty()) rules[door].insert(g.type);
        }
        // Checks both directions: levels 0 and 1 must have no dark entries, and every floor from
        // level 2 on must have some.
        EXPECT_EQ(!f.file.dark.empty(), level >= 2) << Where(f);
        EXPECT_LE(f.file.clues.size(), kCaveMaxClues) << Where(f);
    }
    // Looking up a door that no floor belongs to yields an empty set, so such a door fails here
    // instead of being passed over.
    for (u32 door = 0; door < kCaveDoors; ++door) EXPECT_EQ(rules[door], (std::set<i32>{0, 1, 2, 3})) << door;
}

TEST_F(CaveLevelsTest, EveryFloorBuildsForFiftySeeds) {
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        for (u32 seed = 1; seed <= kSeedsPerFloor; ++seed) {
            CaveMaze maze;
            // The seeds are the multiples of 7919 up to 395950, the same on every run, and a fresh
            // maze keeps one seed's state out of the next.
            Load(maze, f, seed * 7919u);
            ASSERT_EQ(maze.mazeLoaded, 1) << Where(f) << " seed " << seed;
            ASSERT_EQ(maze.clueCount, f.file.clues.size()) << Where(f);
            for (const CaveStairsEntry& s : f.file.stairsDown) {
                // File cells are relative to the maze's origin: cell (2, 0) with origin (3, 4) is
                // grid cell (5, 4). The step then goes through the stairs' side to the cell that
                // must still be on the grid.
                Point beyond{i16(s.cell.x + maze.origin.x), i16(s.cell.y + maze.origin.y)};
                StepDirection(beyond, s.side);
                EXPECT_TRUE(IsOnGrid(beyond)) << Where(f) << ": the map draws the stairs off the grid";
            }
        }
    }
}

TEST_F(CaveLevelsTest, ASolverReachesEveryClueInOrderAndOnlyTheGemWins) {
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        for (u32 seed : {1u, 12345u, 987654321u}) {
            CaveMaze maze;
            Load(maze, f, seed);
            Solver solver(maze);
            ASSERT_EQ(solver.Walk(f.file), "") << Where(f) << " seed " << seed;
            EXPECT_EQ(solver.scanned, 0u) << Where(f);
            const bool stairs = !f.file.stairsDown.empty();
            if (stairs) {
                // The path stops in front of the stairs, and exactly one clue must remain
                // unreached there: with six clues the walk finds five.
                EXPECT_EQ(solver.inOrder, maze.clueCount - 1) << Where(f);
                EXPECT_FALSE(solver.won) << Where(f) << ": a floor with stairs completed";
                EXPECT_EQ(maze.SideAhead(), kSideStairsDown) << Where(f);
            } else {
                EXPECT_EQ(solver.inOrder, maze.clueCount) << Where(f);
                EXPECT_TRUE(solver.won) << Where(f);
                EXPECT_FALSE(solver.wonBeforeLastGroup) << Where(f) << ": won before the gem's door opened";
                EXPECT_TRUE(maze.OnPathEnd({maze.x, maze.y})) << Where(f) << ": the gem is not one step beyond";
            }
        }
    }
}

TEST_F(CaveLevelsTest, MarkersHaveFramesAndEveryPageFitsTheCluePanel) {
    VoiceTable voices("Voice.str");
    StringList names("FontNames.str");
    const char* fontName = nullptr;
    ASSERT_EQ(names.GetStringPtr(1, &fontName), 0);
    const Font clueFont(1, fontName);
    ASSERT_TRUE(clueFont.IsValid());
    const Font* font = &clueFont;
    const i16 h = font->GetHeader().lineHeight;
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        CaveMaze maze;
        Load(maze, f, 1);
        if (maze.hiliteNumber != kCaveNoHilite) {
            ASSERT_LT(maze.hiliteNumber, kCaveNoHilite);
            // Pads the number to two digits, so 7 gives CV_Hilite07.amc and 12 gives
            // CV_Hilite12.amc.
            const std::string name = "CV_Hilite" + std::string{char('0' + maze.hiliteNumber / 10)} +
                                     char('0' + maze.hiliteNumber % 10) + ".amc";
            void* block = nullptr;
            ASSERT_EQ(gApplication->resources->GetResource(FourCC("ANMC"), name.c_str(), &block), 0) << name;
            // The block opens with its frame count as a little-endian 32-bit number. Markers index
            // frames from 0, so with 8 frames the highest marker allowed is 7.
            const u32 frames = LoadLE32(static_cast<const u8*>(block));
            for (u32 g = 0; g < maze.groupCount; ++g) {
                for (u32 k = 0; k < maze.groups[g].markerCount; ++k) {
                    EXPECT_LT(maze.groups[g].markers[k], frames) << Where(f) << " " << name;
                }
            }
        }
        for (u32 section = 0; section < maze.sectionCount; ++section) {
            EXPECT_LE(maze.sectionClueCounts[section], 10u) << Where(f);
            // Each section starts a new page at this height, and clues of other sections take no
            // room on it.
            i32 y = 127;
            for (u32 c = 0; c < maze.clueCount; ++c) {
                if (maze.clues[c].section != section) continue;
                const char* text = voices.GetText(maze.clues[c].text);
                ASSERT_NE(text, nullptr) << Where(f) << ": no line " << maze.clues[c].text;
                const i32 lines = i32(font->WrapText(text, 107, 90000000));
                EXPECT_LE(y + lines * h, 405) << Where(f) << ": " << text;
                // The next clue starts two thirds of a line lower. With a line height of 12, three
                // lines from 127 end at 163 and the next clue starts at 171. The gap is added
                // after the check, so the last clue needs no room below it.
                y += lines * h + (2 * h) / 3;
            }
        }
    }
}

TEST_F(CaveLevelsTest, EveryClueHasItsOwnCaptionInTheVoiceTable) {
    const std::string path = std::string(VINTREL_SOURCE_DIR) + "/data/voice/cave.tsv";
    std::map<std::string, std::string> captions;
    std::map<std::string, int> uses;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    for (const VoiceSourceLine& line : ParseVoiceSource(path, text.str())) {
        captions[line.key] = line.caption;
        // Counts captions over every line of the source, including lines no clue uses, so the
        // check at the end covers the whole file.
        ++uses[line.caption];
    }
    std::ostringstream missing;
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        for (const CaveClueLine& clue : f.clues) {
            auto it = captions.find(clue.key);
            if (it == captions.end() || it->second != clue.caption) {
                // Gathers each absent or differing line in tab-separated form, so one run shows
                // them all instead of stopping at the first.
                missing << clue.key << "\t" << clue.key << "\tnarrator\t" << clue.caption << "\n";
            }
        }
    }
    EXPECT_EQ(missing.str(), "") << "cave.tsv lacks these clue lines";
    for (const auto& [caption, count] : uses) EXPECT_EQ(count, 1) << "a caption used twice: " << caption;
}

TEST_F(CaveLevelsTest, TheEstablishingPictureOutrunsThePan) {
    DrawableImage picture(FourCC("BMPX"), "CV_Establish.bmc");
    EXPECT_GT(picture.GetBounds()->right - picture.GetBounds()->left, 940);
}

}  // namespace
