/*
 * Counts the running test's failures and stores pictures in a folder named after that test.
 * KeepFailedComparison writes the drawn frame through KeepFailedFrame and copies the golden file
 * next to it; both get their folder from FailedFramesFolder, which creates it when needed.
 */
#include "tests/support/FailedFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#ifndef VINTREL_TEST_LOG_DIR
// Used when the build does not define a log folder: pictures then go below the current directory.
#define VINTREL_TEST_LOG_DIR "."
#endif

int FailedPartCount() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const ::testing::TestResult* result = test->result();
    int failed = 0;
    // Successful and skipped parts are listed as well, so each part is asked whether it failed.
    for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

std::string FailedFramesFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-tests";
    // Parameterised names carry '/', which must not open folders of their own.
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    const std::filesystem::path folder = std::filesystem::path(VINTREL_TEST_LOG_DIR) / "frames" / name;
    // An error here is dropped because a folder that could not be made shows up when the picture
    // is written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

std::string KeepFailedFrame(const std::string& name, const RgbPicture& picture) {
    const std::string path = FailedFramesFolder() + "/" + name + ".png";
    std::string error;
    if (!WriteRgbPng(path, picture, error)) {
        ADD_FAILURE() << "the failed frame could not be kept: " << error;
        return "";
    }
    return path;
}

bool DiffersFromGolden(const RgbPicture& drawn, const std::string& goldenPath) {
    RgbPicture golden;
    std::string error;
    // An unreadable golden counts as a difference, so a missing file cannot pass as a match.
    if (!ReadRgbPng(goldenPath, golden, error)) return true;
    return golden.width != drawn.width || golden.height != drawn.height || golden.rgb != drawn.rgb;
}

void KeepFailedComparison(const std::string& goldenPath, const RgbPicture& drawn) {
    // For a golden "title.png" the pair becomes "title.png" and "title.expected.png".
    const std::string stem = std::filesystem::path(goldenPath).stem().string();
    const std::string kept = KeepFailedFrame(stem, drawn);
    std::error_code error;
    const std::string expected = FailedFramesFolder() + "/" + stem + ".expected.png";
    std::filesystem::copy_file(goldenPath, expected, std::filesystem::copy_options::overwrite_existing, error);
    if (!kept.empty()) std::printf("the frame compared with %s is kept as %s\n", goldenPath.c_str(), kept.c_str());
}
