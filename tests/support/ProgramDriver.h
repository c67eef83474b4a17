#pragma once
// Runs the whole program as its main function does, on a headless platform the test
// holds: its own data folder (the framework's fixture set unless told otherwise) and
// a fresh temporary user folder. Each pass moves the clock, mixes the sound output,
// fires the 30 ms fill timer when due and runs one pass of the App's main loop; the
// clock also moves on by itself at every read, so busy waits end. Input is scripted
// through the platform, frames are read back from its screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "game/framework/AppSettings.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/LegReport.h"
#include "tools/lib/RgbPng.h"

class App;
class Screen;

struct ProgramDriverOptions {
    std::string dataFolder;  // empty: the framework's fixture set
    bool fixedFrameRates = true;
    u32 renderFrameRate = 30;
    u32 blendFrameRate = 30;
    bool is565 = true;
    u32 stepMs = 10;
    u32 autoAdvanceMs = 1;
    // Off for runs that never look at the sound output and are long enough for its
    // recording to outgrow the program itself.
    bool captureSound = true;
    std::function<App*()> makeApp;  // null: a plain App
    // The default printer's devices; null: the headless printer's.
    std::function<std::unique_ptr<platform::PrinterDevice>()> makePrinter;
};

// The driver's system: the headless one, with the printer the options choose.
class DriverPlatform : public platform::HeadlessPlatform {
  public:
    std::unique_ptr<platform::PrinterDevice> CreatePrinter() override {
        return makePrinter ? makePrinter() : HeadlessPlatform::CreatePrinter();
    }
    std::function<std::unique_ptr<platform::PrinterDevice>()> makePrinter;
};

class ProgramDriver {
  public:
    explicit ProgramDriver(ProgramDriverOptions options = {});
    // Shuts the program down when it still runs and removes the user folder.
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // The folder of the framework's fixture set.
    static std::string FixtureFolder();

    // PrepareProgram and App::Init; the start-up's result. A failed start leaves no App.
    i16 Start();
    // Start, then the passes that bring the first screen after the logo, which a key
    // ends: the title's menu, as after a visit to the hub (no introduction), with its
    // music cut.
    i16 StartAndSettle();
    // Passes of the main loop; each moves the clock by stepMs first.
    void Step(int passes = 1);
    void RunFor(double seconds);
    // Passes until the condition holds or the App stops running; whether it held.
    bool RunUntil(const std::function<bool()>& condition, int maxPasses = 10000);
    // Deletes the App as the main function does at the end.
    void Shutdown();

    App* app() const { return app_; }
    platform::HeadlessPlatform& system() { return system_; }
    bool Running() const;
    Screen* CurrentScreen() const;
    // The current screen's id; 0xFFFF without one.
    u16 ScreenId() const;

    // Input as the user gives it.
    void Click(int x, int y) { system_.Click(x, y); }
    void MoveMouse(int x, int y) { system_.MoveMouse(x, y); }
    void TypeKey(std::uint32_t virtualKey) { system_.TypeKey(virtualKey); }
    void TypeControlKey(char letter);

    // The screen as 16-bit pixels, row by row.
    std::vector<u16> Frame() const;
    // The screen, or a part of it, as 8-bit colours in the driver's 16-bit layout.
    RgbPicture FramePicture(const Rect* area = nullptr) const;
    // Compares that picture with a checked-in one (a failure for each difference, and
    // both pictures kept beside the test's log); VINTREL_UPDATE_GOLDEN=1 rewrites it
    // instead. False when it was rewritten.
    bool MatchGoldenFrame(const std::string& path, const Rect* area = nullptr) const;
    // The passes run since the driver was made, the clock and the screen, for a report
    // of where a run stopped.
    RunPlace Place() const;

    // After start-up: the named player plays (the App's current player file), and the
    // current screen is replaced (no fade) with a new screen of that id, entered by the
    // next pass.
    void MakePlayerCurrent(const char* name);
    // The music playing now stopped and its channel freed at once, no piece fading out.
    void CutMusic();
    void ReplaceScreenWith(u16 id);

    const std::string& UserFolder() const { return userFolder_; }
    // The bytes of a file in the user folder ("Options", "Players/Ana.dat"); empty when
    // it is missing.
    std::vector<u8> ReadUserFile(const std::string& relativePath) const;
    std::string PlayerFilePath(const char* name) const;

  private:
    void Pass();

    ProgramDriverOptions options_;
    DriverPlatform system_;
    std::string userFolder_;
    App* app_ = nullptr;
    u32 elapsedMs_ = 0;
    u64 passes_ = 0;
};
