// The screen commands: requests are recorded and carried out by the next pass of
// the main loop, between frames.
#include "engine/core/EventDispatcher.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/Palette.h"
#include "game/framework/App.h"
#include "game/framework/BlackPalette.h"
#include "game/framework/Screen.h"

namespace {

// The old screen vanishes at once: black palette, black screen, one full copy.
void BlackOut(Display* display) {
    if (!display) return;
    SetBlackPalette(display);
    ClearScreenPort(display);
}

}  // namespace

void App::DropPendingReplace(Screen* keep) {
    if (screenCommand == kCommandReplace && nextScreen && nextScreen != keep) delete nextScreen;
    nextScreen = nullptr;
}

void App::ReplaceScreen(Screen* screen, u32 skipFade) {
    DropPendingReplace(screen);
    nextScreen = screen;
    noFade = skipFade;
    screenCommand = kCommandReplace;
}

void App::PushScreen(Screen* screen) {
    DropPendingReplace(screen);
    nextScreen = screen;
    screenCommand = kCommandPush;
}

void App::PopScreen(i32 result) {
    DropPendingReplace(nullptr);
    popResult = result;
    screenCommand = kCommandPop;
}

void App::RunOnce() {
    if (screenCommand != kCommandNone && modalDepth == 0) RunScreenCommand();
    Application::RunOnce();
}

void App::RunScreenCommand() {
    const u32 command = screenCommand;
    screenCommand = kCommandNone;
    switch (command) {
        case kCommandReplace:
            Replace();
            break;
        case kCommandPush:
            Push();
            break;
        case kCommandPop:
            Pop();
            break;
        default:
            break;
    }
}

void App::Replace() {
    Screen* next = nextScreen;
    nextScreen = nullptr;
    if (currentScreen && noFade == 0) BlackOut(display);
    LeaveScreens();
    currentScreen = next;
    if (currentScreen) {
        currentScreen->Enter();
        TellPointer(currentScreen);
    }
}

void App::Push() {
    Screen* next = nextScreen;
    nextScreen = nullptr;
    // A fourth screen has no place on the stack; the request is dropped.
    if (!next || stackDepth >= kMaxStackedScreens) return;
    if (currentScreen) {
        currentScreen->Pause(true);
        stackedScreens[stackDepth++] = currentScreen;
    }
    currentScreen = next;
    currentScreen->Enter();
    TellPointer(currentScreen);
}

void App::Pop() {
    if (stackDepth == 0) return;  // nothing to go back to
    if (currentScreen) currentScreen->Leave();
    --stackDepth;
    currentScreen = stackedScreens[stackDepth];
    stackedScreens[stackDepth] = nullptr;
    currentScreen->ChildReturned(popResult);
    currentScreen->Pause(false);
}

// A new screen learns where the pointer is without waiting for a move.
void App::TellPointer(Screen* screen) {
    Point where = gLastMousePoint;
    if (screen->moveOff == 0) screen->MouseMove(&where);
    if (screen->dragOff == 0) screen->MouseMoved(&where);
}

void App::LeaveScreens() {
    if (stackDepth > 0) {
        // The pushed screen belongs to the one under it, whose Leave deletes it.
        currentScreen->Leave();
        stackedScreens[0]->Leave();
        delete stackedScreens[0];
    } else if (currentScreen) {
        currentScreen->Leave();
        delete currentScreen;
    }
    currentScreen = nullptr;
    for (Screen*& stacked : stackedScreens) stacked = nullptr;
    stackDepth = 0;
}

void App::CloseScreens() {
    LeaveScreens();
    // Only a replace's screen is the App's; a pushed one is its pusher's.
    if (screenCommand == kCommandReplace) delete nextScreen;
    nextScreen = nullptr;
    screenCommand = kCommandNone;
}
