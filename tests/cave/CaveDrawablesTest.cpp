/*
 * Checks the cave's drawables by drawing small packed animations onto canvases and comparing
 * single pixels, bounds and change flags. The fixture fills four palette slots with different
 * colours and its Animation helper packs frames into a resource, loads it and gives it slot 5.
 * Most pictures hold one index or numbered pixels, so a pixel's colour tells both which source
 * pixel was drawn and through which slot. Several tests also check that a draw leaves the shared
 * source image as it found it.
 */
#include <gtest/gtest.h>

#include "engine/display/ImageSet.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/resources/TypeCode.h"
#include "game/cave/FillRect.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/MirroredImage.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/AnimationPacker.h"

namespace {

constexpr Rect kScreen{0, 0, 640, 480};

// Remembers every palette slot it is given.
class SlotSpy : public AnimatedImage {
  public:
    using AnimatedImage::AnimatedImage;
    void SetPaletteSlot(u32 slot) override {
        slots.push_back(slot);
        AnimatedImage::SetPaletteSlot(slot);
    }
    std::vector<u32> slots;
};

class CaveDrawablesTest : public DrawablesTest {
  protected:
    CaveDrawablesTest() {
        PaletteManager* palettes = display->GetPaletteManager();
        for (u32 slot : {0u, 5u, 6u, 65u}) {
            std::vector<PaletteEntry> colours(256);
            // The second component is three times the slot, 15 for slot 5 and 195 for slot 65, so
            // the same index has a different entry in each slot.
            for (int i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i), u8(slot * 3), u8(255 - i), 0};
            palettes->SetPalette(slot, 0, 256, colours.data());
        }
    }

    // An animation of the given frames (numbered pixels), placed at (x, y).
    template <class Image = AnimatedImage>
    std::unique_ptr<Image> Animation(const std::vector<std::pair<IndexImage, Point>>& frames, i16 x, i16 y) {
        AnimationSpec spec;
        spec.x = x;
        spec.y = y;
        for (const auto& [image, at] : frames) {
            AnimationFrameSpec f;
            f.image = image;
            f.format = 4;
            f.x = at.x;
            f.y = at.y;
            spec.frames.push_back(f);
        }
        // The counter gives each animation of a test its own resource name, so a second one is not
        // mistaken for the first.
        const std::string name = "Piece" + std::to_string(++count_) + ".amc";
        PackedAnimation packed = PackAnimation(spec);
        AddResource(packed.type, name, packed.bytes);
        auto image = std::make_unique<Image>(FourCC("ANMC"), name.c_str());
        // Every animation starts in slot 5; tests that expect a slot to be restored compare with
        // this value.
        image->SetPaletteSlot(5);
        return image;
    }
    u16 Colour(u32 slot, u8 index) { return display->GetPaletteManager()->GetPalette(slot)->table16[index]; }

  private:
    int count_ = 0;
};

TEST_F(CaveDrawablesTest, AFrameSpriteWithoutImageIsEmpty) {
    FrameSprite s(nullptr, false, nullptr, 3);
    s.SetFrame(2);
    EXPECT_EQ(s.GetFrame(), 2);
    EXPECT_EQ(*s.GetBounds(), (Rect{}));
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{}));
    const Point p{0, 0};
    EXPECT_FALSE(s.HitTest(&p));
    Canvas canvas(64, 64, 16);
    // Drawing without an image still reports success, and the canvas stays all zero.
    EXPECT_TRUE(s.DrawClipped(canvas.Port(), &kScreen, false));
    EXPECT_EQ(canvas.Area(Rect{0, 0, 64, 64}), std::vector<u32>(64 * 64, 0));
}

TEST_F(CaveDrawablesTest, AFrameSpriteShowsItsFrameAtItsOffsetAndHitsItsPixels) {
    auto anim = Animation({{Numbered(4, 4, 1), {0, 0}}, {Numbered(6, 2, 1), {2, 3}}}, 10, 20);
    const Point start{5, 5};
    FrameSprite s(anim.get(), false, &start, 1);
    s.SetFrame(1);
    // The animation's place, the sprite's offset and the frame's offset add up: 10 + 5 + 2 = 17
    // and 20 + 5 + 3 = 28, and the frame is 6 by 2.
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{17, 28, 23, 30}));
    // The full bounds join both frames, whichever is shown: (15, 25)-(19, 29) with (17, 28)-(23,
    // 30).
    EXPECT_EQ(*s.GetBounds(), (Rect{15, 25, 23, 30}));
    EXPECT_EQ(*anim->GetBounds(), (Rect{10, 20, 18, 25}));  // left as it was
    // The second point lies within the full bounds but only frame 0 covers it, so it must miss
    // while frame 1 is shown.
    const Point on{17, 28}, off{15, 25};
    EXPECT_TRUE(s.HitTest(&on));
    EXPECT_FALSE(s.HitTest(&off));
    Canvas canvas(64, 64, 16);
    s.DrawClipped(canvas.Port(), &kScreen, false);
    EXPECT_EQ(canvas.At(17, 28), Colour(5, 1));
    // The last pixel of the 6 by 2 frame: column 5 of row 1, numbered 1 + 6 + 5 = 12.
    EXPECT_EQ(canvas.At(22, 29), Colour(5, 12));
    EXPECT_EQ(canvas.At(16, 28), 0u);
}

