/*
 * Plays the frames of an image the sprite may own. Play and PlayFrameList set a range, a delay and
 * a mode; Animate counts ticks and hands the current position to StepFrame, which picks the next
 * one for SetFrame, and SetFrame fires the cues. The sprite's own frame and bounds are the master
 * copy: SyncImage pushes them into the image before it is measured, hit-tested or drawn. The range
 * counts list positions while a list is played and image frames otherwise.
 */
#include "engine/drawables/AnimSprite.h"

#include <algorithm>

#include "engine/core/MemAllocator.h"
#include "engine/display/DisplayLink.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/sound/SoundPlayList.h"

AnimSprite::AnimSprite(AnimationBase* anim, bool owned, const Point* position, i16 spriteLayer)
    : Sprite(spriteLayer), image(anim), ownsImage(owned) {
    TakeImageBounds(position);
}

AnimSprite::AnimSprite(u32 type, const char* name, const Point* position, i16 spriteLayer)
    : Sprite(spriteLayer), image(new AnimatedImage(type, name)), ownsImage(1) {
    TakeImageBounds(position);
}

AnimSprite::~AnimSprite() {
    if (ownsImage) delete image;
    FreeFrameList();
}

void AnimSprite::TakeImageBounds(const Point* position) {
    if (image) {
        const Rect r = *image->GetBounds();
        SetBounds(r);
        image->SetBounds(r);
    }
    if (position) MoveTo(*position);
}

u32 AnimSprite::ImageFrameCount() { return image ? image->GetFrameCount() : 0; }

// Moves before resizing: the place is read back from the image and only the size comes from the
// sprite. For an AnimatedImage the SetBounds call also derives the scale, so a sprite twice the
// natural width shows its frame at scale 2 across.
void AnimSprite::SyncImage() {
    if (!image) return;
    image->SetFrame(frame);
    image->MoveTo(bounds.left, bounds.top);
    const Rect* placed = image->GetBounds();
    const i16 left = placed->left;
    const i16 top = placed->top;
    image->SetBounds(Rect{left, top, i16(left + bounds.right - bounds.left), i16(top + bounds.bottom - bounds.top)});
}

Rect* AnimSprite::GetBounds() {
    if (!image) return &bounds;
    SyncImage();
    return image->GetBounds();
}

bool AnimSprite::HitTest(const Point* p) {
    if (!image || !PointInRect(p, GetBounds())) return false;
    SyncImage();
    return image->HitTest(p);
}

void AnimSprite::SetPaletteSlot(u32 slot) {
    if (image) image->SetPaletteSlot(slot);
    paletteSlot = slot;
}

bool AnimSprite::Draw(DrawPort* port, const Rect* area) {
    // Ends the -1 that a new play leaves. With delay 2, a draw before the first tick gives the
    // first frame 3 ticks like the others; a tick before that draw gives it a fourth.
    if (delayCounter < 0) delayCounter = 0;
    if (!image) return true;
    SyncImage();
    return image->DrawClipped(port, area, false);
}

Rect* AnimSprite::GetVisibleBounds() {
    if (hideCount != 0 || !image) {
        visibleBounds = Rect{0, 0, 0, 0};
    } else {
        SyncImage();
        visibleBounds = *image->GetFrameRect(-1);
    }
    return &visibleBounds;
}

AnimationBase* AnimSprite::GetImage() { return image; }

void AnimSprite::SetImage(AnimationBase* anim, bool owned) {
    Stop();
    // Handing the sprite the image it already has must not delete it.
    if (ownsImage && image != anim) delete image;
    image = anim;
    ownsImage = owned;
    changeFlags |= kSpriteLookChanged;
}

void AnimSprite::Play(u32 a, u32 b, u32 delay, i32 mode) {
    // Cleared before SetFrame is called, which would otherwise take the number as a list position.
    useFrameList = 0;
    const u32 n = ImageFrameCount();
    if (n == 0) {
        Stop();
        return;
    }
    // Play(7, 2) on an image of 5 frames gives the range 2 to 4.
    firstFrame = std::min(std::min(a, b), n - 1);
    lastFrame = std::min(std::max(a, b), n - 1);
    frameDelay = delay;
    delayCounter = -1;
    playMode = mode;
    SetFrame(mode >= 0 ? firstFrame : lastFrame);
}

void AnimSprite::FreeFrameList() {
    MemFree(frameList);
    frameList = nullptr;
    frameListCount = 0;
}

void AnimSprite::PlayFrameList(const u16* frames, u32 count, u32 delay, i32 mode) {
    // The old list goes even when the new one is refused, so frames must not point into it.
    FreeFrameList();
    const u32 n = ImageFrameCount();
    if (count != 0 && frames && n != 0) {
        frameList = static_cast<u16*>(AllocateDisplayMemory(count * u32(sizeof(u16))));
    }
    if (!frameList) {
        useFrameList = 0;
        Stop();
        return;
    }
    frameListCount = count;
    for (u32 i = 0; i < count; ++i) frameList[i] = u16(std::min<u32>(frames[i], n - 1));
    useFrameList = 1;
    firstFrame = 0;
    lastFrame = count - 1;
    listIndex = 0;
    frameDelay = delay;
    delayCounter = -1;
    playMode = mode;
    SetFrame(mode >= 0 ? firstFrame : lastFrame);
}

