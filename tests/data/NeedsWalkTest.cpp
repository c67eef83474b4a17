// Each needs list against the test set, through the program's own readers; every
// lookup a list's walk makes that misses, and every resource no list names, is shown.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "tests/data/DataSetFixture.h"
#include "tests/data/LookupMisses.h"
#include "tests/data/NeedsList.h"
#include "tests/data/NeedsWalker.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

// Each name is a text in tests/data/needs, and a new list is walked only once it is added here.
// The "fixture" list is left out because it is checked against another set.
const char* const kLists[] = {"tools", "framework", "shell", "music", "sentence", "puzzle", "cave", "rhythm", "race"};

// A list that does not parse is reported, yet the needs before its bad line are still returned and
// walked. EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
// result.
std::vector<Need> ReadNeeds(const std::string& list) {
    std::vector<Need> needs;
    std::string error;
    EXPECT_TRUE(ReadNeedsList(list, needs, error)) << error;
    return needs;
}

// Serves the full test set and collects missed lookups in misses_ while a test runs. The observer
// is a plain pointer to that member, so it must be detached before the fixture is destroyed.
class NeedsWalkTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
        // Attached after Serve, so misses are collected from the walk and not from opening the
        // set.
        SetLookupObserver(&misses_);
    }
    void TearDown() override {
        SetLookupObserver(nullptr);
        DataSetTest::TearDown();
    }
    LookupMisses misses_;
};

// Resolves every need of the lists; the names they give, as "TYPE name".
std::set<std::string> WalkLists(const std::vector<std::string>& lists, const LookupMisses& misses) {
    // The misses argument refers to the live collection, which grows as needs are resolved; it is
    // therefore examined only after the loop over all lists.
    std::set<std::string> named;
    for (const std::string& list : lists) {
        for (const Need& need : ReadNeeds(list)) {
            named.insert(need.kind + " " + need.name);
            // An optional need is resolved too, so its lookups are made, but its problem is not
            // reported.
            const std::string problem = ResolveNeed(need);
            if (!need.optional) {
                EXPECT_EQ(problem, "") << need.where << ": " << need.kind << " " << need.name;
            }
        }
    }
    const std::set<std::string> listed = ListedLookups(lists, false);
    for (const std::string& miss : misses.lines) {
        // A miss counts as expected only if its whole line is among the listed lookups.
        if (!listed.count(miss)) ADD_FAILURE() << "a lookup no needs list names missed: " << miss;
    }
    return named;
}

TEST_F(NeedsWalkTest, EveryNeedResolvesThroughTheProgramsReaders) {
    // The walk comes first because the names it returns decide which entries of the packed files
    // are printed below.
    const std::set<std::string> named = WalkLists({std::begin(kLists), std::end(kLists)}, misses_);
    // What the set holds that no list names: shown, not a failure.
    for (const char* file : {"/Demo.dat", "/DemoLang.dat"}) {
        std::vector<u8> bytes;
        std::vector<PackedListing> entries;
        std::string error;
        u16 version = 0;
        ASSERT_TRUE(ReadWholeFile(TestSetFolder() + file, bytes, error)) << error;
        ASSERT_TRUE(ListPackedFile(bytes, version, entries, error)) << error;
        EXPECT_EQ(version, 1);
        for (const PackedListing& e : entries) {
            // The type holds its first character in the top byte, so 0x414E4D43 unpacks to "ANMC".
            // The closing zero makes it a C string, and the key then has the same "TYPE name" form
            // as WalkLists gives.
            const char code[5] = {char(e.type >> 24), char(e.type >> 16), char(e.type >> 8), char(e.type), 0};
            const std::string key = std::string(code) + " " + e.name;
            // Needs ask for voices by key, fonts by number and sounds by play-list id, so the
            // names of these entries would not match and would only fill the output.
            if (!named.count(key) && std::string(code) != "VOIC" && std::string(code) != "FONT" &&
                std::string(code) != "SOUN") {
                std::cout << "not in any needs list: " << key << "\n";
            }
        }
    }
}

// The framework's own small set, which its tests start the program on.
class FixtureNeedsWalkTest : public NeedsWalkTest {
  protected:
    void SetUp() override {
        // Calls the base set-up directly, not that of NeedsWalkTest, so the full test set is never
        // served here. The inherited TearDown still detaches the observer.
        DataSetTest::SetUp();
        Serve(VINTREL_FIXTURE_DATA_DIR);
        SetLookupObserver(&misses_);
    }
};

TEST_F(FixtureNeedsWalkTest, EveryNeedOfTheFixtureSetResolves) { WalkLists({"fixture"}, misses_); }

