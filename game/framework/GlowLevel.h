#pragma once
// The blend level of a glowing sprite and how it moves once a frame: an endless pulse
// between a low and a high bound, or a single run from one bound. The level always
// stays within the bounds.
#include "engine/core/Types.h"

class GlowLevel {
  public:
    // What one frame's step did.
    enum class Step {
        kIdle,       // neither a pulse nor a run is going
        kMoved,      // the level changed (or a pulse touched a bound)
        kFellOut,    // a falling run reached its end; the level and the run stay
        kRoseToTop,  // a rising run ended at the high bound; the run is over
    };

    // Each start sets the level, the direction and the step and raises one flag; the
    // other flag is left as it is, and while the pulse runs a run waits.
    void StartPulse(i32 step);
    void StartRun(u8 from, bool falling, i32 step);
    void StopPulse() { pulsing = 0; }

    Step Advance();

    u8 level = 32;
    u8 pulsing = 0;
    u8 oneShot = 0;
    u8 falling = 0;
    i32 step = 0;
    u8 low = 0;
    u8 high = 32;

  private:
    // The level after one step when it keeps inside the bounds.
    bool NextWithin(i32 delta, u8* next) const;
    void Pulse();
    Step Run();
};
