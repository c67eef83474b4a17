/*
 * Wraps engine calls that the cave's screens repeat, with the checks for a missing application,
 * timer queue, voice table or palette manager in one place. Timer ids pass from the posting
 * function to the cancelling one, with 0 standing for no timer in both. The loaders only assign a
 * palette slot number; the colours of that slot have to be loaded separately.
 */
#include "game/cave/CaveScreenSupport.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"

u16 PostCaveEvent(EventHandler* to, u32 type, double seconds, u16 times) {
    TimerQueue* timers = gApplication ? gApplication->timerQueue : nullptr;
    if (!timers) return 0;
    const Event e = MakeEvent(to, to, type);
    return timers->PostEvent(seconds, times, &e, to);
}

void CancelCaveEvent(u16* timer) {
    if (*timer == 0) return;
    // The id is cleared even without a queue, so a second cancel does nothing.
    if (gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEvent(*timer);
    *timer = 0;
}

bool ShowCaveHelp(Screen& screen, const char* key, const Rect& rect) {
    const char* text = VoiceLines ? VoiceLines->GetText(key) : nullptr;
    screen.ShowHelpCaption(text ? text : "", key, &rect);
    return true;
}

AnimatedImage* LoadCaveAnimation(const std::string& name, u32 slot) {
    auto* image = new AnimatedImage(FourCC("ANMC"), name.c_str());
    image->SetPaletteSlot(slot);
    return image;
}

DrawableSprite* MakeCavePicture(const std::string& name, u32 slot, i16 layer) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name.c_str());
    picture->SetPaletteSlot(slot);
    return new DrawableSprite(picture, true, nullptr, layer, false);
}

void SetCaveColours(u32 slot, const std::string& name) {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours(name.c_str(), nullptr);
    // A palette that yields no colours leaves the slot as it was.
    if (!colours.empty()) palettes->SetPalette(slot, 0, u32(colours.size()), colours.data());
}

const char* CaveDoorColour(u32 door) {
    static const char* const kColours[] = {"Green", "Yellow", "Orange", "Red"};
    // A door of 4 or more gives Green, which keeps the index inside the table.
    return kColours[door < 4 ? door : 0];
}

void SetShown(Drawable* d, bool shown) {
    // Skipping a drawable already in the wanted state keeps repeated calls from piling up nested
    // hides or shows.
    if (!d || d->IsShown() == shown) return;
    if (shown) {
        d->Show(true);
    } else {
        d->Hide(true);
    }
}
