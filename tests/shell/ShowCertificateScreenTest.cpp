// How an activity hands over to the certificate screen: one request is taken, the
// activity fades out and is replaced by the certificate for its own id.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SkippableScreen.h"
#include "game/shell/CertificateScreen.h"
#include "game/shell/ShowCertificateScreen.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Starts the program with a current player for each test, and reaches activities and their
// certificate through the app's ordinary screen changes.
class CertificateEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        driver.MakePlayerCurrent("Ana");
        // The cave opens on its entrance, not on its scene.
        driver.app()->playerFile->Put(FourCC("CVBT"), nullptr, 0);
    }
    // The returned screen is the one current after the passes; it must not be used once the
    // certificate has replaced it.
    Screen* EnterActivity(u16 id) {
        driver.ReplaceScreenWith(id);
        driver.Step(2);
        // A first visit's establishing scene ends at a click.
        if (dynamic_cast<SkippableScreen*>(driver.CurrentScreen())) {
            driver.Click(320, 240);
            driver.Step(2);
        }
        return driver.CurrentScreen();
    }
    // Goes straight to the screen's handler without waiting for a pass, and returns whether the
    // event was taken.
    static bool Send(Screen* screen, u32 type) {
        Event event;
        event.target = screen;
        event.type = type;
        return screen->HandleEvent(&event);
    }
    CertificateScreen* Certificate() const { return dynamic_cast<CertificateScreen*>(driver.CurrentScreen()); }

    ProgramDriver driver{TestSetOptions()};
};

TEST_F(CertificateEntry, EachStandInAnswersItsCommandWithItsOwnCertificate) {
    // One program serves all six ids, so each activity after the first is entered from the
    // previous one's certificate.
    for (u16 id : {kScreenSentence, kScreenCave, kScreenMusic, kScreenRace, kScreenPuzzle, kScreenRhythm}) {
        SCOPED_TRACE(id);
        Screen* activity = EnterActivity(id);
        ASSERT_NE(activity, nullptr);
        ASSERT_EQ(activity->GetScreenId(), id);
        EXPECT_TRUE(Send(activity, kScreenCertificatePressed));
        // Input is off as soon as the request is taken, before the screen changes.
        EXPECT_EQ(activity->inputEnabled, 0);
        driver.Step(2);
        ASSERT_NE(Certificate(), nullptr);
        EXPECT_EQ(Certificate()->activityId, id);
        // The certificate reports the hub's screen id, so the activity it belongs to can only be
        // told from activityId.
        EXPECT_EQ(Certificate()->GetScreenId(), kScreenHub);
    }
}

TEST_F(CertificateEntry, ASecondRequestBeforeTheChangeBuildsNoSecondScreen) {
    Screen* activity = EnterActivity(kScreenPuzzle);
    EXPECT_TRUE(ShowCertificateScreen(*activity));
    Screen* pending = driver.app()->nextScreen;
    ASSERT_NE(pending, nullptr);
    // The repeated request still counts as handled, but the screen already waiting stays the same
    // object.
    EXPECT_TRUE(Send(activity, kScreenCertificatePressed));
    EXPECT_EQ(driver.app()->nextScreen, pending);
    driver.Step(2);
    EXPECT_EQ(driver.CurrentScreen(), pending);
}

TEST_F(CertificateEntry, TheHookEndsAnimationsAndCheckInputFalseTakesADisabledActivity) {
    Screen* activity = EnterActivity(kScreenCave);
    activity->DisableInput();
    int ended = 0;
    // With the default check, a disabled activity answers true yet does nothing: the hook is not
    // run and no screen is waiting.
    EXPECT_TRUE(ShowCertificateScreen(*activity, [&] { ++ended; }));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(driver.app()->nextScreen, nullptr);
    // Passing false skips that check, so the same disabled activity now runs the hook once and
    // gets its certificate.
    EXPECT_TRUE(ShowCertificateScreen(
        *activity, [&] { ++ended; }, false));
    EXPECT_EQ(ended, 1);
    driver.Step(2);
    ASSERT_NE(Certificate(), nullptr);
    EXPECT_EQ(Certificate()->activityId, kScreenCave);
}

}  // namespace
