#pragma once
// The band room's pictures and characters draw through the remapping blitter, which
// gives their run-length frames the shadows and colours of their palettes.
class AnimSprite;
class DrawableImage;

void UseRemapBlitter(AnimSprite* sprite);
void UseRemapBlitter(DrawableImage* picture);