TEST_F(CaveDrawablesTest, AClippedFrameSpriteDrawsOnlyInItsClipWhichMovesWithIt) {
    auto anim = Animation({{IndexImage(20, 20, 9), {0, 0}}}, 0, 0);
    FrameSprite s(anim.get(), false, nullptr, 1);
    EXPECT_FALSE(s.IsClipping());
    s.SetClip(Rect{5, 5, 10, 10});
    EXPECT_TRUE(s.IsClipping());
    s.MoveBy(10, 0);   // picture at (10, 0)-(30, 20), clip at (15, 5)-(20, 10)
    s.MoveTo(20, 10);  // picture at (20, 10)-(40, 30), clip at (25, 15)-(30, 20)
    EXPECT_EQ(s.clipRect, (Rect{25, 15, 30, 20}));
    Canvas canvas(64, 64, 16);
    s.DrawClipped(canvas.Port(), &kScreen, false);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 25 && x < 30 && y >= 15 && y < 20;
            ASSERT_EQ(canvas.At(x, y), inside ? Colour(5, 9) : 0u) << x << "," << y;
        }
    }
    // A clip outside the area drawn draws nothing.
    Canvas other(64, 64, 16);
    // The area ends at x = 24: it overlaps the picture, which starts at 20, but not the clip,
    // which starts at 25.
    const Rect area{0, 0, 24, 64};
    s.DrawClipped(other.Port(), &area, false);
    EXPECT_EQ(other.Area(Rect{0, 0, 64, 64}), std::vector<u32>(64 * 64, 0));
    s.ClearClip();
    s.DrawClipped(other.Port(), &kScreen, false);
    // This point is in the picture but outside the former clip, so it shows only if the clip is
    // really gone.
    EXPECT_EQ(other.At(21, 11), Colour(5, 9));
}

TEST_F(CaveDrawablesTest, SetFrameMarksAChangeOrAMoveForNewBounds) {
    auto anim =
        Animation({{IndexImage(4, 4, 1), {0, 0}}, {IndexImage(4, 4, 2), {0, 0}}, {IndexImage(6, 4, 3), {0, 0}}}, 0, 0);
    FrameSprite s(anim.get(), false, nullptr, 1);
    s.ClearChangeFlags();
    s.SetFrame(0);
    // A new sprite already stands at frame 0, so setting it again marks nothing.
    EXPECT_EQ(s.GetChangeFlags(), 0u);
    s.SetFrame(1);
    // Frames 0 and 1 have the same size and place, so only the look changes; frame 2 is two pixels
    // wider and therefore counts as a move as well.
    EXPECT_EQ(s.GetChangeFlags(), kSpriteLookChanged);
    s.ClearChangeFlags();
    s.SetFrame(2);
    EXPECT_EQ(s.GetChangeFlags(), kSpriteMoved | kSpriteLookChanged);
    s.ClearChangeFlags();
    s.SetImage(nullptr, false);
    EXPECT_EQ(s.GetChangeFlags(), kSpriteLookChanged);
}

TEST_F(CaveDrawablesTest, MirroringPlacesTheAnimationAndItsFramesOnTheOtherSide) {
    auto anim = Animation({{IndexImage(200, 200, 1), {0, 0}}, {IndexImage(20, 10, 2), {30, 40}}}, 100, 50);
    ASSERT_EQ(*anim->GetBounds(), (Rect{100, 50, 300, 250}));
    std::unique_ptr<AnimatedImage> mirror(MakeMirroredAnimation(anim.get(), 0));
    // Mirrored across the 640-pixel screen: the left edge becomes 640 - 300 = 340 and the right
    // edge 640 - 100 = 540, while the vertical place is kept.
    EXPECT_EQ(*mirror->GetBounds(), (Rect{340, 50, 540, 250}));
    Point offset;
    mirror->GetFrameOffset(&offset, 1);
    // Within the animation's width of 200, a frame 20 wide at 30 moves to 200 - 30 - 20 = 150.
    EXPECT_EQ(offset, (Point{150, 40}));
    EXPECT_EQ(mirror->GetPlacementX(), 340);
    EXPECT_EQ(mirror->GetPlacementY(), 50);
    EXPECT_EQ(mirror->paletteSlot, 5u);
    // From a later first frame: fewer frames.
    std::unique_ptr<AnimatedImage> tail(MakeMirroredAnimation(anim.get(), 1));
    EXPECT_EQ(tail->GetFrameCount(), 1u);
}

