#pragma once
// A stage member that plays the frames of an animation (any AnimationBase): a range of frames, or an
// explicit list of them, at a fixed number of stage ticks per frame, forward, backward
// or back and forth, once or in a loop. A play-once animation that reaches its end
// stops and sends the sprite's done event. Frames can carry sound cues that a play
// list plays when the sprite shows them.
#include "engine/core/PtrList.h"
#include "engine/drawables/Sprite.h"

class AnimationBase;
class SoundPlayList;

// Play modes.
constexpr i32 kPlayStopped = 0;
constexpr i32 kPlayOnce = 1;
constexpr i32 kPlayLoop = 2;
constexpr i32 kPlayBackAndForth = 3;
constexpr i32 kPlayBackwardOnce = -1;
constexpr i32 kPlayBackwardLoop = -2;
constexpr i32 kPlayBackwardBackAndForth = -3;

// The volume a cue asks for: the play list's own choice.
constexpr i16 kCueVolume = -1;

struct FrameEvent {
    u32 frame = 0;  // an image frame number
    SoundPlayList* target = nullptr;
    u16 soundId = 0;
    bool operator==(const FrameEvent&) const = default;
};

class AnimSprite : public Sprite {
  public:
    // Takes the image's rectangle; a position then moves the sprite there.
    AnimSprite(AnimationBase* image, bool owned, const Point* position, i16 layer);
    // Over a new, owned image made from the animation resource.
    AnimSprite(u32 type, const char* name, const Point* position, i16 layer);
    ~AnimSprite() override;

    using Sprite::MoveBy;
    using Sprite::MoveTo;

    // The image's rectangle, brought to the sprite's place and size first.
    Rect* GetBounds() override;
    // Inside the rectangle and on a pixel of the frame shown.
    bool HitTest(const Point* p) override;
    void SetPaletteSlot(u32 slot) override;
    // The first draw after a play starts begins the first frame's time.
    bool Draw(DrawPort* port, const Rect* area) override;
    // Only the area the shown frame covers, which is usually less than the rectangle.
    Rect* GetVisibleBounds() override;
    // One frame step, then the glide step.
    void Animate(Stage* stage) override;

    virtual AnimationBase* GetImage();
    // Stops the play; the rectangle stays. The old image is deleted when it was owned.
    virtual void SetImage(AnimationBase* image, bool owned);
    // The range is ordered and kept inside the image; each frame stays delay + 1 ticks.
    // An image without frames stops the sprite.
    virtual void Play(u32 first, u32 last, u32 delay, i32 mode);
    // The modes step through a private copy of the list, whose entries are kept inside
    // the image. An empty list stops the sprite and drops the list.
    virtual void PlayFrameList(const u16* frames, u32 count, u32 delay, i32 mode);
    virtual bool IsPlaying();
    // Each output may be null.
    virtual void GetPlay(u32* first, u32* last, u32* delay, i32* mode);
    // The list itself is not touched.
    virtual void SetFrameListMode(bool on);
    // The frame stays; no event.
    virtual void Stop();
    // The list position while a list is played, else the image frame.
    virtual u32 GetFrame();
    // A list position while a list is played (one past the list is ignored), else an
    // image frame (one past the image is ignored). Showing the frame already shown
    // changes nothing and fires no cue.
    virtual void SetFrame(u32 n);
    // A null target or a cue already present adds nothing.
    virtual void AddFrameEvent(u32 frame, SoundPlayList* target, u16 soundId);
    virtual void RemoveFrameEvent(u32 frame, SoundPlayList* target, u16 soundId);
    // Left for right, with the rectangle the mirrored image reports; nothing for an
    // image that is not an AnimatedImage.
    virtual void Mirror();
    // Plays the cues of an image frame that has just been shown.
    virtual void FireFrameEvents(u32 frame);
    // Puts the image on the sprite's frame, place and size.
    virtual void SyncImage();

    AnimationBase* image = nullptr;
    u8 ownsImage = 0;
    u16* frameList = nullptr;  // from the application's allocator
    u32 frameListCount = 0;
    u8 useFrameList = 0;
    i32 playMode = kPlayStopped;
    u32 frameDelay = 0;
    i32 delayCounter = 0;  // -1 right after a play starts
    u32 firstFrame = 0;
    u32 lastFrame = 0;
    ValueList<FrameEvent> frameEvents;
    u32 frameEventCount = 0;
    u32 frame = 0;
    u32 listIndex = 0;

  protected:
    // The cue lists' shared rules: no null target, no duplicates; count follows.
    template <class Cue>
    static void AddCue(ValueList<Cue>& list, u32& count, const Cue& cue) {
        if (!cue.target || list.Find(cue)) return;
        list.Append(cue);
        ++count;
    }
    template <class Cue>
    static void RemoveCue(ValueList<Cue>& list, u32& count, const Cue& cue) {
        if (auto* node = list.Find(cue)) {
            ListEraseNode(node);
            --count;
        }
    }

    u32 ImageFrameCount();

  private:
    void TakeImageBounds(const Point* position);
    void FreeFrameList();
    // The step a mode takes from frame f at the end of a tick's delay.
    void StepFrame(u32 f);
};
