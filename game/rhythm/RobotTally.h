#pragma once
// The strip under the playfield that shows a round's robots between two brackets:
// those stopped, those still to stop, the others, and an empty place for each robot
// that got away.
#include "engine/drawables/Sprite.h"

class AnimatedImage;

class RobotTally : public Sprite {
  public:
    static constexpr u32 kIconSlot = 6;

    RobotTally(const Rect& rect, i16 layer);
    ~RobotTally() override;

    void Set(u32 kind, u32 total, u32 toStop);
    // One more robot stopped (never more than the round has).
    void CountStopped();
    // One robot fewer shown: it has gone, stopped or not.
    void RemoveOne();
    bool Draw(DrawPort* port, const Rect* clip) override;

    u32 total = 0;
    u32 shown = 0;
    u32 toStop = 0;
    u32 kind = 0;
    u32 stopped = 0;
    AnimatedImage* battleIcon = nullptr;
    AnimatedImage* destroyerIcon = nullptr;
    AnimatedImage* bracket = nullptr;

  private:
    void Redraw();
    static void DrawFrame(AnimatedImage* image, u32 frame, i16 x, i16 y, DrawPort* port, const Rect* clip);
};
