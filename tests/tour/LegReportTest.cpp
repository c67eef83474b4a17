// What a failing run leaves behind: the leg that failed named with the frame where it
// stopped (and that frame kept), nothing for legs that pass, and a failed golden
// comparison kept as the frame drawn beside the golden one.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FailedFrames.h"
#include "tests/support/LegReport.h"
#include "tests/support/ProgramDriver.h"

namespace {

RgbPicture Grey(u32 width, u32 height, u8 level) {
    return RgbPicture{width, height, std::vector<u8>(size_t(width) * height * 3, level)};
}

RunPlace SomePlace() { return RunPlace{1234, 56.5, 41, Grey(4, 3, 0x80)}; }

size_t KeptPictures() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FailedFramesFolder())) {
        count += entry.path().extension() == ".png" ? 1 : 0;
    }
    return count;
}

class LegReportTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::remove_all(FailedFramesFolder()); }
    void TearDown() override { std::filesystem::remove_all(FailedFramesFolder()); }
};

// The failures are counted by the test here: the ones the checks below expect never
// reach the running test's own result.
TEST_F(LegReportTest, OnlyALegThatFailedIsNamedWithItsFrameAndItsFrameKept) {
    int failures = 0;
    LegReport legs(SomePlace, [&] { return failures; });
    legs.Begin("title");
    legs.Begin(ActivityLegName(41));
    ++failures;
    EXPECT_NONFATAL_FAILURE(
        legs.Begin("quit"),
        "the race leg failed; it stopped at frame 1234 (56.50 s on the program's clock, on screen 41)");
    EXPECT_EQ(KeptPictures(), 1u);
    // The quit passed, and a leg ended twice is reported once.
    legs.End();
    legs.End();
    EXPECT_EQ(KeptPictures(), 1u);
}

TEST_F(LegReportTest, ALegLeftEarlyIsReportedWhenTheReportGoes) {
    int failures = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            LegReport legs(SomePlace, [&] { return failures; });
            legs.Begin("cave");
            ++failures;
        },
        "the cave leg failed; it stopped at frame 1234");
}

TEST_F(LegReportTest, AFailedGoldenFrameIsKeptBesideTheGoldenPicture) {
    // A golden picture of another size: one failure, whatever the screen shows.
    const std::string golden = FailedFramesFolder() + "/../LegReportGolden.png";
    std::string error;
    ASSERT_TRUE(WriteRgbPng(golden, Grey(2, 2, 0x10), error)) << error;
    ProgramDriver driver;
    ASSERT_EQ(driver.StartAndSettle(), 0);
    const Rect corner{0, 0, 8, 8};
    EXPECT_NONFATAL_FAILURE(driver.MatchGoldenFrame(golden, &corner), "the drawing 8 x 8");
    RgbPicture drawn, expected;
    ASSERT_TRUE(ReadRgbPng(FailedFramesFolder() + "/LegReportGolden.png", drawn, error)) << error;
    ASSERT_TRUE(ReadRgbPng(FailedFramesFolder() + "/LegReportGolden.expected.png", expected, error)) << error;
    EXPECT_EQ(drawn.rgb, driver.FramePicture(&corner).rgb);
    EXPECT_EQ(expected.width, 2u);
    std::filesystem::remove(golden);
}

}  // namespace
