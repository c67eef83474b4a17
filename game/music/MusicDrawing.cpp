/*
 * Switches a sprite's frames or a picture's image to the run-length remapping blitter; one that
 * has no image is left unchanged.
 */
#include "game/music/MusicDrawing.h"

#include "engine/display/BlitterRegistry.h"
#include "engine/display/Image.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/DrawableImage.h"

void UseRemapBlitter(AnimSprite* sprite) {
    if (AnimationBase* image = sprite->GetImage()) image->SetFrameBlitterNumber(kBlitterRleRemap);
}

void UseRemapBlitter(DrawableImage* picture) {
    if (picture->image) picture->image->SetBlitter(GetBlitter(kBlitterRleRemap));
}