bool AnimSprite::IsPlaying() { return playMode != kPlayStopped; }

void AnimSprite::GetPlay(u32* first, u32* last, u32* delay, i32* mode) {
    if (first) *first = firstFrame;
    if (last) *last = lastFrame;
    if (delay) *delay = frameDelay;
    if (mode) *mode = playMode;
}

void AnimSprite::SetFrameListMode(bool on) { useFrameList = on; }

void AnimSprite::Stop() { playMode = kPlayStopped; }

u32 AnimSprite::GetFrame() { return useFrameList && frameList ? listIndex : frame; }

void AnimSprite::SetFrame(u32 n) {
    if (useFrameList && frameList) {
        if (n >= frameListCount) return;
        // Set before the test for an unchanged frame, so a list such as 3, 3, 4 still goes on past
        // its repeat.
        listIndex = n;
        n = frameList[n];
    }
    if (n == frame || n >= ImageFrameCount()) return;
    // A copy, since GetBounds returns the image's own rectangle and SyncImage is about to alter
    // it.
    const Rect before = *GetBounds();
    frame = n;
    SyncImage();
    changeFlags |= *GetBounds() == before ? kSpriteLookChanged : kSpriteLookChanged | kSpriteMoved;
    FireFrameEvents(n);
}

void AnimSprite::AddFrameEvent(u32 at, SoundPlayList* target, u16 soundId) {
    AddCue(frameEvents, frameEventCount, FrameEvent{at, target, soundId});
}

void AnimSprite::RemoveFrameEvent(u32 at, SoundPlayList* target, u16 soundId) {
    RemoveCue(frameEvents, frameEventCount, FrameEvent{at, target, soundId});
}

void AnimSprite::FireFrameEvents(u32 shown) {
    if (frameEventCount == 0) return;
    // Cues match the image frame, not the list position: a cue at 4 plays when a list reaches an
    // entry of 4.
    for (auto* n = frameEvents.First(); n != frameEvents.Head(); n = n->next) {
        if (n->item.frame == shown) n->item.target->PlaySound(n->item.soundId, kCueVolume);
    }
}

void AnimSprite::Mirror() {
    // Only a single animation knows how to turn its frames round.
    auto* frames = dynamic_cast<AnimatedImage*>(image);
    if (!frames) return;
    frames->Mirror();
    const Rect r = *image->GetBounds();
    // The sprite must take the mirrored rectangle, or the next SyncImage would put the image back
    // to the old one.
    SetBounds(r);
    image->SetBounds(r);
}

void AnimSprite::StepFrame(u32 f) {
    // At or past an end, so that a frame set outside the range by hand cannot leave
    // the play stepping off the image for ever; a range of one frame turns in place.
    switch (playMode) {
        case kPlayOnce:
            if (f >= lastFrame) {
                // Stopped before the event is sent, so that a play started by its receiver is not
                // cancelled afterwards.
                Stop();
                SendDoneEvent(nullptr);
            } else {
                SetFrame(f + 1);
            }
            break;
        case kPlayLoop:
            SetFrame(f >= lastFrame ? firstFrame : f + 1);
            break;
        case kPlayBackAndForth:
            if (f >= lastFrame) {
                playMode = kPlayBackwardBackAndForth;
                // The end frame is not shown twice: a range of 2 to 4 runs 2, 3, 4, 3, 2, 3.
                if (lastFrame > firstFrame) SetFrame(f - 1);
            } else {
                SetFrame(f + 1);
            }
            break;
        case kPlayBackwardOnce:
            if (f <= firstFrame) {
                Stop();
                SendDoneEvent(nullptr);
            } else {
                SetFrame(f - 1);
            }
            break;
        case kPlayBackwardLoop:
            SetFrame(f <= firstFrame ? lastFrame : f - 1);
            break;
        case kPlayBackwardBackAndForth:
            if (f <= firstFrame) {
                playMode = kPlayBackAndForth;
                if (lastFrame > firstFrame) SetFrame(f + 1);
            } else {
                SetFrame(f - 1);
            }
            break;
        default:
            break;
    }
}

void AnimSprite::Animate(Stage* stage) {
    // A stopped sprite does not count ticks. The delay is compared as signed because the counter
    // can be -1, which as unsigned would exceed nearly every delay.
    if (playMode != kPlayStopped && ++delayCounter > i32(frameDelay)) {
        delayCounter = 0;
        StepFrame(GetFrame());
    }
    Sprite::Animate(stage);
}
