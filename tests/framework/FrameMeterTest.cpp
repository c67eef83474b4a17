// Frame meters over captions in font 23: how much of the text each frame reveals, the
// frame limits, and a sprite typing a caption out and taking meter and caption with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "game/framework/FrameMeter.h"
#include "tests/framework/StageWorld.h"

namespace {

// A caption that counts its deletion.
class CountedCaption : public Caption {
  public:
    CountedCaption(const char* text, Font* font, int* deaths)
        : Caption(text, font, &kPlace, 0, 17, 0), deaths_(deaths) {}
    // The count lives outside the caption, so it can still be read after the caption is gone.
    ~CountedCaption() override { ++*deaths_; }
    static constexpr Rect kPlace{40, 300, 600, 340};

  private:
    int* deaths_;
};

class FrameMeterTest : public ::testing::Test {
  protected:
    // The characters the caption holds after the meter has drawn frame n.
    u32 RevealedAt(FrameMeter& meter, u32 n) {
        meter.SetFrame(n);
        // The caption's text is read only after a draw, since setting the frame alone is not what
        // this helper measures.
        meter.DrawToScreen(false, nullptr, false);
        return meter.GetCaption()->Text().Length();
    }

    StageWorld world;
    Font font{kPageFontNumber, kPageFontFile};
    const std::string text = "Find the red gem behind the door.";
};

TEST_F(FrameMeterTest, EachFrameRevealsItsShareOfTheText) {
    ASSERT_EQ(text.size(), 33u);
    Caption caption(text.c_str(), &font, &CountedCaption::kPlace, 0, 17, 0);
    // The last argument says whether the meter owns the caption. It must be false for a caption on
    // the stack, which the meter may not delete.
    FrameMeter meter(12, &caption, false);
    EXPECT_EQ(*meter.GetBounds(), CountedCaption::kPlace);
    EXPECT_EQ(meter.GetFrameCount(), 12u);
    // Right and bottom are given as a size, not as screen edges: 600 - 40 = 560 and 340 - 300 =
    // 40.
    EXPECT_EQ(meter.GetFirstFrameRight(), 560);
    EXPECT_EQ(meter.GetFirstFrameBottom(), 40);
    std::vector<u32> shown;
    for (u32 f = 0; f < 12; ++f) shown.push_back(RevealedAt(meter, f));
    // Frame 0 shows nothing and the last frame everything, so 33 characters spread over 11 steps,
    // 3 for each.
    EXPECT_EQ(shown, (std::vector<u32>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33}));
    EXPECT_EQ(caption.Text().CStr(), text);
    EXPECT_EQ(RevealedAt(meter, 40), 33u);
    // Frame 40 was asked for, but the meter stops at its last frame, 11.
    EXPECT_EQ(meter.GetFrame(), 11u);
}

TEST_F(FrameMeterTest, NextAndPreviousLeaveTheFrame) {
    Caption caption(text.c_str(), &font, &CountedCaption::kPlace, 0, 17, 0);
    FrameMeter meter(12, &caption, false);
    for (u32 start : {0u, 5u, 11u}) {
        meter.SetFrame(start);
        meter.NextFrame();
        EXPECT_EQ(meter.GetFrame(), start);
        meter.PreviousFrame();
        EXPECT_EQ(meter.GetFrame(), start);
    }
    EXPECT_EQ(*meter.GetFrameRect(7), CountedCaption::kPlace);
    meter.MoveBy(10, 10);
    // Moving the meter leaves the caption where it was.
    EXPECT_EQ(*caption.GetBounds(), CountedCaption::kPlace);
}

TEST_F(FrameMeterTest, FewerThanTwoFramesCountAsTwo) {
    Caption caption(text.c_str(), &font, &CountedCaption::kPlace, 0, 17, 0);
    FrameMeter meter(1, &caption, false);
    EXPECT_EQ(meter.GetFrameCount(), 2u);
    // With two frames there is a single step, from nothing to the whole text.
    EXPECT_EQ(RevealedAt(meter, 1), 33u);
}

TEST_F(FrameMeterTest, ASpriteTypesTheTextOutAndTakesMeterAndCaptionWithIt) {
    int deaths = 0;
    auto* caption = new CountedCaption(text.c_str(), &font, &deaths);
    // Ownership forms a chain here: the sprite owns the meter and the meter owns the caption, so
    // both are made with new.
    auto* sprite = new AnimSprite(new FrameMeter(12, caption, true), true, nullptr, 1001);
    world.stage->AddDrawable(sprite, 1);
    sprite->Play(0, 11, 0, kPlayOnce);
    std::vector<u32> typed;
    for (int i = 0; i < 12; ++i) {
        world.Frame();
        typed.push_back(caption->Text().Length());
    }
    EXPECT_EQ(typed, (std::vector<u32>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33}));
    world.stage->RemoveDrawable(sprite, 1);
    // Removing the sprite has deleted the caption, exactly once. The caption pointer must not be
    // used from here on.
    EXPECT_EQ(deaths, 1);
}

}  // namespace
