#pragma once
// A sprite that shows one frame of an animation that several sprites may share: the
// frame is selected and the animation moved by the sprite's offset only while the
// sprite draws or measures it. Drawing can be clipped to a rectangle that moves with
// the sprite, and one frame can be drawn through another palette slot, together with
// a second image (the plain tunnel a mirrored one draws from).
#include "engine/drawables/Sprite.h"

class AnimatedImage;
class ImageSet;

class FrameSprite : public Sprite {
  public:
    FrameSprite(AnimatedImage* image, bool owned, const Point* start, i16 layer);
    ~FrameSprite() override;

    using Sprite::MoveBy;
    using Sprite::MoveTo;

    // The animation's rectangle at the sprite's offset; empty without an image.
    Rect* GetBounds() override;
    // The bounds follow the frame.
    void SetBounds(const Rect& r) override;
    void MoveBy(i16 dx, i16 dy) override;
    void MoveTo(i16 x, i16 y) override;
    bool HitTest(const Point* p) override;
    bool Draw(DrawPort* port, const Rect* area) override;
    // The current frame's rectangle while shown.
    Rect* GetVisibleBounds() override;

    virtual AnimatedImage* GetImage();
    virtual void SetImage(AnimatedImage* image, bool owned);
    virtual u16 GetFrame();
    virtual void SetFrame(u16 frame);
    virtual bool IsClipping();
    virtual void ClearClip();
    virtual void SetClip(const Rect& r);

    AnimatedImage* image = nullptr;
    u8 owned = 0;
    ImageSet* frames = nullptr;
    u16 frame = 0;
    Rect clipRect{0, 0, 0, 0};
    u8 clipping = 0;
    i32 paletteFrame = -1;  // the frame drawn through overrideSlot
    i32 overrideSlot = -1;  // -1 none
    u32 savedPalette = 0;
    AnimatedImage* alternateImage = nullptr;  // switched with the image for paletteFrame

  private:
    // The image on this sprite's frame and offset, and back.
    void Attach();
    void Detach();
    Rect FrameRect();

    Rect shownBounds_{0, 0, 0, 0};
};
