#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/PathMap.h"

namespace fs = std::filesystem;
using platform::MapPath;

namespace {

// A lower-case data tree in a fresh folder that becomes the working folder for the test.
class PathMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vintrel-pathmap-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "data" / "sub");
        for (const char* file : {"data/demo.dat", "data/sub/level.txt", "data/Both.txt", "data/both.txt"}) {
            std::ofstream(root_ / file) << "x";
        }
        previous_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    fs::path root_, previous_;
};

TEST_F(PathMapTest, MapsWindowsStylePathsOntoTheTree) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Data\\Demo.dat", "data/demo.dat"},
        {"DATA/DEMO.DAT", "data/demo.dat"},
        {"data/demo.dat", "data/demo.dat"},
        {"Data\\Sub\\LEVEL.TXT", "data/sub/level.txt"},
        {"Data\\\\Demo.dat", "data/demo.dat"},  // doubled separators
        {".\\Data\\Demo.dat", "./data/demo.dat"},
        // An exact name wins; otherwise the alphabetically first of several matches.
        {"data\\both.txt", "data/both.txt"},
        {"Data\\BOTH.TXT", "data/Both.txt"},
        // Files that do not exist yet keep their spelling below the last folder found.
        {"Data\\Player1.sav", "data/Player1.sav"},
        {"Data\\New\\Folder\\File.txt", "data/New/Folder/File.txt"},
        {"Options", "Options"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MapPath(c.in), c.out) << c.in;
    EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(PathMapTest, AbsolutePathsStayAbsolute) {
    EXPECT_EQ(MapPath(root_.string() + "/DATA\\Demo.DAT"), (root_ / "data/demo.dat").string());
}

}  // namespace
