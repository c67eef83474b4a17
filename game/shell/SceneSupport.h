#pragma once
// Small steps the shell's timed scenes share.
#include <span>

#include "engine/core/Types.h"

class AnimSprite;
class EventHandler;
class Stage;

// An event of the type, param 0, to the handler after the delay; the timer's id (0
// without a timer queue).
u16 PostToSelf(EventHandler* handler, u32 type, double delay);
// The sprite plays every frame of its image in the mode; one without frames stops.
void PlayAllFrames(AnimSprite* sprite, u32 delay, i32 mode);
// The whole stage drawn into the screen image and to the window at once; the screen
// image keeps no dirty rectangle of it.
void DrawStageAtOnce(Stage* stage);

// A palette a scene loads into a slot of its own for as long as it is entered.
struct ScenePalette {
    u32 slot;
    const char* name;
};
// In the list's order; nothing without a display.
void LoadScenePalettes(std::span<const ScenePalette> palettes);
void ReleaseScenePalettes(std::span<const ScenePalette> palettes);
