/*
 * Adds only an empty constructor and destructor to the animation base.
 */
#include "engine/drawables/RleAnimatedImage.h"

RleAnimatedImage::RleAnimatedImage() = default;

RleAnimatedImage::~RleAnimatedImage() = default;
