#pragma once
// An image that draws another one left for right without a copy of its pixels: the
// source's mirror flag is toggled around each call. Its own palette slot is lent to
// the source for scaled draws, which is how image sets hand out theirs.
#include "engine/display/Image.h"

class AnimatedImage;

class MirroredImage : public Image {
  public:
    // The source is not owned.
    explicit MirroredImage(Image* source);

    bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) override;
    bool DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent, const Rect* sourceExtent,
                    const Point* sourceOffset) override;
    i32 GetKind() override;
    bool Contains(const Point* p) override;
    virtual void ToggleSourceFlags();

    Image* source;
};

// A new animation of the frames from `first` on, each mirrored and placed so that the
// whole is the source's mirror image about the screen's centre line x = 320. It owns
// its frame set and its mirrored frames, not the source's pixels.
AnimatedImage* MakeMirroredAnimation(AnimatedImage* animation, u32 first);
