#pragma once
// What the framework's program tests share: a screen that logs what the App asks of
// it, variants of the fixture set, and a driver started on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/App.h"
#include "game/framework/Screen.h"
#include "tools/data/lib/FixtureSet.h"
#include "tests/support/ProgramDriver.h"

// Appends "<name>.<what>" to a shared log for each call the screen stack makes.
class LoggingScreen : public Screen {
  public:
    LoggingScreen(std::string name, std::vector<std::string>* log, u16 id = 0)
        : name_(std::move(name)), log_(log), id_(id) {}
    ~LoggingScreen() override { Note("deleted"); }

    u16 GetScreenId() override { return id_; }
    void Enter() override {
        Screen::Enter();
        Note("Enter");
        if (onEnter) onEnter();
    }
    void Leave() override {
        if (IsEntered()) Note("Leave");
        Screen::Leave();
    }
    void Pause(bool pause) override {
        Note(pause ? "Pause(true)" : "Pause(false)");
        Screen::Pause(pause);
    }
    void ChildReturned(i32 result) override { Note("ChildReturned(" + std::to_string(result) + ")"); }
    void MouseMoved(Point* where) override {
        if (logMoves) Note("MouseMoved(" + std::to_string(where->x) + "," + std::to_string(where->y) + ")");
    }

    std::function<void()> onEnter;
    bool logMoves = false;

  private:
    void Note(const std::string& what) {
        if (log_) log_->push_back(name_ + "." + what);
    }
    std::string name_;
    std::vector<std::string>* log_;
    u16 id_;
};

// The platform's cursor counter: the system's cursor shows at 0 and above.
inline int CursorCounter(platform::Platform& system) {
    const int counter = system.ShowCursor(true) - 1;
    system.ShowCursor(false);
    return counter;
}

// A fixture set written into a folder of its own after `change` had its say.
class FixtureVariant {
  public:
    explicit FixtureVariant(const std::function<void(FixtureSet&)>& change);
    ~FixtureVariant();
    const std::string& Folder() const { return folder_; }

  private:
    std::string folder_;
};

// A started driver on the standard fixture set, its first screens settled.
class ProgramTest : public ::testing::Test {
  protected:
    void StartProgram(ProgramDriverOptions options = {}) {
        driver = std::make_unique<ProgramDriver>(std::move(options));
        ASSERT_EQ(driver->StartAndSettle(), 0);
    }
    App& app() { return *driver->app(); }
    // Copies of the whole 640 x 480 screen to the display since the copy log was cleared.
    int FullScreenCopies() {
        int copies = 0;
        for (const auto& copy : driver->system().Screen().copies)
            copies += copy.dst.Width() == 640 && copy.dst.Height() == 480;
        return copies;
    }

    // The log outlives the driver, whose shut-down deletes logging screens.
    std::vector<std::string> log;
    std::unique_ptr<ProgramDriver> driver;
};
