// The title's introduction on the first entry of a run: the stars alone with input
// off, the ship and the flair bringing the menu, then the spoken prompts; a later
// entry shows the menu at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/Screen.h"
#include "game/framework/TextBox.h"
#include "game/shell/TitleScreen.h"
#include "platform/PathMap.h"
#include "tests/shell/ShellTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program through a ProgramDriver up to the first title screen, then checks the
// introduction from three sides: which drawables are shown, which names the LookupLog has seen
// asked for, and the screen's own fields such as promptStep. SetUp types Space to leave the logo
// and stops while the introduction is still running with input off. From there a test moves time
// on with RunFor or RunUntilInputOn, and Escape steps through the prompts. The log is declared
// before the driver, so it is there before the program starts and outlives it. Two tests stand
// outside the fixture because they need a different start.
class TitleIntroTest : public ::testing::Test {
  protected:
    // Past the logo, but not past the title's introduction.
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use title
        // without checking it for null.
        ASSERT_EQ(driver.Start(), 0);
        driver.Step();
        driver.TypeKey(platform::kVkSpace);
        driver.Step(2);
        title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
    }

    // Not the opposite of MenuHidden: a menu that is partly up fails both checks, so a test states
    // which of the two full states it expects.
    bool MenuShown() const {
        for (DrawableSprite* sprite : title->buttonSprites) {
            if (!sprite->IsShown()) return false;
        }
        return title->logo->IsShown() && title->mainPicture->IsShown() && title->playerListSprite->IsShown();
    }

    bool MenuHidden() const {
        for (DrawableSprite* sprite : title->buttonSprites) {
            if (sprite->IsShown()) return false;
        }
        return !title->logo->IsShown() && !title->mainPicture->IsShown() && !title->playerListSprite->IsShown();
    }

    // Input coming on marks the end of the introduction, and the prompts' ten seconds are measured
    // from here. A failed ASSERT in this helper leaves the helper, not the test that called it.
    void RunUntilInputOn() {
        ASSERT_TRUE(driver.RunUntil([this] { return title->inputEnabled != 0; }, 1000));
    }

    LookupLog log;
    ProgramDriver driver{TestSetOptions()};
    TitleScreen* title = nullptr;
};

TEST_F(TitleIntroTest, TheStarsComeFirstThenTheShipAndTheFlairBringTheMenu) {
    EXPECT_EQ(title->inputEnabled, 0);
    EXPECT_TRUE(MenuHidden());
    // The flag is static, so it outlives this screen: the 0 found once input is on is what a later
    // TitleScreen in the same run starts from.
    EXPECT_EQ(TitleScreen::firstEntry, 1);
    driver.RunFor(0.5);
    EXPECT_FALSE(log.Asked("#3013"));
    EXPECT_FALSE(title->introAnimation->IsShown());
    // The two runs add up to 1.1 seconds, so the ship's animation and #3013 must come after 0.5
    // and by 1.1 seconds, with the menu still hidden.
    driver.RunFor(0.6);
    EXPECT_TRUE(log.Asked("#3013"));
    EXPECT_TRUE(title->introAnimation->IsShown());
    EXPECT_TRUE(MenuHidden());
    RunUntilInputOn();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(title->introAnimation->IsShown());
    EXPECT_FALSE(title->flairAnimation->IsShown());
    EXPECT_EQ(TitleScreen::firstEntry, 0);
    EXPECT_FALSE(title->removePlayerButton->IsEnabled());
}

TEST_F(TitleIntroTest, TenSecondsLaterThePromptsPointAtTheMenuAndEscapeSkipsEach) {
    RunUntilInputOn();
    driver.RunFor(9.5);
    EXPECT_FALSE(log.Asked("TSIntro1"));
    // 9.5 seconds without a prompt and then 1.0 more put the first prompt between 9.5 and 10.5
    // seconds after input came on.
    driver.RunFor(1.0);
    EXPECT_TRUE(log.Asked("TSIntro1"));
    EXPECT_EQ(title->promptStep, 1u);
    driver.TypeKey(platform::kVkEscape);
    // A few steps let the key be taken and the next prompt begin. promptStep holds the number of
    // the prompt now playing, so it goes from 1 to 2.
    driver.Step(3);
    EXPECT_TRUE(log.Asked("TSIntro2"));
    EXPECT_EQ(title->promptStep, 2u);
    EXPECT_TRUE(title->promptGlow->IsShown());
    // Frame 0 goes with the second prompt; the third one, about the list, uses frame 1 of the same
    // glow.
    EXPECT_EQ(title->promptGlow->GetFrame(), 0u);
    // Nobody on disk: nothing to point at in the list, so the last prompt follows.
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    EXPECT_FALSE(log.Asked("TSIntro3"));
    EXPECT_TRUE(log.Asked("TSIntro4"));
    EXPECT_EQ(title->promptStep, 4u);
    EXPECT_FALSE(title->promptGlow->IsShown());
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    // Zero means that no prompt is playing; Escape on the fourth finds nothing to follow it.
    EXPECT_EQ(title->promptStep, 0u);
}

