/*
 * Loads a run-length animation by type and name and wraps a frame's extent in a new RleFrameImage.
 */
#include "game/rhythm/model/RleAnimation.h"

#include "game/rhythm/model/RleFrameImage.h"

RleAnimation::RleAnimation(u32 type, const char* name) { LoadResource(type, name); }

RleAnimation::~RleAnimation() = default;

Image* RleAnimation::MakeFrameImage(const RleBlockExtent& frame) { return new RleFrameImage(frame); }
