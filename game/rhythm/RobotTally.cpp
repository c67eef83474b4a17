/*
 * Keeps the counts of a round's robots and draws them as a row of icons. Set starts a round,
 * CountStopped and RemoveOne adjust it, and each of them flags the sprite as changed so that Draw
 * shows the new counts.
 */
#include "game/rhythm/RobotTally.h"

#include "engine/drawables/AnimatedImage.h"

namespace {

constexpr i16 kIconStep = 20;
constexpr u32 kIconToStop = 0;
constexpr u32 kIconStopped = 1;
constexpr u32 kIconOther = 2;
constexpr u32 kOpeningBracket = 0;
constexpr u32 kClosingBracket = 1;

AnimatedImage* LoadIcons(const char* name) {
    auto* image = new AnimatedImage(FourCC("ANMC"), name);
    image->SetPaletteSlot(RobotTally::kIconSlot);
    return image;
}

}  // namespace

RobotTally::RobotTally(const Rect& rect, i16 layer)
    : Sprite(layer),
      battleIcon(LoadIcons("TR_Battle_Icon.amc")),
      destroyerIcon(LoadIcons("TR_Destroyer_Icon.amc")),
      bracket(LoadIcons("TR_Bracket.amc")) {
    bounds = rect;
}

// The three images belong to the tally.
RobotTally::~RobotTally() {
    delete battleIcon;
    delete destroyerIcon;
    delete bracket;
}

void RobotTally::Set(u32 newKind, u32 newTotal, u32 newToStop) {
    kind = newKind;
    total = newTotal;
    toStop = newToStop;
    shown = newTotal;
    stopped = 0;
    Redraw();
}

// Leaves shown alone: a stopped robot keeps its icon until RemoveOne is called.
void RobotTally::CountStopped() {
    if (stopped < total) ++stopped;
    Redraw();
}

void RobotTally::RemoveOne() {
    if (shown > 0) --shown;
    Redraw();
}

void RobotTally::Redraw() { SetChangeFlags(kSpriteLookChanged); }

// One image serves all places of its kind, so its frame and position are set just before each
// drawing. A frame the image lacks is skipped.
void RobotTally::DrawFrame(AnimatedImage* image, u32 frame, i16 x, i16 y, DrawPort* port, const Rect* clip) {
    if (!image || frame >= image->GetFrameCount()) return;
    image->SetFrame(frame);
    image->MoveTo(x, y);
    image->DrawClipped(port, clip, false);
}

bool RobotTally::Draw(DrawPort* port, const Rect* clip) {
    if (total == 0) return true;
    AnimatedImage* icons = kind == 0 ? battleIcon : destroyerIcon;
    DrawFrame(bracket, kOpeningBracket, i16(bounds.left + 8), bounds.top, port, clip);
    Point at{i16(bounds.left + 14), i16(bounds.top + 3)};
    // The loops share this counter, so each place is filled once. With total 8, toStop 5, stopped
    // 2 and shown 7, they draw 2 stopped icons, 3 to stop and 2 others, then leave 1 place empty.
    u32 i = 0;
    // Each place advances the pen, drawn or not; a row that is full wraps.
    auto place = [&](AnimatedImage* image, u32 frame) {
        if (image) DrawFrame(image, frame, at.x, at.y, port, clip);
        at.x = i16(at.x + kIconStep);
        // Wraps when the next icon would touch the right edge; later rows start at the left bound,
        // without the bracket's indent.
        if (at.x + kIconStep >= bounds.right) at = {bounds.left, i16(at.y + kIconStep)};
        ++i;
    };
    while (i < shown && i < stopped) place(icons, kIconStopped);
    while (i < shown && i < toStop) place(icons, kIconToStop);
    // The destroyer's other icons, its empty places and the closing bracket sit one
    // pixel lower.
    if (kind != 0) ++at.y;
    while (i < shown && i < total) place(icons, kIconOther);
    while (i < total) place(nullptr, 0);
    // Taking 3 off the pen undoes the top margin, which brings the bracket level with its row.
    DrawFrame(bracket, kClosingBracket, i16(at.x - 3), i16(at.y - 3), port, clip);
    return true;
}
