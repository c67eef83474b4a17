/*
 * Lets a timed scene post itself delayed events, run whole animations, force a redraw and hold
 * palettes, where passing the list given to LoadScenePalettes to ReleaseScenePalettes frees the
 * same slots.
 */
#include "game/shell/SceneSupport.h"

#include "engine/core/Event.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"

u16 PostToSelf(EventHandler* handler, u32 type, double delay) {
    App* app = TheApp();
    if (!app || !app->timerQueue) return 0;
    Event event;
    event.target = handler;
    event.type = type;
    return app->timerQueue->PostEvent(delay, 1, &event, handler);
}

void PlayAllFrames(AnimSprite* sprite, u32 delay, i32 mode) {
    if (!sprite) return;
    // Frame numbers end at the count minus one, so 12 frames play 0 to 11; a count of zero gives 0
    // to 0 instead of wrapping below zero.
    const u32 frames = sprite->GetImage() ? sprite->GetImage()->GetFrameCount() : 0;
    sprite->Play(0, frames ? frames - 1 : 0, delay, mode);
}

void DrawStageAtOnce(Stage* stage) {
    static constexpr Rect kWholeScreen{0, 0, 640, 480};
    // The stage must not be null; the display and its screen are optional.
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
}

void LoadScenePalettes(std::span<const ScenePalette> palettes) {
    PaletteManager* manager = DisplayPaletteManager();
    if (!manager) return;
    for (const ScenePalette& p : palettes) manager->LoadPalette(p.slot, p.name);
}

void ReleaseScenePalettes(std::span<const ScenePalette> palettes) {
    PaletteManager* manager = DisplayPaletteManager();
    if (!manager) return;
    for (const ScenePalette& p : palettes) manager->ReleasePalette(p.slot);
}
