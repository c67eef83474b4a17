// The program's entry: the platform chosen by the environment, the program prepared
// from the environment's settings, then the main function inside the keyboard hook.
// Exit code 1 when the start-up failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/ProgramEntry.h"
#include "game/Program.h"
#include "game/framework/App.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Nobody watches a headless run: its clock moves on by itself and the run ends after
// ten seconds of it.
class TimedHeadlessPlatform : public platform::HeadlessPlatform {
  public:
    static constexpr std::uint32_t kRunMs = 10000;
    TimedHeadlessPlatform() { SetAutoAdvance(1); }

  protected:
    void PumpBackendEvents() override {
        if (!quitPosted_ && Now() >= kRunMs) {
            quitPosted_ = true;
            PostQuitMessage(0);
        }
    }

  private:
    bool quitPosted_ = false;
};

std::unique_ptr<platform::Platform> MakePlatform() {
    const char* name = std::getenv("VINTREL_PLATFORM");
    if (name && std::strcmp(name, "headless") == 0) return std::make_unique<TimedHeadlessPlatform>();
    return platform::CreateFromEnvironment();
}

}  // namespace

int main() {
    std::unique_ptr<platform::Platform> system = MakePlatform();
    if (!system) return 1;
    platform::SetCurrent(system.get());
    PrepareProgram(AppSettings::FromEnvironment());
    const int code = RunProgram(AppMain);
    platform::SetCurrent(nullptr);
    return LastStartResult() != 0 ? 1 : code;
}
