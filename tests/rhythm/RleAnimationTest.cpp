/*
 * Takes packed resources through the game's own loading. An animation built by PackAnimation is
 * drawn and hit-tested through RleAnimation, and a line of level text is read into a LevelTable.
 * Each test registers its resource first, then loads it and compares pixels or fields with what
 * went in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display/ImageSet.h"
#include "engine/display/PaletteManager.h"
#include "game/rhythm/model/RhythmLevels.h"
#include "game/rhythm/model/RleAnimation.h"
#include "game/rhythm/model/RleFrameImage.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/AnimationPacker.h"

namespace {

class RleAnimationTest : public DrawablesTest {};

TEST_F(RleAnimationTest, FramesOfTheResourceAreFourBitFrames) {
    std::vector<PaletteEntry> colours(256);
    for (u32 i = 0; i < 256; ++i) colours[i] = PaletteEntry{u8(i * 16), u8(i * 8), u8(i * 4), 0};
    PaletteManager* palettes = display->GetPaletteManager();
    palettes->SetPalette(7, 0, 256, colours.data());
    AnimationSpec spec;
    for (u8 v : {3, 12}) {
        AnimationFrameSpec f;
        f.image = IndexImage(5, 3, v);
        // A hole at the frame's left edge. With the frame placed at x 2 it falls on canvas pixel
        // (2, 1), which must stay undrawn and fail the hit test.
        f.image.At(0, 1) = 0;
        f.image.At(4, 2) = 1;
        f.format = kBitmapRunLength4BitPooled;
        f.x = 2;
        spec.frames.push_back(f);
    }
    const PackedAnimation packed = PackAnimation(spec);
    ASSERT_TRUE(packed.error.empty()) << packed.error;
    AddResource(packed.type, "TR_Robot.amc", packed.bytes);

    RleAnimation animation(FourCC("ANMC"), "TR_Robot.amc");
    ASSERT_EQ(animation.GetFrameCount(), 2u);
    EXPECT_EQ(animation.bounds, (Rect{0, 0, 7, 3})) << "the frames at x 2, and (0, 0)";
    EXPECT_NE(dynamic_cast<RleFrameImage*>(animation.animation->GetImage(1)), nullptr);
    animation.SetPaletteSlot(7);
    // Frame 0 is filled with 3 and frame 1 with 12, so finding table[12] below proves that the
    // frame changed.
    animation.SetFrame(1);
    Canvas canvas(10, 4, 16);
    animation.Draw(canvas.Port(), nullptr);
    const u16* table = palettes->GetPalette(7)->table16;
    EXPECT_EQ(canvas.At(2, 0), table[12]);
    EXPECT_EQ(canvas.At(2, 1), 0u);
    EXPECT_EQ(canvas.At(6, 1), table[12]);
    const Point clear{2, 1}, solid{3, 1};
    EXPECT_FALSE(animation.HitTest(&clear));
    EXPECT_TRUE(animation.HitTest(&solid));
}

TEST_F(RleAnimationTest, LevelsComeFromTheirTextResource) {
    const std::string text = "// level 1, round 1\n2, 3, 1, 1, 2, 1, 1, 0, 2, 1, 1, 1, 1, 1, 1,\n";
    AddResource(kLevelsFileType, kLevelsFileName, std::vector<u8>(text.begin(), text.end()));
    LevelTable levels;
    LoadLevels(levels);
    EXPECT_EQ(levels[0][0].robotCount, 3u);
    EXPECT_EQ(levels[0][0].robotKind, kDestroyer);
    EXPECT_EQ(levels[0][0].patterns[1].beatKinds[0], kHalfBeat);
    // The text has a line for one round only; this round has none and still reads one robot.
    EXPECT_EQ(levels[3][4].robotCount, 1u);
}

}  // namespace
