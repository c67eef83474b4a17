#pragma once
// Small steps the shell's timed scenes share.
#include "engine/core/Types.h"

class AnimSprite;
class EventHandler;
class Stage;

// An event of the type, param 0, to the handler after the delay.
void PostToSelf(EventHandler* handler, u32 type, double delay);
// The sprite plays every frame of its image in the mode; one without frames stops.
void PlayAllFrames(AnimSprite* sprite, u32 delay, i32 mode);
// The whole stage drawn into the screen image and to the window at once; the screen
// image keeps no dirty rectangle of it.
void DrawStageAtOnce(Stage* stage);
