#include "game/framework/GlowLevel.h"

void GlowLevel::StartPulse(i32 by) {
    level = low;
    falling = 0;
    step = by;
    pulsing = 1;
}

void GlowLevel::StartRun(u8 from, bool down, i32 by) {
    level = from;
    falling = down;
    step = by;
    oneShot = 1;
}

bool GlowLevel::NextWithin(i32 delta, u8* next) const {
    const i32 v = i32(level) + delta;
    if (v < low || v > high) return false;
    *next = u8(v);
    return true;
}

// The comparisons are unsigned, of the level with low + step and high - step worked
// out in 32 bits; a step that would leave the bounds (a negative one, say) ends at the
// bound instead of wrapping the byte.
void GlowLevel::Pulse() {
    u8 next = 0;
    if (falling) {
        if (u32(level) > u32(low) + u32(step) && NextWithin(-step, &next)) {
            level = next;
        } else {
            level = low;
            falling = 0;
        }
    } else if (u32(level) < u32(high) - u32(step) && NextWithin(step, &next)) {
        level = next;
    } else {
        level = high;
        falling = 1;
    }
}

GlowLevel::Step GlowLevel::Run() {
    u8 next = 0;
    if (falling) {
        if (u32(level) > u32(step) && NextWithin(-step, &next)) {
            level = next;
            return Step::kMoved;
        }
        return Step::kFellOut;
    }
    // A negative step walks a rising run downwards; when it would pass the low bound
    // the level goes back to the high bound and the run ends.
    if (u32(level) < u32(high) - u32(step) && NextWithin(step, &next)) {
        level = next;
        return Step::kMoved;
    }
    level = high;
    oneShot = 0;
    return Step::kRoseToTop;
}

GlowLevel::Step GlowLevel::Advance() {
    if (pulsing) {
        Pulse();
        return Step::kMoved;
    }
    return oneShot ? Run() : Step::kIdle;
}
