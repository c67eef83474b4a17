#pragma once
// What the application needs of the engine libraries that stand on the core: the
// resource manager, the display, sound, the blitters and fonts. The core cannot make
// or delete those itself, so the library above it implements this interface and
// installs it before the application is constructed. Without one the application is
// the core alone: its Init makes the allocator, the timer queue and the dispatcher,
// seeds the random generator and succeeds.
#include "engine/core/Types.h"

class Application;
class Display;
class Font;
class ResourceManager;
class SoundChannelManager;
struct AppConfig;

class EngineServices {
  public:
    virtual ~EngineServices() = default;

    // The start-up after the dispatcher: the resource manager with its converters, the
    // display and its Init, sound when the switch is 1 (device, then the channel
    // manager), the standard blitters; each kept in the application's field as soon as
    // it exists. 0, or the code of the first failure (nothing is undone). The config
    // may be null: default display settings and no sound.
    virtual i16 StartServices(Application& app, const AppConfig* config) = 0;

    // Pieces of the teardown, each called only for what exists.
    virtual void ClearBlitters() = 0;
    virtual void DeleteSoundChannels(SoundChannelManager* channels) = 0;
    virtual void DeleteResources(ResourceManager* resources) = 0;
    virtual void DeleteDisplay(Display* display) = 0;

    virtual void PauseSounds(SoundChannelManager* channels) = 0;
    virtual void ResumeSounds(SoundChannelManager* channels) = 0;

    virtual u32 FontNumber(const Font* font) = 0;
    virtual void DeleteFont(Font* font) = 0;
};

// An application uses the services installed when it was constructed.
void SetEngineServices(EngineServices* services);
EngineServices* GetEngineServices();
