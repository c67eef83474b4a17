/*
 * Adds a small fixed table of frame cues to a sequence sprite: AddCue stores copies in order of
 * arrival, and Animate sends those that match the frame on show.
 */
#include "game/rhythm/TRRobot.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"

TRRobot::TRRobot(const u16* table, AnimationBase* image, bool owned, const Point* position, i16 layer)
    : SequenceSprite(table, image, owned, position, layer) {}

bool TRRobot::AddCue(u32 frame, const Event* event) {
    if (cueCount >= kMaxCues || !event) return false;
    cueFrames[cueCount] = frame;
    cueEvents[cueCount] = *event;
    ++cueCount;
    return true;
}

void TRRobot::Animate(Stage* stage) {
    // Read once before the loop, so a receiver that moves the animation does not change which cues
    // match in this tick.
    const u32 shown = GetFrame();
    for (u32 i = 0; i < cueCount; ++i) {
        if (cueFrames[i] != shown) continue;
        // A copy: the receiver may change the robot's cues while it handles this one.
        Event event = cueEvents[i];
        if (gApplication && gApplication->dispatcher) gApplication->dispatcher->SendEvent(&event, event.target);
    }
    SequenceSprite::Animate(stage);
}
