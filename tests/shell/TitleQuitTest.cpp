// The title asks before the program ends: Ctrl+Q shows the quit dialog, Return ends
// the program, Escape goes back to the title.
#include <gtest/gtest.h>

#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/shell/TitleScreen.h"
#include "tests/support/ProgramDriver.h"

namespace {

TEST(TitleQuitTest, CtrlQAsksAndReturnEndsTheProgramWhileEscapeStays) {
    struct Case {
        std::uint32_t answer;
        bool ends;
    };
    for (const Case& c : {Case{platform::kVkReturn, true}, Case{platform::kVkEscape, false}}) {
        SCOPED_TRACE(c.answer);
        ProgramDriver driver;
        ASSERT_EQ(driver.StartAndSettle(), 0);
        ASSERT_NE(dynamic_cast<TitleScreen*>(driver.CurrentScreen()), nullptr);
        // The answer waits in the queue for the dialog's first pass.
        driver.TypeControlKey('Q');
        driver.TypeKey(c.answer);
        driver.Step();
        EXPECT_EQ(driver.app()->modalDepth, 0);
        // The answer's button clicked.
        EXPECT_TRUE(driver.app()->soundChannels->IsSoundPlaying(8));
        EXPECT_EQ(driver.Running(), !c.ends);
        if (!c.ends) {
            driver.Step(3);
            EXPECT_TRUE(driver.Running());
            EXPECT_NE(dynamic_cast<TitleScreen*>(driver.CurrentScreen()), nullptr);
        }
    }
}

}  // namespace
