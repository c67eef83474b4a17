#pragma once
// A sprite that shows another drawable at its place, so that any drawable can be a
// stage member. Normally the sprite's rectangle rules and the content is fitted to it
// before every use; a sprite that follows its content leaves the content's rectangle
// alone and reports it as its own (caption boxes place their own content).
#include "engine/drawables/Sprite.h"

class DrawableSprite : public Sprite {
  public:
    // Takes the content's rectangle and palette slot; a position moves the sprite's
    // top-left corner there.
    DrawableSprite(Drawable* content, bool owned, const Point* position, i16 layer, bool followsContent);
    // An owned content made from an image resource: an animation for 'ANMC', a still
    // picture for 'BMPC' and 'BMPX'. Any other type leaves the sprite without content.
    DrawableSprite(u32 type, const char* name, const Point* position, i16 layer, bool followsContent);
    ~DrawableSprite() override;

    using Sprite::MoveBy;
    using Sprite::MoveTo;

    // The content's rectangle after fitting it; the sprite's own without content.
    Rect* GetBounds() override;
    void Hide(bool b) override;
    void Show(bool force) override;
    // Inside the rectangle, by the content's own test; nothing without content.
    bool HitTest(const Point* p) override;
    void SetPaletteSlot(u32 slot) override;
    bool Draw(DrawPort* port, const Rect* area) override;

    virtual Drawable* GetContent();
    // The previous content is neither changed nor deleted, even when it was owned.
    virtual void SetContent(Drawable* d, bool owned);
    // Moves and sizes the content to the sprite's rectangle and hands it the palette
    // slot; nothing for a sprite that follows its content.
    virtual void SyncContent();

    Drawable* content = nullptr;
    u8 ownsContent = 0;
    u8 followsContent = 0;

  private:
    void TakeContent(const Point* position);
};
