#include "engine/core/Application.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TimerQueue.h"
#include "platform/Platform.h"

Application* gApplication = nullptr;

namespace {
constexpr u32 kPendingSlots = 16;
}

// The base never receives input from its own dispatcher: clicks, hover and keys off.
Application::Application() : EventHandler(false, false, false, 0, 0) { gApplication = this; }

Application::~Application() {
    delete dispatcher;
    dispatcher = nullptr;
    if (gApplication == this) gApplication = nullptr;
    delete timerQueue;
    timerQueue = nullptr;
    delete allocator;
    allocator = nullptr;
}

bool Application::HandleEvent(Event*) { return false; }

bool Application::CanQuit() { return true; }

i16 Application::Init(AppConfig*) {
    allocator = new MemAllocator("Application Default");
    if (!gDefaultAllocator) gDefaultAllocator = allocator;
    // The queue starts paused; resuming at once starts its clock from 0.
    timerQueue = new TimerQueue(kPendingSlots);
    timerQueue->Resume();
    return 0;
}

void Application::RunOnce() {
    PumpMessages();
    if (timerQueue) timerQueue->Update();
}

void Application::Suspend() {
    // The events-off count doubles as the suspend count: no events reach the
    // application while it is in the background.
    ++eventsOff;
    timerQueue->Pause();
    suspended = 1;
}

void Application::Resume() {
    --eventsOff;
    timerQueue->Resume();
    suspended = 0;
}

void Application::WindowKeyDown(u16 key, u32 modifiers) {
    if (dispatcher) dispatcher->KeyDown(key, modifiers);
}

void Application::WindowKeyUp(u16 key, u32 modifiers) {
    if (dispatcher) dispatcher->KeyUp(key, modifiers);
}

void Application::MouseMoved(Point* where) {
    if (dispatcher) dispatcher->MouseMoved(where);
}

void Application::MouseDown(Point* where, u16 button, u32 modifiers) {
    if (dispatcher) dispatcher->MouseDown(where, button, modifiers);
}

void Application::MouseUp(Point* where, u16 button) {
    if (dispatcher) dispatcher->MouseUp(where, button);
}

void Application::PumpMessages() { ::PumpMessages(); }

void PumpMessages() {
    platform::Platform& system = platform::Current();
    platform::Message msg;
    while (system.PeekMessage(&msg)) {
        if (msg.message == platform::kMsgQuit) {
            if (gApplication) gApplication->running = 0;
            return;
        }
        system.TranslateMessage(msg);
        system.DispatchMessage(msg);
    }
}
