// The title asks before the program ends: Ctrl+Q flashes the Quit button and sweeps
// the quit dialog in; Return ends the program, Escape closes the panel again and
// gives the menu back.
#include <gtest/gtest.h>

#include "engine/drawables/AnimSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

TEST(TitleQuitTest, CtrlQSweepsTheDialogInAndReturnEndsTheProgramWhileEscapeStays) {
    struct Case {
        std::uint32_t answer;
        bool ends;
    };
    for (const Case& c : {Case{platform::kVkReturn, true}, Case{platform::kVkEscape, false}}) {
        SCOPED_TRACE(c.answer);
        LookupLog log;
        ProgramDriver driver(TestSetOptions());
        ASSERT_EQ(driver.StartAndSettle(), 0);
        auto* title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
        driver.TypeControlKey('Q');
        driver.Step();
        ASSERT_NE(title->currentDialog, nullptr);
        EXPECT_EQ(title->dialogKind, kQuitDialog);
        EXPECT_EQ(title->inputEnabled, 0);
        // Quit flies in from the left.
        EXPECT_LT(title->currentSweep, 4u);
        ASSERT_TRUE(RunTitleDialog(driver, *title, [&] { driver.TypeKey(c.answer); }));
        EXPECT_EQ(driver.app()->modalDepth, 0);
        EXPECT_EQ(title->currentDialog, nullptr);
        // The answer's button clicked.
        EXPECT_TRUE(driver.app()->soundChannels->IsSoundPlaying(8));
        EXPECT_EQ(driver.Running(), !c.ends);
        if (c.ends) continue;
        // No: the panel shows again and closes, then hides.
        AnimSprite* panel = title->panels[kQuitDialog];
        EXPECT_TRUE(panel->IsShown());
        ASSERT_TRUE(driver.RunUntil([&] { return !panel->IsShown(); }, 200));
        EXPECT_NE(title->inputEnabled, 0);
        EXPECT_TRUE(driver.Running());
        EXPECT_EQ(driver.CurrentScreen(), title);
    }
}

TEST(TitleQuitTest, ACloseRequestDuringASweepDropsTheWaitingDialog) {
    ProgramDriver driver(TestSetOptions());
    ASSERT_EQ(driver.StartAndSettle(), 0);
    auto* title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
    ASSERT_NE(title, nullptr);
    driver.TypeControlKey('N');
    driver.Step(3);
    ASSERT_NE(title->currentDialog, nullptr);
    ASSERT_TRUE(title->sweeps[title->currentSweep]->IsPlaying());
    driver.system().RequestClose(true);
    EXPECT_TRUE(driver.RunUntil([&] { return !driver.Running(); }, 50));
    // Under LeakSanitizer the dialog and its font are gone with the title.
    driver.Shutdown();
}

}  // namespace
