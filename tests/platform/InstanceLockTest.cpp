/*
 * Checks that one program can find out whether another has a window of a given class, by way of
 * lock files in a shared folder. Creating a window takes the lock for its class, and FindWindow on
 * a second platform reports kForeignWindow for as long as that lock is held. The lock counts, not
 * the file, so leftovers of a dead process are ignored.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/InstanceLock.h"
#include "platform/headless/HeadlessPlatform.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Two headless "programs" sharing a private lock folder.
class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/vintrel-locks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        for (HeadlessPlatform* p : {&first_, &second_}) {
            p->SetLockFolder(folder_);
            ASSERT_TRUE(p->RegisterClass({"ORVDISPLAY", nullptr}));
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
    HeadlessPlatform first_, second_;
};

TEST_F(InstanceLockTest, AWindowOfAnotherProgramIsFoundWhileItLives) {
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kNoWindow);
    const WindowId w = first_.CreateWindow("ORVDISPLAY", "", kWsPopup, 0, 0, 640, 480);
    EXPECT_EQ(first_.FindWindow("ORVDISPLAY"), w);  // its own window first
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kForeignWindow);
    EXPECT_EQ(second_.FindWindow("orvdisplay"), kForeignWindow);
    EXPECT_EQ(second_.FindWindow("ORVHACKDISPLAY"), kNoWindow);
    // Bringing it forward is harmless.
    EXPECT_FALSE(second_.SetForegroundWindow(kForeignWindow));
    EXPECT_FALSE(second_.ShowWindow(kForeignWindow, kSwRestore));

    // Two windows of the class: the class stays found until the last one goes.
    const WindowId w2 = first_.CreateWindow("ORVDISPLAY", "", kWsPopup, 0, 0, 1, 1);
    first_.DestroyWindow(w);
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kForeignWindow);
    first_.DestroyWindow(w2);
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kNoWindow);
}

TEST_F(InstanceLockTest, AFileLeftWithoutALockCountsAsAbsent) {
    // The temporary stream creates the file and closes it at once, leaving it with no lock held.
    std::ofstream(InstanceLock::PathFor(folder_, "ORVDISPLAY")) << "";
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kNoWindow);
}

TEST_F(InstanceLockTest, TheLockOfAKilledProcessIsGone) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock;
        // The child reports through the pipe once it has tried the lock, and the parent's read
        // blocks until then, so the lookup cannot come too early.
        const char ok = lock.Acquire(folder_, "ORVDISPLAY") ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        // Keeps the process alive, and the lock with it, until the signal arrives.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kForeignWindow);
    kill(child, SIGKILL);
    // Waiting makes sure the process has really ended and its lock is released before the next
    // lookup.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(second_.FindWindow("ORVDISPLAY"), kNoWindow);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(InstanceLockTest, LockFilesAreNamedSafelyAndLinksAreNotFollowed) {
    const std::string path = InstanceLock::PathFor(folder_, "../Evil Name");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder_));
    EXPECT_EQ(fs::path(path).filename().string().find(".."), std::string::npos);

    // The link points to a file that does not exist. Opening through it would create the target,
    // so its absence afterwards shows that the link was not followed.
    const std::string target = folder_ + "/target";
    fs::create_symlink(target, InstanceLock::PathFor(folder_, "ORVDISPLAY"));
    InstanceLock lock;
    EXPECT_FALSE(lock.Acquire(folder_, "ORVDISPLAY"));
    EXPECT_FALSE(fs::exists(target));
}

TEST(InstanceLockOff, HeadlessPlatformsDoNotSeeEachOtherByDefault) {
    HeadlessPlatform a, b;
    EXPECT_EQ(a.LockFolder(), "");
    // Neither platform was given a lock folder, so a window in one leaves no trace for the other
    // to find.
    a.RegisterClass({"ORVDISPLAY", nullptr});
    a.CreateWindow("ORVDISPLAY", "", kWsPopup, 0, 0, 1, 1);
    EXPECT_EQ(b.FindWindow("ORVDISPLAY"), kNoWindow);
}

}  // namespace
