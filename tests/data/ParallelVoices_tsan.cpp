// Voice lines made side by side: each job's result lands at its own index, the same
// bytes as made one by one, and a job that throws leaves its message at its index
// alone.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "tools/data/lib/Parallel.h"
#include "tools/data/lib/VoiceMaker.h"

namespace {

TEST(ParallelVoicesTest, LinesMadeSideBySideMatchLinesMadeOneByOne) {
    std::ostringstream warn;
    const VoiceMaker maker(VoiceMode::kSilent, "espeak-ng", warn);
    std::vector<std::string> captions;
    for (int i = 0; i < 64; ++i) captions.push_back(std::string(size_t(i % 17 + 1), char('a' + i % 26)) + ".");
    std::vector<std::vector<u8>> alone;
    for (const std::string& c : captions) alone.push_back(maker.Make("telvo", c, ""));
    std::vector<std::vector<u8>> together(captions.size());
    const std::vector<std::string> failures =
        RunInParallel(captions.size(), [&](size_t i) { together[i] = maker.Make("telvo", captions[i], ""); });
    EXPECT_EQ(together, alone);
    EXPECT_EQ(failures, std::vector<std::string>(captions.size()));
}

TEST(ParallelVoicesTest, AFailedJobIsReportedAtItsIndexAndTheOthersStillRun) {
    std::vector<int> ran(40, 0);
    const std::vector<std::string> failures = RunInParallel(ran.size(), [&](size_t i) {
        ran[i] = 1;
        if (i == 7 || i == 31) throw std::runtime_error("job " + std::to_string(i));
    });
    EXPECT_EQ(ran, std::vector<int>(40, 1));
    for (size_t i = 0; i < failures.size(); ++i) {
        EXPECT_EQ(failures[i], i == 7 || i == 31 ? "job " + std::to_string(i) : "") << i;
    }
    EXPECT_TRUE(RunInParallel(0, [](size_t) { FAIL() << "no job runs"; }).empty());
}

}  // namespace
