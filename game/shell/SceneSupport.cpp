#include "game/shell/SceneSupport.h"

#include "engine/core/Event.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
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
    const u32 frames = sprite->GetImage() ? sprite->GetImage()->GetFrameCount() : 0;
    sprite->Play(0, frames ? frames - 1 : 0, delay, mode);
}
