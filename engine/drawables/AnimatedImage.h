#pragma once
// An animation on screen: its frames are the members of an image set, the current
// member is the frame on show, each frame has its own offset inside the animation so
// that frames of different sizes line up, and the whole animation can be shown
// scaled to any rectangle. Scaled values are truncated toward zero.
#include "engine/display/RleFormat.h"
#include "engine/drawables/AnimationBase.h"

class Image;
class ImageSet;

class AnimatedImage : public AnimationBase {
  public:
    // No frames yet: for subclasses that load their own (see LoadResource).
    AnimatedImage();
    // Over someone else's frames, all at offset (0, 0); the bounds become the widest
    // and tallest frame at (0, 0).
    AnimatedImage(ImageSet* animation, u8 owned);
    // An animation resource ('ANMC' or 'ANIM'); without one the image has no frames.
    AnimatedImage(u32 type, const char* name);
    ~AnimatedImage() override;

    // The scale becomes the new size over the natural size (1.0 for a natural size of 0).
    void SetBounds(const Rect& r) override;
    // Inside the bounds and on a pixel of the current frame.
    bool HitTest(const Point* p) override;
    // Also handed to every frame.
    void SetPaletteSlot(u32 slot) override;
    // The current frame, scaled with the animation; nothing for empty bounds.
    bool Draw(DrawPort* port, const Rect* area) override;

    u32 GetFrameCount() override;
    u32 GetFrame() override;
    void SetFrame(u32 frame) override;
    void NextFrame() override;
    void PreviousFrame() override;
    // Empty at the frame's corner when the frame has no image.
    Rect* GetFrameRect(i32 frame) override;

    // Frames of another kind than the blitter's keep theirs.
    void SetFrameBlitter(Blitter* blitter) override;
    void SetFrameBlitterNumber(u32 number) override;
    // Builds the frames from the animation block.
    virtual void LoadFrames();
    // The image of one frame from its bitmap block: plain rows give a bitmap over the
    // block's pixels, run-length rows a run-length image. Subclasses make other kinds.
    virtual Image* MakeFrameImage(const RleBlockExtent& frame);

    // The frame's (-1: the current one) offset at the current scale.
    Point* GetFrameOffset(Point* out, i32 frame);
    // A scaled offset, stored unscaled.
    void SetFrameOffset(u32 frame, i16 x, i16 y);
    void OffsetFrame(u32 frame, i16 dx, i16 dy);
    // Left for right: every frame mirrored and moved to the other side, the bounds'
    // left and bottom kept.
    void Mirror();

    u8 ownsAnimation = 0;
    Rect naturalRect{0, 0, 0, 0};  // all frames at their offsets, unscaled, and (0, 0)
    ImageSet* animation = nullptr;
    Point* offsets = nullptr;  // one per frame, unscaled; from the application's allocator
    void* block = nullptr;
    u8 ownsBlock = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    Rect frameRect{0, 0, 0, 0};

  protected:
    // Gets the resource and builds the frames with this object's MakeFrameImage, so a
    // subclass calls it from its own constructor.
    void LoadResource(u32 type, const char* name);
    void RecomputeBounds();

  private:
    bool AllocateOffsets(u32 count);
    // The unscaled offset of a frame (-1: the current one); null out of range.
    Point* OffsetOf(i32 frame);
    Image* FrameImage(i32 frame);
};
