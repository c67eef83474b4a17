// The title's menu: the logo, the main picture, the list and its six buttons shown on
// entry; the right-hand sweeps mirrored from the left ones; the menu's commands.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModalPassApp.h"
#include "tests/support/RunningDialog.h"

namespace {

// Checks the settled title menu with nobody on disk: what is shown, where the sweep frames lie,
// and how commands sent straight to the screen are answered. Deliver hands an event to HandleEvent
// and passes its result back, so a test can tell what a command did from whether it was reported
// as handled. The app is a ModalPassApp, whose onModalPass callback runs while a modal dialog
// holds the program; that is how a test reads and answers a message in the middle of the call that
// opened it.
class TitleMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
    }

    bool Deliver(u32 type) {
        Event event = MakeEvent(title, nullptr, type);
        return title->HandleEvent(&event);
    }

    // Making the app a ModalPassApp here is what allows the static_cast of driver.app() in the
    // tests.
    static ProgramDriverOptions Options() {
        ProgramDriverOptions options = TestSetOptions();
        options.makeApp = [] { return new ModalPassApp; };
        return options;
    }

    ProgramDriver driver{Options()};
    TitleScreen* title = nullptr;
};

TEST_F(TitleMenuTest, EntryShowsTheLogoAndTheWholeMenuWithRemovePlayerOffWhileNobodyIsOnDisk) {
    ASSERT_NE(title->logo, nullptr);
    EXPECT_TRUE(title->logo->IsShown());
    // Centred across the screen.
    const Rect logo = *title->logo->GetBounds();
    // A logo 400 wide must start at (640 - 400) / 2 = 120. The division drops the remainder, so
    // one 401 wide starts at 119.
    EXPECT_EQ(logo.left, (640 - (logo.right - logo.left)) / 2);
    for (DrawableSprite* part : {title->mainPicture, title->playerListSprite, title->listHeader,
                                 title->leftCornerCaption, title->rightCornerCaption}) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->IsShown());
    }
    for (DrawableSprite* button : title->buttonSprites) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsShown());
    }
    ASSERT_NE(title->removePlayerButton, nullptr);
    // Remove Player has nobody to act on, but Play stays enabled.
    EXPECT_FALSE(title->removePlayerButton->IsEnabled());
    EXPECT_TRUE(title->playButton->IsEnabled());
    // Everything that later steps show waits hidden.
    EXPECT_FALSE(title->exitAnimation->IsShown());
    for (AnimSprite* sprite : title->panels) EXPECT_FALSE(sprite->IsShown());
    for (AnimSprite* sprite : title->sweeps) EXPECT_FALSE(sprite->IsShown());
}

TEST_F(TitleMenuTest, EachRightSweepFrameLiesMirroredAcrossTheScreen) {
    // Sweeps 0 to 3 come from the left and 4 to 7 from the right; sweep i is paired with i + 4.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* left = dynamic_cast<AnimatedImage*>(title->sweeps[i]->image);
        auto* right = dynamic_cast<AnimatedImage*>(title->sweeps[i + 4]->image);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Without at least one frame the loop below would check nothing and still pass.
        ASSERT_GT(left->GetFrameCount(), 0u);
        ASSERT_EQ(left->GetFrameCount(), right->GetFrameCount());
        for (u32 f = 0; f < left->GetFrameCount(); ++f) {
            Point from{0, 0}, to{0, 0};
            left->GetFrameOffset(&from, i32(f));
            right->GetFrameOffset(&to, i32(f));
            const Image* frame = right->animation->GetImage(i32(f));
            ASSERT_NE(frame, nullptr);
            // The right edge of the left frame becomes the distance from the screen's right side:
            // a frame at x 20 and 100 wide is mirrored to 640 - (20 + 100) = 520. The height on
            // the screen stays the same.
            EXPECT_EQ(to.x, 640 - (from.x + frame->width));
            EXPECT_EQ(to.y, from.y);
            // Compared as a whole, so a further flag on the frame fails as well as a missing one.
            EXPECT_EQ(frame->flags, kImageTransparent | kImageMirrored);
        }
    }
}

TEST_F(TitleMenuTest, TheCrButtonShowsItsMessageEvenWhileInputIsOff) {
    // Turned off first, to show that this command gets through where Play and Enter are held back.
    title->DisableInput();
    auto* app = static_cast<ModalPassApp*>(driver.app());
    std::string heading, text;
    app->onModalPass = [&] {
        // The callback can run on several passes. Once the heading has been read the message has
        // its answer, and a second Return must not be typed.
        if (!heading.empty()) return;
        Dialog* message = RunningDialog(title->stage, app->dispatcher);
        heading = DialogItemText(message, 3);
        text = DialogItemText(message, 4);
        driver.TypeKey(platform::kVkReturn);
    };
    // Does not come back until the callback's Return has closed the message, so heading and text
    // are filled by the next line.
    EXPECT_TRUE(Deliver(kTitleCrItem));
    // The callback refers to locals of this test, while the app lives on in the fixture, so it
    // must be taken off before they go.
    app->onModalPass = nullptr;
    EXPECT_EQ(heading, AppString(123).CStr());
    EXPECT_EQ(text, AppString(176).CStr());
    // Two empty strings would also compare equal above; this rules that out.
    EXPECT_NE(text, "");
    EXPECT_EQ(driver.app()->modalDepth, 0);
    EXPECT_TRUE(driver.app()->soundChannels->IsSoundPlaying(8));
}

TEST_F(TitleMenuTest, TheEnterCommandActsButReportsItselfUnhandled) {
    // With nobody on disk it asks for a new player, swept in from the left; Escape
    // cancels the dialog.
    EXPECT_FALSE(Deliver(kTitleEnterCommand));
    // The dialog is open although the command returned false, so the result says nothing about
    // whether it acted.
    ASSERT_NE(title->currentDialog, nullptr);
    EXPECT_EQ(title->dialogKind, kNewPlayerDialog);
    // Indexes below 4 are the sweeps from the left.
    EXPECT_LT(title->currentSweep, 4u);
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] { driver.TypeKey(platform::kVkEscape); }));
    // 41 is the result of a cancelled dialog; an accepted one leaves 40.
    EXPECT_EQ(title->dialogResult, 41u);
    EXPECT_EQ(driver.app()->modalDepth, 0);
    // Input comes back some time after the dialog has ended, so the test waits for it before
    // turning it off itself.
    ASSERT_TRUE(driver.RunUntil([&] { return title->inputEnabled != 0; }, 200));
    EXPECT_EQ(driver.CurrentScreen(), title);
    // While input is off neither opens anything: a dialog would wait here for keys
    // that never come.
    title->DisableInput();
    EXPECT_FALSE(Deliver(kTitleEnterCommand));
    // Play reports itself handled even while it does nothing, whereas Enter returns false in both
    // states.
    EXPECT_TRUE(Deliver(kTitlePlayItem));
    EXPECT_EQ(driver.CurrentScreen(), title);
}

}  // namespace
