// The solved view: the picture at its place, the two texts typed out in turn.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/AppStrings.h"
#include "game/framework/WrapText.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// A text without the mark comes back whole, since find then gives npos and substr takes
// everything. "abc|def" gives "abc".
std::string Before(const std::string& text, char mark) { return text.substr(0, text.find(mark)); }

TEST(PuzzleSolvedView, ThePictureStandsAtTheCentrePlusItsOffsetAndTheTextsTypeOutInTurn) {
    for (bool is565 : {true, false}) {
        PuzzleSetup setup;
        setup.is565 = is565;
        setup.fastBlending = false;
        setup.solved = {6};
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        run.Command(kTNFirstThumbnail + 6);
        ASSERT_EQ(screen->view, kTNSolvedView);
        const double shown = GetSeconds();

        const Rect picture = *screen->solvedPicture->GetBounds();
        const Point offset = screen->offsets[6];
        // Halving the sum of two whole coordinates can lose half a pixel, hence the tolerance of
        // 1.
        EXPECT_NEAR((picture.left + picture.right) / 2, 320 + offset.x, 1);
        EXPECT_NEAR((picture.top + picture.bottom) / 2, 240 + offset.y, 1);
        EXPECT_EQ(screen->solvedPicture->layer, 870);

        // Only the part before the first "|" shows.
        const std::string left = AppString(12 + 2 * 6).CStr();
        // Each puzzle has two strings in a row, starting at 12: puzzle 6 has 24 for the left text
        // and 25 for the right.
        const std::string right = AppString(13 + 2 * 6).CStr();
        // Makes sure there is something to cut off, or the comparison below would prove nothing
        // for the right text.
        ASSERT_NE(right.find('|'), std::string::npos);
        EXPECT_EQ(screen->leftText->Text().CStr(), Before(left, '|'));
        EXPECT_EQ(screen->rightText->Text().CStr(), Before(right, '|'));

        EXPECT_TRUE(screen->leftReveal->IsPlaying());
        EXPECT_FALSE(screen->rightReveal->IsPlaying());
        EXPECT_EQ(screen->leftReveal->GetImage()->GetFrameCount(), 12u);
        run.driver.RunUntil([&] { return screen->rightReveal->IsPlaying(); });
        // Twelve frames at twelve a second take one second. The right text starts only when the
        // left is done, so both end after 24 frames, or two seconds, with a little more tolerance
        // for the second wait.
        EXPECT_NEAR(GetSeconds() - shown, 12.0 / 12, 0.15);
        // Frames count from 0, so 11 is the last of the twelve and the text stays fully shown.
        EXPECT_EQ(screen->leftReveal->GetFrame(), 11u);
        run.driver.RunUntil([&] { return !screen->rightReveal->IsPlaying(); });
        EXPECT_NEAR(GetSeconds() - shown, 24.0 / 12, 0.25);
        EXPECT_EQ(screen->rightReveal->GetFrame(), 11u);
        run.CheckGolden("solved");
    }
}

TEST(PuzzleSolvedView, ASecondVisitReplacesThePictureAndTheReveals) {
    PuzzleSetup setup;
    setup.fastBlending = false;
    setup.solved = {5, 6};
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    // Goes back while the left text is still typing, so the reveal has to be stopped as well as
    // hidden. Without a dissolve the view changes inside the command and can be checked at once.
    run.Command(kTNIndex);
    EXPECT_FALSE(screen->solvedPicture->IsShown());
    EXPECT_FALSE(screen->leftReveal->IsShown());
    EXPECT_FALSE(screen->leftReveal->IsPlaying());
    run.Command(kTNFirstThumbnail + 6);
    EXPECT_TRUE(screen->solvedPicture->IsShown());
    EXPECT_EQ(screen->leftText->Text().CStr(), Before(AppString(12 + 2 * 6).CStr(), '|'));
    EXPECT_TRUE(screen->leftReveal->IsPlaying());
}

}  // namespace