TEST_F(CaveDrawablesTest, AMirrorDrawsItsSourceFlippedAndLendsItsSlotToScaledDraws) {
    auto anim = Animation({{Numbered(5, 3, 1), {0, 0}}}, 0, 0);
    Image* source = anim->animation->GetImage(0);
    MirroredImage mirror(source);
    EXPECT_EQ(mirror.width, 5);
    EXPECT_EQ(mirror.GetKind(), source->GetKind());
    mirror.SetPaletteSlot(6);
    const u16 sourceFlags = source->flags;
    Canvas plain(16, 8, 16), scaled(16, 8, 16);
    mirror.Draw(plain.Port(), 0, 0, nullptr);
    const Rect dest{0, 0, 5, 3};
    // Twice the size of dest in both directions, so column x of the picture is found at 2 * x in
    // the scaled drawing.
    const Rect big{0, 0, 10, 6};
    mirror.DrawScaled(scaled.Port(), &big, nullptr, &big, &dest, nullptr);
    for (int x = 0; x < 5; ++x) {
        // The top row is numbered 1 to 5, so the flipped row reads 5, 4, 3, 2, 1.
        EXPECT_EQ(plain.At(x, 0), Colour(5, u8(1 + (4 - x))));       // the source's own slot
        EXPECT_EQ(scaled.At(2 * x, 0), Colour(6, u8(1 + (4 - x))));  // the mirror's slot
    }
    // The source is shared with the animation, so neither the flip nor the lent slot may remain on
    // it after the draws.
    EXPECT_EQ(source->flags, sourceFlags);
    EXPECT_EQ(source->paletteSlot, 5u);
    const Point left{0, 0}, outside{5, 0};
    EXPECT_TRUE(mirror.Contains(&left));
    EXPECT_FALSE(mirror.Contains(&outside));
}

TEST_F(CaveDrawablesTest, AnOverrideDrawsItsFrameInAnotherSlotAndRestoresIt) {
    // Both frames hold the same index, so a difference in colour can come only from the slot.
    auto anim = Animation({{IndexImage(4, 4, 7), {0, 0}}, {IndexImage(4, 4, 7), {0, 0}}}, 0, 0);
    FrameSprite s(anim.get(), false, nullptr, 1);
    s.paletteFrame = 1;
    s.overrideSlot = 65;
    Canvas canvas(8, 8, 16);
    s.DrawClipped(canvas.Port(), &kScreen, false);
    EXPECT_EQ(canvas.At(0, 0), Colour(5, 7));  // frame 0: its own slot
    s.SetFrame(1);
    s.DrawClipped(canvas.Port(), &kScreen, false);
    EXPECT_EQ(canvas.At(0, 0), Colour(65, 7));
    // The slot has to be back on the animation as well as on the frame's own image, or later draws
    // would keep the override.
    EXPECT_EQ(anim->paletteSlot, 5u);
    EXPECT_EQ(anim->animation->GetImage(1)->paletteSlot, 5u);
}

TEST_F(CaveDrawablesTest, AMirroredMouthSwitchesItsPlainTunnelToo) {
    auto plain = Animation<SlotSpy>({{IndexImage(4, 4, 7), {0, 0}}}, 0, 0);
    std::unique_ptr<AnimatedImage> mirror(MakeMirroredAnimation(plain.get(), 0));
    FrameSprite s(mirror.get(), false, nullptr, 1);
    s.paletteFrame = 0;
    s.overrideSlot = 65;
    s.alternateImage = plain.get();
    // Building the animation has already recorded slot 5; clearing leaves just the calls made by
    // the draw.
    plain->slots.clear();
    Canvas canvas(640, 8, 16);
    s.DrawClipped(canvas.Port(), &kScreen, false);
    // The plain animation is switched to the override for the draw and then put back to its own
    // slot, in that order.
    EXPECT_EQ(plain->slots, (std::vector<u32>{65, 5}));
    // A picture 4 wide at x = 0 is mirrored to 640 - 4 = 636, which is why this canvas has the
    // full screen width.
    EXPECT_EQ(canvas.At(636, 0), Colour(65, 7));
}

TEST_F(CaveDrawablesTest, AFillRectFillsExactlyItsBoundsWithinTheClip) {
    FillRect fill(Rect{4, 3, 12, 9}, 247);
    fill.SetPaletteSlot(65);  // not used: the current table is
    for (u8 depth : {u8(8), u8(16)}) {
        SCOPED_TRACE(int(depth));
        Canvas canvas(16, 12, depth);
        const Rect clip{6, 0, 16, 7};
        fill.DrawClipped(canvas.Port(), &clip, false);
        // An 8-bit canvas holds the index itself; a 16-bit one holds the colour that slot 0 gives
        // it, not that of slot 65.
        const u32 colour = depth == 8 ? 247u : Colour(0, 247);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The rectangle (4, 3)-(12, 9) cut by the clip (6, 0)-(16, 7) leaves (6, 3)-(12,
                // 7), with right and bottom edges excluded.
                const bool inside = x >= 6 && x < 12 && y >= 3 && y < 7;
                ASSERT_EQ(canvas.At(x, y), inside ? colour : 0u) << x << "," << y;
            }
        }
    }
}

}  // namespace
