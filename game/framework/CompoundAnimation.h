#pragma once
// Several animations played as one: the frames are numbered across the parts in the
// order they were added, so a sprite steps through all of them as through a single
// animation. The bounds always hold the parts' origin (0, 0), so moving the compound
// moves that origin and every part with it.
#include <array>

#include "engine/drawables/AnimationBase.h"

class CompoundAnimation : public AnimationBase {
  public:
    static constexpr u32 kMaxParts = 10;

    CompoundAnimation();
    // A new owned animation for each name given (name2 to name4 may be null).
    CompoundAnimation(u32 type, const char* name1, const char* name2, const char* name3, const char* name4);
    ~CompoundAnimation() override;

    // At most kMaxParts; further parts are not taken (an owned one is deleted).
    void AddPart(AnimationBase* part, bool owned);
    void AddNamedPart(u32 type, const char* name);

    // The parts keep their sizes: the compound is only moved.
    void SetBounds(const Rect& r) override;
    using Drawable::MoveBy;
    using Drawable::MoveTo;
    void MoveBy(i16 dx, i16 dy) override;
    // The part showing the current frame decides.
    bool HitTest(const Point* p) override;
    void SetPaletteSlot(u32 slot) override;
    // The part showing the current frame, on that frame; nothing without parts.
    bool Draw(DrawPort* port, const Rect* area) override;

    u32 GetFrameCount() override;
    u32 GetFrame() override;
    // Past the end: frame 0.
    void SetFrame(u32 frame) override;
    void NextFrame() override;
    void PreviousFrame() override;
    // As the part holding the frame gives it; past the end, the first part's frame 0.
    Rect* GetFrameRect(i32 frame) override;
    void SetFrameBlitter(Blitter* blitter) override;
    void SetFrameBlitterNumber(u32 number) override;

    // The palette slot of the part showing the current frame; 0 without parts.
    virtual u32 GetPalette();

    AnimationBase* Part(u32 index) const { return index < count ? parts[index] : nullptr; }
    u32 GetPartCount() const { return count; }
    u32 GetCurrentPart() const { return currentPart; }
    u32 GetPartFrame() const { return partFrame; }

  private:
    struct Located {
        u32 part;
        u32 frame;
    };
    // The part and the frame inside it of compound frame n; false past the end.
    bool Locate(u32 n, Located* out);
    AnimationBase* CurrentPart();
    void RecomputeBounds();

    std::array<AnimationBase*, kMaxParts> parts{};
    std::array<u8, kMaxParts> owned{};
    u32 current = 0;
    u32 total = 0;
    u32 count = 0;
    u32 currentPart = 0;
    u32 partFrame = 0;
    Rect noFrame{0, 0, 0, 0};
};
