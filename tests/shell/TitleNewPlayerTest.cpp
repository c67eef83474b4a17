// The title's New Player dialog refuses a name that starts with a space or that a
// player already has: the message shows over the dialog, which stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TimerQueue.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/shell/TitleScreen.h"
#include "platform/PathMap.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModalPassApp.h"
#include "tests/support/RunningDialog.h"

namespace fs = std::filesystem;

namespace {

// Runs the program afresh for each refused name, types the name into the New Player dialog and
// checks the message that appears over it. Control passes through onModalPass, which tells by
// modalDepth where the program is: 1 in the dialog, 2 in the message above it. The callback
// answers the message with Return, and cancels the dialog once the depth is back at 1, which also
// proves that the refusal left it open.
TEST(TitleNewPlayerTest, ARefusedNameShowsItsMessageOverTheDialogWhichStaysOpen) {
    struct Case {
        const char* name;
        u32 message;
    };
    // A leading space brings message 4 and a taken name message 3. The file is Ana.dat, so \"ana\"
    // shows that a difference in case does not make a name free.
    for (const Case& c : {Case{" Bo", 4}, Case{"Ana", 3}, Case{"ana", 3}}) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        ProgramDriverOptions options = TestSetOptions();
        options.makeApp = [] { return new ModalPassApp; };
        ProgramDriver driver(options);
        ASSERT_EQ(driver.StartAndSettle(), 0);
        auto* title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
        const fs::path ana = platform::MapPath(driver.PlayerFilePath("Ana").c_str());
        fs::create_directories(ana.parent_path());
        std::ofstream(ana, std::ios::binary) << "";
        auto* app = static_cast<ModalPassApp*>(driver.app());
        // The message is answered while it shows; back in the dialog, Escape cancels.
        int deepest = 0;
        bool cancelled = false;
        std::string heading, text;
        bool paused = false;
        app->onModalPass = [&] {
            // deepest is still below 2 on the first pass inside the message and is raised just
            // after, so the message is read and answered once.
            if (app->modalDepth == 2 && deepest < 2) {
                Dialog* message = RunningDialog(title->stage, app->dispatcher);
                heading = DialogItemText(message, 3);
                text = DialogItemText(message, 4);
                paused = app->timerQueue->IsPaused();
                driver.TypeKey(platform::kVkReturn);
            }
            deepest = std::max(deepest, int(app->modalDepth));
            // Depth 1 after a depth of 2 means the message has closed and the dialog is still
            // running. The flag keeps Escape from being typed again on later passes.
            if (app->modalDepth == 1 && deepest == 2 && !cancelled) {
                cancelled = true;
                driver.TypeKey(platform::kVkEscape);
            }
        };
        Event press = MakeEvent(title, nullptr, kTitleNewPlayerItem);
        EXPECT_TRUE(title->HandleEvent(&press));
        ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
            driver.system().TypeText(name);
            driver.TypeKey(platform::kVkReturn);
        }));
        app->onModalPass = nullptr;
        EXPECT_EQ(deepest, 2);
        EXPECT_EQ(heading, AppString(120).CStr());
        std::string expected = AppString(c.message).CStr();
        // The message may hold ^0 where the name goes; it is filled with the name as typed, so the
        // third case expects \"ana\" and not \"Ana\".
        if (size_t at = expected.find("^0"); at != std::string::npos) expected.replace(at, 2, name);
        EXPECT_EQ(text, expected);
        EXPECT_NE(text, "");
        EXPECT_TRUE(paused);
        EXPECT_EQ(title->dialogResult, 41u);
        EXPECT_EQ(driver.app()->playerFile, nullptr);
        // Neither the name as typed nor the name without its space may have made a file.
        EXPECT_FALSE(fs::exists(ana.parent_path() / "Bo.dat"));
        EXPECT_FALSE(fs::exists(ana.parent_path() / " Bo.dat"));
    }
}

}  // namespace
