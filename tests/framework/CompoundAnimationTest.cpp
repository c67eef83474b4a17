// Compound animations over the 5-, 3- and 4-frame fixture animations: frame numbers
// across the parts, wrapping, bounds that hold the origin, frame rectangles, palette
// slots, hit tests of the part shown, ownership, and a sequence sprite playing across
// two parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/CompoundAnimation.h"
#include "tests/framework/StageWorld.h"

namespace {

// A fixture animation that counts its deletion.
class CountedAnimation : public AnimatedImage {
  public:
    // The counter belongs to the test and is written from the destructor, so it must outlive the
    // animation.
    CountedAnimation(const char* name, int* deaths) : AnimatedImage(FourCC("ANMC"), name), deaths_(deaths) {}
    ~CountedAnimation() override { ++*deaths_; }

  private:
    int* deaths_;
};

class CompoundTest : public ::testing::Test {
  protected:
    std::unique_ptr<CompoundAnimation> ThreeParts() {
        // The null in the fourth place adds no part. The three parts hold frames 0 to 4, 5 to 7
        // and 8 to 11.
        return std::make_unique<CompoundAnimation>(FourCC("ANMC"), kFiveFrames, kThreeFrames, kFourFrames, nullptr);
    }

    StageWorld world;
};

TEST_F(CompoundTest, FramesAreNumberedAcrossThePartsAndPastTheEndIsFrameZero) {
    auto c = ThreeParts();
    ASSERT_EQ(c->GetPartCount(), 3u);
    EXPECT_EQ(c->GetFrameCount(), 12u);
    struct Case {
        u32 frame, shown, part, partFrame;
    };
    // Frame 7 is past the five frames of part 0, so it is frame 2 of part 1. Past the end there is
    // no wrapping: 400 gives 0, where a remainder by 12 would give 4.
    for (const Case& k : {Case{0, 0, 0, 0}, Case{4, 4, 0, 4}, Case{5, 5, 1, 0}, Case{7, 7, 1, 2}, Case{8, 8, 2, 0},
                          Case{11, 11, 2, 3}, Case{12, 0, 0, 0}, Case{400, 0, 0, 0}}) {
        SCOPED_TRACE(k.frame);
        c->SetFrame(k.frame);
        EXPECT_EQ(c->GetFrame(), k.shown);
        EXPECT_EQ(c->GetCurrentPart(), k.part);
        EXPECT_EQ(c->GetPartFrame(), k.partFrame);
    }
}

TEST_F(CompoundTest, NextAndPreviousWrapAroundTheWholeCompound) {
    auto c = ThreeParts();
    c->SetFrame(11);
    // Stepping does wrap, unlike SetFrame: from 11 to 0 and back to 11. From 4 it crosses into the
    // second part.
    c->NextFrame();
    EXPECT_EQ(c->GetFrame(), 0u);
    c->PreviousFrame();
    EXPECT_EQ(c->GetFrame(), 11u);
    EXPECT_EQ(c->GetCurrentPart(), 2u);
    c->SetFrame(4);
    c->NextFrame();
    EXPECT_EQ(c->GetCurrentPart(), 1u);
}

TEST_F(CompoundTest, TheBoundsHoldTheOriginAndMovingMovesEveryPart) {
    CompoundAnimation c;
    c.AddNamedPart(FourCC("ANMC"), kFiveFrames);
    c.AddNamedPart(FourCC("ANMC"), kThreeFrames);
    // The parts cover (100, 50, 180, 120) and (110, 60, 200, 130). Their union would begin at
    // (100, 50); the origin draws it out to (0, 0).
    EXPECT_EQ(*c.GetBounds(), (Rect{0, 0, 200, 130}));
    c.MoveTo(10, 20);
    // MoveTo places the origin, not the first visible pixel, so every part shifts by (10, 20).
    EXPECT_EQ(*c.GetBounds(), (Rect{10, 20, 210, 150}));
    EXPECT_EQ(*c.Part(0)->GetBounds(), (Rect{110, 70, 190, 140}));
    EXPECT_EQ(*c.Part(1)->GetBounds(), (Rect{120, 80, 210, 150}));
    // The bounds follow from the parts, so setting a rectangle changes nothing.
    c.SetBounds(Rect{0, 0, 5, 5});
    EXPECT_EQ(*c.GetBounds(), (Rect{10, 20, 210, 150}));
}

TEST_F(CompoundTest, FrameRectanglesComeFromThePartHoldingTheFrame) {
    auto c = ThreeParts();
    EXPECT_EQ(*c->GetFrameRect(7), kThreeFramesRect);
    EXPECT_EQ(*c->GetFrameRect(9), kFourFramesRect);
    // Frame 12 is past the end and so counts as frame 0, which lies in the first part.
    EXPECT_EQ(*c->GetFrameRect(12), kFiveFramesRect);
    c->SetFrame(10);
    // Here -1 asks for the current frame; 10 lies in the third part. An empty compound answers
    // with an empty rectangle.
    EXPECT_EQ(*c->GetFrameRect(-1), kFourFramesRect);
    CompoundAnimation empty;
    EXPECT_EQ(*empty.GetFrameRect(-1), (Rect{0, 0, 0, 0}));
}

TEST_F(CompoundTest, ThePaletteSlotReachesEveryPart) {
    auto c = ThreeParts();
    c->SetPaletteSlot(kWorldSlot);
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(c->Part(i)->paletteSlot, kWorldSlot);
    c->SetFrame(9);
    EXPECT_EQ(c->GetPalette(), kWorldSlot);
    CompoundAnimation empty;
    EXPECT_EQ(empty.GetPalette(), 0u);
}

TEST_F(CompoundTest, OnlyThePartShowingTheFrameIsHit) {
    auto c = ThreeParts();
    // The first part starts at (100, 50) and the second at (110, 60), so (105, 55) lies in the
    // first alone, while (150, 100) lies in both.
    const Point onlyFirst{105, 55};
    const Point both{150, 100};
    EXPECT_TRUE(c->HitTest(&onlyFirst));
    c->SetFrame(7);
    EXPECT_FALSE(c->HitTest(&onlyFirst));
    EXPECT_TRUE(c->HitTest(&both));
    CompoundAnimation empty;
    EXPECT_FALSE(empty.HitTest(&both));
}

TEST_F(CompoundTest, DeletingTheCompoundDeletesOnlyThePartsItOwns) {
    int deaths = 0;
    auto* kept = new CountedAnimation(kThreeFrames, &deaths);
    {
        CompoundAnimation c;
        c.AddPart(new CountedAnimation(kFiveFrames, &deaths), true);
        // The flag says whether the compound takes ownership. This part is added without it, so it
        // survives the scope and the test deletes it itself.
        c.AddPart(kept, false);
        c.AddPart(new CountedAnimation(kFourFrames, &deaths), true);
        EXPECT_EQ(c.GetFrameCount(), 12u);
    }
    EXPECT_EQ(deaths, 2);
    delete kept;
}

TEST_F(CompoundTest, AnEleventhPartIsRefused) {
    int deaths = 0;
    CompoundAnimation c;
    for (int i = 0; i < 11; ++i) c.AddPart(new CountedAnimation(kThreeFrames, &deaths), true);
    EXPECT_EQ(c.GetPartCount(), 10u);
    EXPECT_EQ(c.GetFrameCount(), 30u);
    // The refused part was handed over for good, so it is deleted on the spot; the ten accepted
    // ones are still alive here.
    EXPECT_EQ(deaths, 1);
}

TEST_F(CompoundTest, ASequenceSpritePlaysASequenceAcrossTwoParts) {
    // Sequence 1: frames 3 to 6 once, then nothing.
    static const u16 table[] = {1, 3, 6, 0, 1, kNoSequence, 0, kNoSequence, kNoSequence};
    auto* c = new CompoundAnimation(FourCC("ANMC"), kFiveFrames, kThreeFrames, nullptr, nullptr);
    // The sprite owns the compound. The test goes on using s and c after the sprite is on the
    // stage, so both must stay there until the last check.
    auto* s = new SequenceSprite(table, c, true, nullptr, 10);
    s->SetPaletteSlot(kWorldSlot);
    world.stage->AddDrawable(s, 1);
    s->PlaySequence(1);
    std::string shown;
    for (int i = 0; i < 4; ++i) {
        world.Frame();
        shown += std::to_string(c->GetCurrentPart()) + ":" + std::to_string(c->GetPartFrame()) + " ";
    }
    // Compound frames 3 and 4 are the last two of the first part; 5 and 6 are frames 0 and 1 of
    // the second.
    EXPECT_EQ(shown, "0:3 0:4 1:0 1:1 ");
    world.Frame();
    EXPECT_FALSE(s->IsPlaying());
    // The end of the sequence leaves its last frame standing.
    EXPECT_EQ(s->GetFrame(), 6u);
    // The second part's frame 1 is on the screen, where only it lies.
    const PaletteEntry e = DrawablePalette()[21];
    // The first part ends at (180, 120), so (190, 125) belongs to the second alone. The colour is
    // packed into 16 bits as 5 red, 6 green and 5 blue: a red of 255 becomes 31 in the top five.
    EXPECT_EQ(world.Pixel(190, 125), u16((e.red >> 3) << 11 | (e.green >> 2) << 5 | e.blue >> 3));
}

TEST_F(CompoundTest, MirroringASpriteOverACompoundLeavesItAsItIs) {
    // Release hands the compound to the sprite, which is told to own it.
    AnimSprite s(ThreeParts().release(), true, nullptr, 10);
    const Rect before = *s.GetBounds();
    s.Mirror();
    EXPECT_EQ(*s.GetBounds(), before);
    EXPECT_EQ(*static_cast<CompoundAnimation*>(s.GetImage())->Part(0)->GetBounds(), kFiveFramesRect);
}

}  // namespace
