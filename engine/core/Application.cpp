/*
 * Ties the window, the timers and the engine services together around a single application object.
 * Services are installed first, since the constructor copies the pointer and a later install does
 * not reach an application that already exists. Init then builds the core objects, and each pass
 * drains the window messages before it runs the timers. Input goes to whichever dispatcher is
 * current, while teardown deletes only the one Init made. Without services the sound, display and
 * font steps are skipped.
 */
#include "engine/core/Application.h"

#include "engine/core/EngineServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/Random.h"
#include "engine/core/StringList.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "platform/Platform.h"

Application* gApplication = nullptr;

namespace {
constexpr u32 kPendingSlots = 16;
constexpr u32 kDispatcherSlots = 16;

EngineServices* gEngineServices = nullptr;
}  // namespace

void SetEngineServices(EngineServices* services) { gEngineServices = services; }

EngineServices* GetEngineServices() { return gEngineServices; }

// The base never receives input from its own dispatcher: clicks, hover and keys off.
Application::Application() : EventHandler(false, false, false, 0, 0), services_(gEngineServices) {
    // The latest application constructed takes over the global pointer.
    gApplication = this;
}

Application::~Application() {
    if (services_) services_->ClearBlitters();
    // The program deletes its fonts itself before it deletes the application.
    ListEraseRange(fonts.First(), fonts.Head());
    delete strings;
    strings = nullptr;
    if (services_ && soundChannels) services_->DeleteSoundChannels(soundChannels);
    soundChannels = nullptr;
    // A screen or dialog may still have its own dispatcher installed; that one is
    // theirs, this one is ours.
    delete ownDispatcher;
    ownDispatcher = nullptr;
    dispatcher = nullptr;
    if (services_ && resources) services_->DeleteResources(resources);
    resources = nullptr;
    // A newer application may have replaced this one, and its pointer must survive.
    if (gApplication == this) gApplication = nullptr;
    delete timerQueue;
    timerQueue = nullptr;
    if (services_ && display) services_->DeleteDisplay(display);
    display = nullptr;
    delete allocator;
    allocator = nullptr;
}

bool Application::HandleEvent(Event*) { return false; }

bool Application::CanQuit() { return true; }

i16 Application::Init(AppConfig* config) {
    allocator = new MemAllocator("Application Default");
    // A default allocator that is already installed stays in place.
    if (!gDefaultAllocator) gDefaultAllocator = allocator;
    // The queue starts paused; resuming at once starts its clock from 0.
    timerQueue = new TimerQueue(kPendingSlots);
    timerQueue->Resume();
    ownDispatcher = new EventDispatcher(kDispatcherSlots);
    dispatcher = ownDispatcher;
    // Registers the application itself, so events sent without a target can reach its HandleEvent.
    dispatcher->AddHandler(this);
    if (services_) {
        // Any non-zero result ends start-up before the random seed; the objects made so far stay
        // in their fields for the destructor.
        if (const i16 result = services_->StartServices(*this, config)) return result;
    }
    SeedRandom();
    return 0;
}

void Application::RunOnce() {
    PumpMessages();
    // Runs even in the pass where a quit message has just cleared the running flag.
    if (timerQueue) timerQueue->Update();
}

void Application::Suspend() {
    // The events-off count doubles as the suspend count: no events reach the
    // application while it is in the background.
    if (services_ && soundChannels) services_->PauseSounds(soundChannels);
    ++eventsOff;
    // Not guarded against null, so Init must have made the queue before the first Suspend or
    // Resume.
    timerQueue->Pause();
    suspended = 1;
}

void Application::Resume() {
    // Must pair with one Suspend: the count is stepped, not reset, so other holders of events-off
    // keep their share.
    --eventsOff;
    timerQueue->Resume();
    if (services_ && soundChannels) services_->ResumeSounds(soundChannels);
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

// The leading :: picks the free function; without it this method would call itself without end.
void Application::PumpMessages() { ::PumpMessages(); }

void Application::AddFont(Font* font) { fonts.Append(font); }

ValueList<Font*>::Node* Application::FindFont(u32 number) {
    // Only the engine services know what a font's number is.
    if (!services_) return nullptr;
    for (auto* n = fonts.First(); n != fonts.Head(); n = n->next) {
        if (services_->FontNumber(n->item) == number) return n;
    }
    return nullptr;
}

Font* Application::GetFont(u32 number) {
    auto* node = FindFont(number);
    return node ? node->item : nullptr;
}

void Application::RemoveFont(u32 number) {
    auto* node = FindFont(number);
    if (!node) {
        DebugPrintf("Tried to Remove an font that doesn't exist.");
        return;
    }
    Font* font = node->item;
    ListEraseNode(node);
    // A node was found, which proves services_ is not null, as FindFont returns null without
    // services.
    services_->DeleteFont(font);
}

void Application::LoadStrings(const char* name) {
    delete strings;
    // Cleared before the new list is built, so the field never points at the deleted one
    // meanwhile.
    strings = nullptr;
    strings = new StringList(name);
}

void PumpMessages() {
    platform::Platform& system = platform::Current();
    platform::Message msg;
    while (system.PeekMessage(&msg)) {
        if (msg.message == platform::kMsgQuit) {
            if (gApplication) gApplication->running = 0;
            // Messages still waiting behind the quit message are left in the queue.
            return;
        }
        system.TranslateMessage(msg);
        system.DispatchMessage(msg);
    }
}
