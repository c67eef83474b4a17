#pragma once
// A caption as an animation: frame 0 shows none of the caption's text, the last frame
// all of it and the frames between a growing share, so that an animated sprite over
// the meter types the text out. The meter keeps the caption's place and size from
// the start; moving the meter does not move the caption.
#include "engine/core/String.h"
#include "engine/drawables/AnimationBase.h"

class Caption;

class FrameMeter : public AnimationBase {
  public:
    // The text shown in full is the caption's text now. At least 2 frames: fewer count
    // as 2.
    FrameMeter(u32 frames, Caption* caption, bool ownsCaption);
    ~FrameMeter() override;

    // The caption with the frame's share of the text, drawn within area.
    bool Draw(DrawPort* port, const Rect* area) override;

    u32 GetFrameCount() override;
    u32 GetFrame() override;
    // Past the end: the last frame.
    void SetFrame(u32 frame) override;
    // The meter only moves by SetFrame: these leave the frame as it is.
    void NextFrame() override;
    void PreviousFrame() override;
    // The meter's bounds, for every frame.
    Rect* GetFrameRect(i32 frame) override;

    Caption* GetCaption() const { return caption; }

  private:
    u32 count;
    u32 value = 0;
    Caption* caption;
    String fullText;
    u8 ownsCaption;
};
