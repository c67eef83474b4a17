// Leaving the race screen: back to the hub, the certificate, and what Leave gives back,
// also when the scene is still held.
#include <gtest/gtest.h>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/race/RAEstablishScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "tests/race/RaceScreenRun.h"

namespace {

// The screen's palette slots (whether each holds a palette) and fonts.
struct Held {
    bool slots[18] = {};
    Font* fonts[2] = {};
    bool operator==(const Held&) const = default;
};

Held WhatIsHeld(App* app) {
    Held held;
    for (u32 slot = 1; slot <= 17; ++slot) held.slots[slot] = DisplayPaletteManager()->GetPalette(slot) != nullptr;
    held.fonts[0] = app->GetFont(26);
    held.fonts[1] = app->GetFont(27);
    return held;
}

TEST(RaceExitTest, BackFadesAndOpensTheHubForTheRace) {
    RaceRun run;
    run.Enter();
    const Rect back = *run.Race()->backButton->GetBounds();
    run.driver.Click((back.left + back.right) / 2, (back.top + back.bottom) / 2);
    ASSERT_TRUE(run.RunUntil([&] { return run.driver.ScreenId() == kScreenHub; }));
    auto* hub = dynamic_cast<ActivitySelectScreen*>(run.driver.CurrentScreen());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->fromScreenId, kScreenRace);
    EXPECT_EQ(hub->skipIntro, 0);
}

TEST(RaceExitTest, TheCertificateCommandStopsTheGlowsAndOpensTheCertificate) {
    RacePlayer player;
    player.beenHere = false;
    player.progress = ProgressBytes({0, 0, 0, 0}, 8);
    RaceRun run(player);
    run.Enter();
    RAScreen* r = run.Race();
    ASSERT_TRUE(r->introGlows->IsShown()) << "the introduction points at the track";
    Event certificate = MakeEvent(r, nullptr, kScreenCertificatePressed);
    EXPECT_TRUE(r->HandleEvent(&certificate));
    EXPECT_FALSE(r->inputEnabled);
    EXPECT_FALSE(r->introGlows->IsShown());
    EXPECT_FALSE(r->levelGlow->IsShown());
    run.driver.Step();
    auto* shown = dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->activityId, kScreenRace);
}

TEST(RaceExitTest, LeaveGivesBackTheSlotsAndFonts) {
    RaceRun run;
    // Measured over a screen that holds nothing of its own.
    run.driver.ReplaceScreenWith(kScreenMusic);
    const Held before = WhatIsHeld(run.driver.app());
    run.Enter();
    const Held during = WhatIsHeld(run.driver.app());
    for (u32 slot = 1; slot <= 17; ++slot) EXPECT_TRUE(during.slots[slot]) << "slot " << slot;
    EXPECT_NE(during.fonts[0], nullptr);
    EXPECT_NE(during.fonts[1], nullptr);
    run.driver.ReplaceScreenWith(kScreenMusic);
    const Held after = WhatIsHeld(run.driver.app());
    for (u32 slot = 1; slot <= 17; ++slot) EXPECT_EQ(after.slots[slot], before.slots[slot]) << "slot " << slot;
    EXPECT_EQ(after.fonts[0], before.fonts[0]);
    EXPECT_EQ(after.fonts[1], before.fonts[1]);
}

// A race screen that goes while its scene is pushed deletes the scene and nothing of
// its own, which it never loaded: by a replace, and by the program's end.
TEST(RaceExitTest, LeavingWhileTheSceneIsHeldDeletesOnlyTheScene) {
    for (const bool replace : {true, false}) {
        RacePlayer player;
        player.beenHere = false;
        RaceRun run(player);
        run.driver.ReplaceScreenWith(kScreenMusic);
        const Held before = WhatIsHeld(run.driver.app());
        run.driver.ReplaceScreenWith(kScreenRace);
        run.driver.Step();
        ASSERT_NE(dynamic_cast<RAEstablishScreen*>(run.driver.CurrentScreen()), nullptr) << "the scene is on top";
        if (replace) {
            run.driver.ReplaceScreenWith(kScreenMusic);
            EXPECT_EQ(run.driver.ScreenId(), kScreenMusic);
            EXPECT_TRUE(WhatIsHeld(run.driver.app()) == before);
        } else {
            run.driver.Shutdown();
            EXPECT_FALSE(run.driver.Running());
        }
    }
}

}  // namespace
