#pragma once
// The base of animations whose frames keep a run-length coding that the engine's
// blitters do not read. A subclass supplies MakeFrameImage (an RleImage subclass over
// each frame's block) and loads its animation with LoadResource from its own
// constructor; offsets, scaling and drawing the current frame are AnimatedImage's.
#include "engine/drawables/AnimatedImage.h"

class RleAnimatedImage : public AnimatedImage {
  public:
    RleAnimatedImage();
    ~RleAnimatedImage() override;

    Image* MakeFrameImage(const RleBlockExtent& frame) override = 0;
};
