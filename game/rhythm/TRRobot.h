#pragma once
// A robot group marching across the playfield: one long animation cut into the
// sequences of its legs, with cues on chosen frames that tell the screen when the
// robots enter a defence's zone and when the view should follow them.
#include "engine/core/Event.h"
#include "engine/drawables/SequenceSprite.h"

class TRRobot : public SequenceSprite {
  public:
    static constexpr u32 kMaxCues = 16;

    TRRobot(const u16* table, AnimationBase* image, bool owned, const Point* position, i16 layer);

    // The event is copied. False, and nothing added, once the table is full.
    bool AddCue(u32 frame, const Event* event);
    // Every cue on the frame shown goes out at once, on each tick that starts on it;
    // then the sequence and frame steps.
    void Animate(Stage* stage) override;

    u32 cueCount = 0;
    u32 cueFrames[kMaxCues] = {};
    Event cueEvents[kMaxCues];
};
