/*
 * Types out a caption by cutting its text to a length that follows the frame number. The
 * constructor keeps a copy of the full text, SetFrame picks the frame, and Draw writes the
 * matching part back into the caption before drawing it.
 */
#include "game/framework/FrameMeter.h"

#include <algorithm>

#include "engine/drawables/Caption.h"

namespace {
// The share of the text is value / (count - 1), so a meter needs two frames.
constexpr u32 kFewestFrames = 2;
}  // namespace

FrameMeter::FrameMeter(u32 frames, Caption* c, bool owns)
    : count(std::max(frames, kFewestFrames)), caption(c), ownsCaption(owns) {
    // The caption is used without a test here and in Draw, so it must not be null and must outlive
    // the meter when it is not owned.
    bounds = *caption->GetBounds();
    firstFrameRight = i16(bounds.right - bounds.left);
    firstFrameBottom = i16(bounds.bottom - bounds.top);
    // Draw overwrites the caption's text, so the full text has to be copied before the first draw.
    caption->GetText(fullText);
}

FrameMeter::~FrameMeter() {
    if (ownsCaption) delete caption;
}

bool FrameMeter::Draw(DrawPort* port, const Rect* area) {
    // With 5 frames and 10 characters, frame 1 shows 10 / 4 = 2, frame 2 shows 5 and frame 4 all
    // 10. The division rounds down, and a count of at least 2 keeps the divisor above zero.
    const u32 shown = value * fullText.Length() / (count - 1);
    caption->SetText(fullText.CStr(), shown);
    return caption->DrawClipped(port, area, false);
}

u32 FrameMeter::GetFrameCount() { return count; }

u32 FrameMeter::GetFrame() { return value; }

// The limit of count - 1 also keeps Draw from asking for more characters than the text has.
void FrameMeter::SetFrame(u32 frame) { value = std::min(frame, count - 1); }

void FrameMeter::NextFrame() {}

void FrameMeter::PreviousFrame() {}

Rect* FrameMeter::GetFrameRect(i32) { return &bounds; }
