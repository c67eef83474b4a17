#pragma once
// The engine's application object: one per process, reachable as gApplication. It
// holds the engine services, runs the main loop one pass at a time, turns window
// input into calls on the current event dispatcher, and suspends and resumes
// everything when the program loses or regains the foreground.
#include "engine/core/EventHandler.h"
#include "engine/core/PtrList.h"
#include "engine/core/Types.h"

class Display;
class EngineServices;
class EventDispatcher;
class Font;
class MemAllocator;
class ResourceManager;
class SoundChannelManager;
class StringList;
class TimerQueue;
struct DisplayConfig;

// What the program hands to Init.
struct AppConfig {
    DisplayConfig* display = nullptr;  // passed on to the display unchanged
    u8* soundSwitch = nullptr;         // 1 starts sound; anything else means none
};

class Application : public EventHandler {
  public:
    // Uses the engine services installed at this moment (engine/core/EngineServices.h).
    Application();
    // Releases the services in a fixed order, skipping those that were never made:
    // blitters, fonts (unlinked, not deleted), strings, sound channels, the own
    // dispatcher, resources, then gApplication is cleared, the timer queue, the
    // display and last the allocator.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool HandleEvent(Event* event) override;  // takes nothing

    // Asked when the window is asked to close.
    virtual bool CanQuit();
    // Start-up: allocator, timer queue, dispatcher, then the engine services, then the
    // random seed; 0 or the error code of the first step that failed (nothing is
    // undone, the destructor releases what was made).
    virtual i16 Init(AppConfig* config);
    // One pass of the main loop: messages, then one timer-queue update. Never waits.
    virtual void RunOnce();
    // The program went to the background / came back.
    virtual void Suspend();
    virtual void Resume();

    // Window input, handed to the current dispatcher. These are the application's own
    // entry points, apart from the event-handler operations it inherits (its
    // dispatcher never sends it input).
    virtual void WindowKeyDown(u16 key, u32 modifiers);
    virtual void WindowKeyUp(u16 key, u32 modifiers);
    virtual void MouseMoved(Point* where);
    virtual void MouseDown(Point* where, u16 button, u32 modifiers);
    virtual void MouseUp(Point* where, u16 button);
    using EventHandler::MouseDown;
    using EventHandler::MouseUp;

    // Empties the window message queue.
    virtual void PumpMessages();

    // The registered fonts are not owned by the list: the program removes its own.
    void AddFont(Font* font);
    // The first registered font with the number, or null.
    Font* GetFont(u32 number);
    // Unlinks and deletes the first registered font with the number; nothing when none
    // has it.
    void RemoveFont(u32 number);
    // Replaces the string list with the "STR#" resource of that name; the old list is
    // gone even when the new one cannot be loaded (its lookups then fail).
    void LoadStrings(const char* name);

    SoundChannelManager* soundChannels = nullptr;  // owned
    u8 running = 0;                                // the main loop runs while non-zero
    Display* display = nullptr;                    // owned
    u8 suspended = 0;                              // 1 between Suspend and Resume
    MemAllocator* allocator = nullptr;             // owned: "Application Default"
    TimerQueue* timerQueue = nullptr;              // owned
    // The current dispatcher: at first the application's own; screens and dialogs put
    // theirs here and restore the previous one. (Not EventHandler::dispatcher, which
    // is the one this handler is registered with.)
    EventDispatcher* dispatcher = nullptr;
    ResourceManager* resources = nullptr;  // owned
    ValueList<Font*> fonts;                // registered fonts, not owned
    StringList* strings = nullptr;         // owned
    // The dispatcher Init made, deleted by the teardown whichever one is current then.
    EventDispatcher* ownDispatcher = nullptr;

  private:
    ValueList<Font*>::Node* FindFont(u32 number);

    EngineServices* services_;
};

// The one application; set by its constructor, cleared during its teardown.
extern Application* gApplication;

// Reads and dispatches every waiting window message without waiting; WM_QUIT clears
// the application's running flag and stops at once.
void PumpMessages();
