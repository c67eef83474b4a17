// Leaving the title for the hub: the ship flies out in three sequences, the menu hides
// and the logo dissolves, faster for a known player than for a new one, then the hub
// comes in from the title.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

TEST(TitleExitTest, TheShipFliesOutTheMenuHidesAndTheLogoDissolvesByThePlayersKind) {
    struct Case {
        u8 newPlayer;
        i32 step;
    };
    // How long each dissolve lasted, in passes of 10 ms.
    std::vector<int> lasted;
    for (const Case& c : {Case{1, 1}, Case{0, 2}}) {
        SCOPED_TRACE(int(c.newPlayer));
        LookupLog log;
        ProgramDriver driver(TestSetOptions());
        ASSERT_EQ(driver.StartAndSettle(), 0);
        auto* title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
        title->FinishNewPlayer("Ana");
        title->StartPlay(c.newPlayer);
        EXPECT_TRUE(log.Asked("#3014"));
        EXPECT_TRUE(title->exitAnimation->IsShown());
        EXPECT_EQ(title->inputEnabled, 0);
        // Past the main picture, the ship flies behind it.
        ASSERT_TRUE(driver.RunUntil([&] { return title->exitAnimation->GetLayer() == 49; }, 1000));
        EXPECT_TRUE(title->mainPicture->IsShown());
        ASSERT_TRUE(driver.RunUntil([&] { return !title->mainPicture->IsShown(); }, 1000));
        for (DrawableSprite* part : title->buttonSprites) EXPECT_FALSE(part->IsShown());
        for (DrawableSprite* part :
             {title->playerListSprite, title->listHeader, title->leftCornerCaption, title->rightCornerCaption})
            EXPECT_FALSE(part->IsShown());
        EXPECT_TRUE(title->logo->IsShown());
        ASSERT_TRUE(driver.RunUntil([&] { return !title->exitAnimation->IsShown(); }, 1000));
        EXPECT_EQ(title->logo->glow.step, c.step);
        EXPECT_EQ(title->logo->glow.falling, 1);
        int passes = 0;
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                ++passes;
                return !title->logo->IsShown();
            },
            1000));
        lasted.push_back(passes);
        ASSERT_TRUE(driver.RunUntil([&] { return driver.ScreenId() == kScreenHub; }, 1000));
        auto* hub = dynamic_cast<ActivitySelectScreen*>(driver.CurrentScreen());
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->fromScreenId, kScreenTitle);
        EXPECT_EQ(hub->skipIntro, 0);
    }
    // A new player's logo dissolves at half speed: twice as long, within a frame or two.
    ASSERT_EQ(lasted.size(), 2u);
    EXPECT_NEAR(lasted[0], 2 * lasted[1], 2 * 100 / 12);
}

}  // namespace
