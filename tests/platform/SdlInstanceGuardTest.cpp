// The single-instance guard across processes, with real SDL display windows: a second
// copy is refused while the first lives, and a first copy killed outright leaves
// nothing behind that would refuse the next one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/SdlFixture.h"

namespace sdl_test {
namespace {

using namespace platform;

// A child process that holds a display window until it is killed.
class WindowHolder {
  public:
    explicit WindowHolder(const std::string& lockFolder) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            char opened = 0;
            std::string error;
            auto p = SdlPlatform::Create(SdlOptions{true, false}, &error);
            if (p) {
                p->SetLockFolder(lockFolder);
                opened = p->RegisterClass({"ORVDISPLAY", nullptr}) &&
                         p->CreateWindow("ORVDISPLAY", "", kWsCaption, 0, 0, 640, 480) != kNoWindow;
            }
            (void)!write(ready[1], &opened, 1);
            for (;;) pause();
        }
        close(ready[1]);
        char opened = 0;
        if (pid_ > 0 && read(ready[0], &opened, 1) == 1) opened_ = opened == 1;
        close(ready[0]);
    }
    ~WindowHolder() { Kill(); }

    bool Opened() const { return opened_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool opened_ = false;
};

TEST(SdlInstanceGuard, RefusedWhileTheFirstLivesAndAllowedAfterItWasKilled) {
    UseHeadlessSdlDrivers();
    TempFolder locks;
    ASSERT_FALSE(locks.Path().empty());
    WindowHolder first(locks.Path());
    ASSERT_TRUE(first.Opened());

    std::string error;
    auto second = SdlPlatform::Create(SdlOptions{true, false}, &error);
    ASSERT_TRUE(second) << error;
    second->SetLockFolder(locks.Path());
    EXPECT_EQ(second->FindWindow("ORVDISPLAY"), kForeignWindow);

    first.Kill();  // no clean-up runs in a killed process
    EXPECT_EQ(second->FindWindow("ORVDISPLAY"), kNoWindow);
    ASSERT_TRUE(second->RegisterClass({"ORVDISPLAY", nullptr}));
    const WindowId own = second->CreateWindow("ORVDISPLAY", "", kWsCaption, 0, 0, 640, 480);
    ASSERT_NE(own, kNoWindow);
    EXPECT_EQ(second->FindWindow("ORVDISPLAY"), own);
}

}  // namespace
}  // namespace sdl_test
