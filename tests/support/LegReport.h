#pragma once
// Names the leg of a scripted run that failed. A run is cut into legs (the title, an
// activity, the quit); when a leg ends with failures it did not start with, one more
// failure names the leg and the frame where it stopped, and that frame is kept as a
// picture beside the test's log. An ASSERT that leaves a leg early ends it too, as
// the next Begin or the report's end comes.
#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "tests/support/FailedFrames.h"
#include "tools/lib/RgbPng.h"

// Where a run is: the frames (main-loop passes) it has run, the program's clock, the
// current screen and the picture on the screen.
struct RunPlace {
    u64 frame = 0;
    double seconds = 0;
    u16 screenId = 0xFFFF;
    RgbPicture picture;
};

// A leg's name for an activity's screen id ("music", "race", ...).
std::string ActivityLegName(u16 screenId);

class LegReport {
  public:
    // `failures` counts the failures so far; the running test's by default.
    explicit LegReport(std::function<RunPlace()> where, std::function<int()> failures = FailedPartCount)
        : where_(std::move(where)), failures_(std::move(failures)) {}
    ~LegReport() { End(); }
    LegReport(const LegReport&) = delete;
    LegReport& operator=(const LegReport&) = delete;

    // Ends the leg before and starts this one.
    void Begin(const std::string& leg);
    // Ends the current leg, reporting it if it failed.
    void End();

    // A leg that ends with the scope holding it.
    class Scope {
      public:
        explicit Scope(LegReport& report) : report_(report) {}
        ~Scope() { report_.End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        LegReport& report_;
    };
    [[nodiscard]] Scope Leg(const std::string& leg) {
        Begin(leg);
        return Scope(*this);
    }

  private:
    std::function<RunPlace()> where_;
    std::function<int()> failures_;
    std::string leg_;
    int failuresBefore_ = 0;
    // Numbers the kept pictures across the process, so two runs in one test keep both.
    static inline int stops_ = 0;
};
