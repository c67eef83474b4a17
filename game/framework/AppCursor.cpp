// The program's cursor: a sprite on the current screen's stage follows the pointer
// while it is inside the 640 x 480 area; outside it the system's cursor shows.
#include "engine/core/SystemUtil.h"
#include "engine/drawables/Sprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"

namespace {

// Null while there is no current screen, so callers test the stage before they use it.
Stage* CurrentStage(const App& app) { return app.currentScreen ? app.currentScreen->stage : nullptr; }

// The right and bottom edges lie outside: x 639 is the last column inside and y 479 the last row.
bool InsideScreen(const Point& p) { return p.x >= 0 && p.y >= 0 && p.x < 640 && p.y < 480; }

}  // namespace

// Swaps the sprite on the current stage. The old sprite is taken off but not deleted, so it stays
// with whoever made it. A null sprite ends the work after the removal and leaves no cursor sprite.
void App::SetCursor(Sprite* sprite) {
    // The help cursor stays until help mode ends.
    if (sprite == cursorSprite || (currentScreen && currentScreen->helpMode)) return;
    Stage* stage = CurrentStage(*this);
    if (cursorSprite && stage) stage->RemoveDrawable(cursorSprite, 1);
    cursorSprite = sprite;
    if (!sprite) return;
    sprite->Show(true);
    // At or below the threshold the system's cursor is the one showing, so the new sprite starts
    // hidden; HideSystemCursor shows it once the count passes the threshold.
    if (cursorCount <= kCursorSpriteThreshold) sprite->Hide(false);
    sprite->MoveTo(lastPointer);
    if (stage) {
        stage->AddDrawable(sprite, 0);
        stage->Refresh(1);
    }
}

void App::HideSystemCursor() {
    if (cursorCount >= kMaxCursorCount) return;
    // Tested before the increment, while ShowSystemCursor tests after its decrement, so both act
    // on the same step between the threshold and one above it. Nested calls further up only change
    // the count.
    if (cursorCount == kCursorSpriteThreshold) {
        HideMouseCursor();
        if (cursorSprite && !cursorSprite->IsShown()) cursorSprite->Show(false);
    }
    ++cursorCount;
}

void App::ShowSystemCursor() {
    if (cursorCount == 0) return;
    --cursorCount;
    if (cursorCount == kCursorSpriteThreshold) {
        ShowMouseCursor();
        if (cursorSprite) cursorSprite->Hide(false);
    }
}

void App::MouseMoved(Point* where) {
    Application::MouseMoved(where);
    // While suspended lastPointer keeps its old value, so the first different position after that
    // still counts as a move.
    if (suspended || *where == lastPointer) return;
    lastPointer = *where;
    Stage* stage = CurrentStage(*this);
    if (InsideScreen(*where)) {
        // The test keeps the count from climbing with every move inside the area: from the
        // threshold, one call takes it one above, and later moves skip the call.
        if (cursorCount <= kCursorSpriteThreshold) HideSystemCursor();
        if (cursorSprite) {
            cursorSprite->MoveTo(*where);
            // The cursor follows the pointer between frames.
            if (stage) stage->Refresh(1);
        }
    } else if (cursorCount > kCursorSpriteThreshold) {
        // Each move outside takes one step down, and the system's cursor returns on the step that
        // lands on the threshold.
        ShowSystemCursor();
        if (stage) stage->Refresh(1);
    }
}

void SetAppCursor(Sprite* sprite) {
    if (App* app = TheApp()) app->SetCursor(sprite);
}

Sprite* GetAppCursor() {
    App* app = TheApp();
    return app ? app->cursorSprite : nullptr;
}

void ShowAppCursor() {
    if (Sprite* cursor = GetAppCursor()) cursor->Show(true);
}
