#pragma once
// The engine services the application starts, stops and pauses, over every engine
// library. This layer stands above the core, the resources, the display, sound and
// the drawables, so that the core's application can own services it cannot see.
#include "engine/core/EngineServices.h"

class StandardServices : public EngineServices {
  public:
    i16 StartServices(Application& app, const AppConfig* config) override;

    void ClearBlitters() override;
    void DeleteSoundChannels(SoundChannelManager* channels) override;
    void DeleteResources(ResourceManager* resources) override;
    void DeleteDisplay(Display* display) override;

    void PauseSounds(SoundChannelManager* channels) override;
    void ResumeSounds(SoundChannelManager* channels) override;

    u32 FontNumber(const Font* font) override;
    void DeleteFont(Font* font) override;
};

// Installs the one StandardServices for every application constructed afterwards.
void InstallEngineServices();

// The standard blitters, each owned by the registry: 0, 1, 2, 4, 3, 20 and 21 (the
// blended one at full level).
void RegisterStandardBlitters();
