/*
 * Gives the player list its own scroll bar, a knob in a fixed area, with a priority one above the
 * list's.
 */
#include "game/shell/TitlePlayerList.h"

#include "engine/core/Types.h"
#include "game/framework/TitleScrollBar.h"

namespace {

constexpr Rect kKnobArea{324, 208, 361, 358};

}  // namespace

TitlePlayerList::~TitlePlayerList() = default;

ScrollBar* TitlePlayerList::CreateScrollBar() {
    auto* bar = new TitleScrollBar(FourCC("ANMC"), "TS_M_Slider.amc", &kKnobArea, priority + 1, this, 0, 100, 0, 0);
    bar->SetStage(stage);
    return bar;
}
