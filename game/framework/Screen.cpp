#include "game/framework/Screen.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kDispatcherSlots = 16;
const Point kOutsideEverything{0, 0};

}  // namespace

// Enabled for clicks, hover and keys; pointer moves come as drags, so the screen hears
// every move nobody else captured.
Screen::Screen() : EventHandler(true, true, true, 0, 0) {
    dragOff = 0;
    if (gApplication) soundManager = gApplication->soundChannels;
}

Screen::~Screen() { Screen::Leave(); }

bool Screen::HandleEvent(Event* event) {
    switch (event->type) {
        case kScreenGiveHelp:
            return GiveHelp();
        case kScreenScrollStep:
            ScrollStep();
            return true;
        case kScreenHelpPressed:
            return HelpPressed();
        case kScreenVoiceFinished:
            return VoiceFinished(event);
        case kScreenVoiceEnded:
            return VoiceEnded(event);
        default:
            return false;
    }
}

bool Screen::Contains(Point*) { return false; }

void Screen::MouseDrag(Point* where) { MouseMoved(where); }

u16 Screen::GetScreenId() { return kScreenTitle; }

u32 Screen::GetDifficultyKey() { return 0; }

void Screen::SetDifficulty(u32 level) {
    if (level == difficulty) return;
    difficulty = level;
    if (GetDifficultyKey() != 0) StoreDifficulty();
}

void Screen::Enter() {
    App* app = TheApp();
    previousDispatcher = app->dispatcher;
    if (previousDispatcher) {
        // A press held in the old screen ends outside every item; its hover state is
        // current when it comes back.
        Point nowhere = kOutsideEverything;
        previousDispatcher->CancelMouse(&nowhere);
        Point last = gLastMousePoint;
        previousDispatcher->MouseMoved(&last);
    }
    ownDispatcher = new EventDispatcher(kDispatcherSlots);
    ownDispatcher->AddHandler(this);
    app->dispatcher = ownDispatcher;
    // Held until the screen's content is in place.
    stage = new Stage(kScreenFrameRate, nullptr);
    entered_ = true;
    if (GetDifficultyKey() != 0) ReadDifficulty();
}

void Screen::Leave() {
    if (!entered_) return;
    entered_ = false;
    StopVoice();
    delete soundList;
    soundList = nullptr;
    App* app = TheApp();
    if (app && app->timerQueue) app->timerQueue->CancelEventsFor(this);
    if (app && app->dispatcher == ownDispatcher) app->dispatcher = previousDispatcher;
    delete ownDispatcher;
    ownDispatcher = nullptr;
    // Help mode ends with the screen: the App would keep the help cursor, and the next
    // screen could not put its own cursor on its stage.
    helpMode = 0;
    SetAppCursor(nullptr);
    delete stage;
    stage = nullptr;
    backButton = nullptr;
    helpButton = nullptr;
    helpCaption = nullptr;
    helpTip = nullptr;
    certificateButton = nullptr;
    voiceCaption = nullptr;
    // The next stage draws the shared cursors afresh.
    for (DrawableSprite* cursor : {NormalCursor, HelpCursor, TalkCursor}) {
        if (cursor) cursor->SetChangeFlags(kSpriteMoved);
    }
}

void Screen::Pause(bool pause) {
    if (pause) {
        if (pauseCount >= kMaxPauseCount) return;
        SetAppCursor(nullptr);
        if (pauseCount == 0 && stage) {
            stage->Refresh(1);
            stage->HoldUpdates();
        }
        ++pauseCount;
        return;
    }
    if (pauseCount == 0) return;
    SetAppCursor(NormalCursor);
    App* app = TheApp();
    Point last = app ? app->lastPointer : Point{0, 0};
    MouseMoved(&last);
    --pauseCount;
    if (pauseCount == 0 && stage) RedrawAfterPause();
}

void Screen::RedrawAfterPause() {
    if (Sprite* cursor = GetAppCursor(); cursor && !cursor->IsShown()) cursor->Show(true);
    RedrawWhole();
    stage->ResumeUpdates();
}

void Screen::Suspend() { Pause(true); }

void Screen::Resume() { Pause(false); }

void Screen::ChildReturned(i32) {}

void Screen::ReadDifficulty() {
    App* app = TheApp();
    if (!app || !app->playerFile) return;
    u8 bytes[4];
    difficulty = app->playerFile->Get(GetDifficultyKey(), bytes, sizeof bytes) == 0 ? LoadLE32(bytes) : 1;
}

void Screen::StoreDifficulty() {
    App* app = TheApp();
    if (!app || !app->playerFile) return;
    u8 bytes[4];
    StoreLE32(bytes, difficulty);
    app->playerFile->Put(GetDifficultyKey(), bytes, sizeof bytes);
}
