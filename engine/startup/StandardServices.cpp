/*
 * Builds the engine's parts into an Application and takes them down again through the
 * EngineServices interface. StartServices creates the resource manager with its converters, then
 * the display, then sound if it is switched on, and registers the blitters last. The first step to
 * fail ends the start with its error code. InstallEngineServices must run before the application
 * that is to use these services is constructed.
 */
#include "engine/startup/StandardServices.h"

#include "engine/core/Application.h"
#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRle.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/Display.h"
#include "engine/display/PaletteConverter.h"
#include "engine/drawables/Font.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"

namespace {

constexpr u8 kOwned = 1;
constexpr u8 kFullLevel = 32;

// A null config, a null switch pointer and any value other than 1 all count as off.
bool SoundSwitchOn(const AppConfig* config) { return config && config->soundSwitch && *config->soundSwitch == 1; }

}  // namespace

i16 StandardServices::StartServices(Application& app, const AppConfig* config) {
    app.resources = new ResourceManager;
    RegisterPaletteConverters(*app.resources);
    RegisterBitmapConverters(*app.resources);

    app.display = new Display;
    // The display is already stored in the application here, so after a failed Init it stays there
    // for DeleteDisplay to free.
    if (const i16 result = app.display->Init(config ? config->display : nullptr)) return result;

    if (SoundSwitchOn(config)) {
        // The channel manager is created only once the device is up; on an error soundChannels is
        // left untouched.
        if (const i16 result = InitDirectSound()) return result;
        // The program gives it its channels later.
        app.soundChannels = new SoundChannelManager;
    }

    RegisterStandardBlitters();
    return 0;
}

// The leading :: picks the registry's free function; without it this method would call itself
// forever.
void StandardServices::ClearBlitters() { ::ClearBlitters(); }

void StandardServices::DeleteSoundChannels(SoundChannelManager* channels) {
    delete channels;
    // Without channels the device made at start-up has no last channel to take it.
    ReleaseDirectSound();
}

void StandardServices::DeleteResources(ResourceManager* resources) { delete resources; }

void StandardServices::DeleteDisplay(Display* display) { delete display; }

void StandardServices::PauseSounds(SoundChannelManager* channels) { channels->PauseAll(); }

void StandardServices::ResumeSounds(SoundChannelManager* channels) { channels->ResumeAll(); }

u32 StandardServices::FontNumber(const Font* font) { return font->GetNumber(); }

void StandardServices::DeleteFont(Font* font) { delete font; }

void InstallEngineServices() {
    // A function-local static is built on the first call and outlives it, so the pointer handed
    // over stays valid and repeated calls install the same object.
    static StandardServices services;
    SetEngineServices(&services);
}

void RegisterStandardBlitters() {
    RegisterBlitter(kBlitter8, new Blitter8, kOwned);
    RegisterBlitter(kBlitter8Keyed, new Blitter8Keyed, kOwned);
    RegisterBlitter(kBlitter16, new Blitter16, kOwned);
    RegisterBlitter(kBlitter16From565, new Blitter16From565, kOwned);
    RegisterBlitter(kBlitter16Keyed, new Blitter16Keyed, kOwned);
    RegisterBlitter(kBlitterRle, new BlitterRle, kOwned);
    auto* blended = new BlitterRleBlended;
    blended->level = kFullLevel;
    RegisterBlitter(kBlitterRleBlended, blended, kOwned);
}
