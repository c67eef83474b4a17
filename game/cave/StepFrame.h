#pragma once
// The in-between picture of a step: the view drawn at once, enlarged about the
// screen's centre, straight into the display with the caller's overlays on top,
// bypassing the stage so that it shows within the step's short wait.
#include <vector>

class CaveView;
class Drawable;

// Offsets and the enlargement that keep the view's centre in place.
constexpr short kStepFrameOffsetX = 56;
constexpr short kStepFrameOffsetY = 42;

// The overlays (visor, map, buttons, clue lines, cursor...) are drawn in order,
// unscaled, each only while shown.
void DrawStepFrame(CaveView& view, const std::vector<Drawable*>& overlays);
