#pragma once
// An animation whose frames are 4-bit run-length frames over the animation's shared
// pool: the robot strips.
#include "engine/drawables/RleAnimatedImage.h"

class RleAnimation : public RleAnimatedImage {
  public:
    // The resource (type, name), owned and released with the animation.
    RleAnimation(u32 type, const char* name);
    ~RleAnimation() override;

    Image* MakeFrameImage(const RleBlockExtent& frame) override;
};
