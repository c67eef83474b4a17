/*
 * Gives item kinds common helpers that tolerate an absent application, font or knob: lookups then
 * give null, widths give 0, and drawing or registering does nothing.
 */
#include "game/framework/ItemKindSupport.h"

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/String.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Font.h"

namespace {
// Callers pass "the whole text" as a count this large.
constexpr u32 kWholeText = 90000000;
}  // namespace

Font* FindItemFont(u32 number) { return gApplication ? gApplication->GetFont(number) : nullptr; }

void RegisterHandlerWithDispatcher(EventHandler* handler) {
    // Without a dispatcher the handler is left unregistered and the caller is not told.
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->AddHandler(handler);
}

i32 TextWidthOf(const Font* font, const String& text) { return font ? font->TextWidth(text.CStr(), kWholeText) : 0; }

i32 SpaceWidth(const Font* font) { return font ? font->TextWidth(" ", 1) : 0; }

void DrawLabel(Font* font, DrawPort* port, const Rect& r, const String& label, u8 colour, u8 justify,
               const Rect* clip) {
    if (font) font->DrawTextInRect(0, port, &r, label.CStr(), colour, kFullBlend, justify, clip, kWholeText);
}

void DrawKnob(AnimatedImage* knob, const Rect& thumb, bool dragged, DrawPort* port, const Rect* area) {
    if (!knob) return;
    // Place and frame are set anew on each call, so one knob image can serve several sliders and
    // the frame left by the last drawing does not matter.
    knob->MoveTo(thumb.left, thumb.top);
    knob->SetFrame(0);
    knob->DrawClipped(port, area, false);
    if (!dragged) return;
    knob->SetFrame(1);
    knob->DrawClipped(port, area, false);
}