// Uses its own driver instead of the fixture, because the player's file and the subtitle setting
// must be in place before the title is entered.
TEST(TitleIntroPlayersTest, WithAPlayerOnDiskTheThirdPromptPointsAtTheList) {
    LookupLog log;
    ProgramDriver driver(TestSetOptions());
    ASSERT_EQ(driver.Start(), 0);
    const fs::path bob = platform::MapPath(driver.PlayerFilePath("Bob").c_str());
    fs::create_directories(bob.parent_path());
    // Writing an empty string still creates the file, and the temporary stream closes it at the
    // end of the statement. An empty file is enough to count as a player.
    std::ofstream(bob, std::ios::binary) << "";
    u8 captionsOn = 1;
    // Subtitles are turned on so that the prompt has a caption whose place can be checked below.
    ASSERT_EQ(driver.app()->options->Put(FourCC("SUBT"), &captionsOn, 1), 0);
    driver.Step();
    driver.TypeKey(platform::kVkSpace);
    driver.Step(2);
    auto* title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(driver.RunUntil([&] { return title->inputEnabled != 0; }, 1000));
    EXPECT_TRUE(title->removePlayerButton->IsEnabled());
    driver.RunFor(10.5);
    ASSERT_EQ(title->promptStep, 1u);
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    ASSERT_EQ(title->promptStep, 2u);
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    EXPECT_TRUE(log.Asked("TSIntro3"));
    EXPECT_EQ(title->promptStep, 3u);
    EXPECT_TRUE(title->promptGlow->IsShown());
    EXPECT_EQ(title->promptGlow->GetFrame(), 1u);
    // The caption lies beside what shows of the glow around the list.
    ASSERT_NE(title->voiceCaption, nullptr);
    // The expected place comes from a second TextBox built with the same text and font beside the
    // glow's visible bounds, so the check needs no fixed coordinates and follows changes in the
    // text or the picture.
    TextBox beside(title->voiceCaption->text.CStr(), kVoiceCaptionFont, *title->promptGlow->GetVisibleBounds(), 0);
    EXPECT_EQ(*title->voiceCaption->GetBounds(), *beside.GetBounds());
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    EXPECT_TRUE(log.Asked("TSIntro4"));
    EXPECT_FALSE(title->promptGlow->IsShown());
}

TEST_F(TitleIntroTest, OpeningADialogDuringAPromptEndsThePromptsAndTheGlow) {
    RunUntilInputOn();
    driver.RunFor(10.5);
    // Moves on to the second prompt, where the glow is up; otherwise its being hidden after the
    // dialog opens would prove nothing.
    driver.TypeKey(platform::kVkEscape);
    driver.Step(3);
    ASSERT_EQ(title->promptStep, 2u);
    title->OpenNewPlayerDialog();
    EXPECT_EQ(title->promptStep, 0u);
    EXPECT_FALSE(title->promptGlow->IsShown());
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] { driver.TypeKey(platform::kVkEscape); }));
    // With the dialog gone, another second shows that the prompts do not pick up again where they
    // were cut off.
    driver.RunFor(1.0);
    EXPECT_FALSE(log.Asked("TSIntro4"));
}

TEST_F(TitleIntroTest, ALaterEntryShowsTheMenuAtOnceAndPlaysNoIntroduction) {
    RunUntilInputOn();
    driver.app()->ReplaceScreen(new TitleScreen, 1);
    driver.Step(2);
    auto* again = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, title);
    // MenuShown reads the fixture's pointer, so it has to be moved to the new screen before the
    // checks.
    title = again;
    EXPECT_EQ(title->introAnimation, nullptr);
    EXPECT_NE(title->inputEnabled, 0);
    EXPECT_TRUE(MenuShown());
    // The first entry has already asked for #3013, so the old names must go before their absence
    // can say anything about this entry.
    log.names.clear();
    // Longer than the ten seconds after which a first entry would play its first prompt.
    driver.RunFor(12.0);
    EXPECT_FALSE(log.Asked("#3013"));
    EXPECT_FALSE(log.Asked("TSIntro1"));
}

TEST(TitleIntroStarsTest, TheLogoHandsOverToTheStarsAloneWithoutABlackout) {
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565);
        ProgramDriver driver(TestSetOptions(is565));
        ASSERT_EQ(driver.Start(), 0);
        // Fixes which logo variant is played, so that the picture compared below can be repeated.
        // The seed is set after Start and before the first step.
        gRandomSeed = SeedForLogoVariant(2);
        // No key is typed here: the logo runs to its own end, unlike in the fixture, where Space
        // cuts it short.
        ASSERT_TRUE(driver.RunUntil([&] { return dynamic_cast<TitleScreen*>(driver.CurrentScreen()) != nullptr; }));
        driver.Step(2);
        CheckShellGolden(driver, "TitleStars", is565);
    }
}

}  // namespace