// A small set with one of each kind of need, to show each failing need is caught.
class NeedsFaultTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // mkdtemp writes the folder's final name over the X characters, so this has to be an array
        // that can be changed.
        char pattern[] = "/tmp/vintrel-needs-XXXXXX";
        folder_ = mkdtemp(pattern);
        const std::string source = std::string(VINTREL_SOURCE_DIR) + "/data";
        DataOptions options;
        options.sourceDir = source;
        std::ostringstream log;
        DataBuild data(options, log);
        // Two frames, so that the cases below can ask for 2 and succeed or ask for 3 and fail.
        std::vector<AnimFrame> frames(2, AnimFrame{Canvas(4, 4), 0, 0});
        data.AddAnimation("Two.amc", frames, DataPalette("P.act"));
        BuildFrameworkGroup(data);
        // Everything must be added before Finish writes the set, and the set must be written
        // before it is served.
        data.Finish(folder_);
        Serve(folder_);
    }
    void TearDown() override {
        // The base class is torn down first, as it may still be using the served folder.
        DataSetTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // Resolves only the first need of the line. A line that gives none returns "unread", which is
    // not empty and so cannot pass for a resolved need.
    std::string Resolve(const std::string& line) {
        std::vector<Need> needs;
        std::string error;
        EXPECT_TRUE(ParseNeeds("n.txt", line, needs, error)) << error;
        return needs.empty() ? "unread" : ResolveNeed(needs[0]);
    }
    std::string folder_;
};

TEST_F(NeedsFaultTest, EachKindOfNeedFailsWhenTheSetLacksIt) {
    struct Case {
        const char* line;
        const char* problem;  // part of the message; "" when the need holds
    } cases[] = {
        {"ANMC Two.amc frames=2", ""},
        {"ANMC Two.amc frames>=2", ""},
        {"ANMC Two.amc frames=3", "2 frames, not 3"},
        {"ANMC Two.amc frames>=3", "not at least 3"},
        {"BMPC Missing.bmc", "does not load"},
        {"VOICE XXHHelp", ""},
        {"VOICE Nobody", "no such key"},
        {"SOUND XX_InterfaceSounds.txt 8 12", "12 has no sound"},
        {"STRING 0 999", "999 is missing or empty"},
        {"FONT 5 99", "99 has no font name"},
        {"KEYS XX_Keys.txt 81 82", "82 is bound to no key"},
        {"ITM# TS_Quit.txt", ""},
        {"ITM# Nothing.txt", "does not load"},
    };
    for (const Case& c : cases) {
        const std::string problem = Resolve(c.line);
        // The empty case needs its own comparison: searching for "" succeeds in any text, so a
        // real problem would go unnoticed.
        if (*c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.line << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.line;
        }
    }
}

TEST(NeedsListTest, FamiliesAndLineForms) {
    EXPECT_EQ(ExpandFamilies("AS_{MU,TR}_Button.amc"),
              (std::vector<std::string>{"AS_MU_Button.amc", "AS_TR_Button.amc"}));
    EXPECT_EQ(ExpandFamilies("TS_Sweep{01..03}"), (std::vector<std::string>{"TS_Sweep01", "TS_Sweep02", "TS_Sweep03"}));
    EXPECT_EQ(ExpandFamilies("{A,B}{1..2}"), (std::vector<std::string>{"A1", "A2", "B1", "B2"}));
    std::vector<Need> needs;
    std::string error;
    ASSERT_TRUE(ParseNeeds("n.txt",
                           "# comment\nANMC X{1..2}.amc frames>=3 optional\nSOUND L.txt 3000 {3001..3002}\n"
                           "STRING 4 5\nVOICE K\n",
                           needs, error))
        << error;
    // The comment gives nothing and the ANMC line gives two needs, so SOUND is at index 2, STRING
    // at 3 and VOICE at 4.
    ASSERT_EQ(needs.size(), 5u);
    EXPECT_EQ(needs[1].name, "X2.amc");
    EXPECT_TRUE(needs[1].atLeast && needs[1].optional && needs[1].frames == 3);
    EXPECT_EQ(needs[2].numbers, (std::vector<long>{3000, 3001, 3002}));
    EXPECT_EQ(needs[3].numbers, (std::vector<long>{4, 5}));
    EXPECT_EQ(needs[4].where, "n.txt:5");
    // In order: too few words, an unknown word, a word that is not a number, a type longer than
    // four characters, and a SOUND without ids.
    for (const char* bad : {"ANMC\n", "ANMC X frames~3\n", "STRING four\n", "LONGTYPE x\n", "SOUND L.txt\n"}) {
        needs.clear();
        EXPECT_FALSE(ParseNeeds("n.txt", bad, needs, error)) << bad;
        EXPECT_NE(error.find("n.txt:1"), std::string::npos) << error;
    }
}

}  // namespace
