#pragma once
// A still picture on the stage that glows: it is drawn through a blending blitter of
// its own whose level pulses between two bounds without end, or falls once from the
// high bound and then hides the sprite. A new glow sprite is hidden; the start
// operations show it.
#include <memory>

#include "engine/drawables/DrawableSprite.h"
#include "game/framework/GlowLevel.h"

class Blitter;
class Image;

class GlowSprite : public DrawableSprite {
  public:
    // The content is a picture: a 'BMPC' or 'BMPX' resource, or a DrawableImage.
    GlowSprite(u32 type, const char* name, const Point* position, i16 layer, bool followsContent);
    GlowSprite(Drawable* content, bool owned, const Point* position, i16 layer, bool followsContent);
    ~GlowSprite() override;

    // Through the glow blitter at the current level; then the picture gets back the
    // standard blitter of its kind, so it draws opaque wherever else it is used. A
    // content without a picture draws nothing.
    bool Draw(DrawPort* port, const Rect* area) override;
    // The glide step, then, while shown, one step of the glow.
    void Animate(Stage* stage) override;

    // Shows the sprite and pulses from the low bound up, step by step.
    void StartGlow(i32 step);
    // Ends the pulse and hides the sprite: how 1 through Hide; how 0 hides the content
    // and counts the sprite hidden without telling the stage, so the area is repainted
    // only when something else changes there.
    void StopGlow(u8 how);
    // Shows the sprite and falls once from the high bound; at the end the sprite hides
    // itself and sends its done event.
    void FadeOut(i32 step);

    u8 GetLevel() const { return glow.level; }

    // 0: the picture is run-length coded; otherwise the screen's green bits (5 or 6).
    u32 mode = 0;
    std::unique_ptr<Blitter> blitter;
    GlowLevel glow;

  private:
    void SetUp();
    // The content's picture, or none.
    Image* Picture();
};
