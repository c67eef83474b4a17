#include "tests/support/TitleDialogRun.h"

#include "engine/core/Event.h"
#include "engine/drawables/AnimSprite.h"
#include "game/shell/TitleScreen.h"
#include "tests/support/ProgramDriver.h"

namespace {
// The run event of each dialog, in the order of the title's dialog kinds.
constexpr u32 kRunEvents[] = {3003, 3005, 3007, 3001};
}  // namespace

bool RunTitleDialog(ProgramDriver& driver, TitleScreen& title, const std::function<void()>& type) {
    // Keys typed earlier would reach the title, whose input is off until the run.
    auto panelOpen = [&] {
        AnimSprite* panel = title.currentDialog ? title.panels[title.dialogKind] : nullptr;
        return panel && panel->IsShown() && !panel->IsPlaying() && panel->GetFrame() != 0;
    };
    if (!title.currentDialog || !driver.RunUntil(panelOpen, 1000)) return false;
    type();
    Event run = MakeEvent(&title, nullptr, kRunEvents[title.dialogKind]);
    title.HandleEvent(&run);
    return true;
}
