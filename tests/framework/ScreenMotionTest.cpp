// What moves the whole screen, over the fixture set: fades in and out through the
// display's level, busy waits that keep the stage drawing, scrolling in steps of at
// most 32 pixels, an establishing scene that any click or key ends, and the standard
// buttons drawn into a screen's own picture.
#include <algorithm>
#include <array>

#include "engine/core/TimerQueue.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/Palette.h"
#include "engine/drawables/DrawableImage.h"
#include "game/framework/SkippableScreen.h"
#include "game/framework/TextBox.h"
#include "tests/framework/ScreenFixtures.h"

namespace {

// A sprite that notes the fade level each time it is drawn, its frames and its moves.
class ProbeSprite : public Sprite {
  public:
    // The 40 by 40 place lies clear of the standard buttons and of the point used for nothing.
    ProbeSprite() : Sprite(100) { bounds = Rect{300, 200, 340, 240}; }
    using Sprite::MoveBy;
    // Paints nothing: it only records the clock and the level in force, so the list holds one
    // entry for each time the stage draws the sprite.
    bool Draw(DrawPort*, const Rect*) override {
        levels.push_back({GetSeconds(), DisplayFadeLevel()});
        return true;
    }
    void Animate(Stage* stage) override {
        ++frames;
        Sprite::Animate(stage);
    }
    // Keeps the horizontal part only, then lets the base move the sprite. A scroll therefore reads
    // as a list of signed steps.
    void MoveBy(i16 dx, i16 dy) override {
        moves.push_back(dx);
        Sprite::MoveBy(dx, dy);
    }
    std::vector<std::pair<double, double>> levels;
    int frames = 0;
    std::vector<i16> moves;
};

// Adds a probe and a wide background to the screen that the base fixture shows. The base SetUp
// must run first, because it creates the screen whose stage receives both. The tests then read a
// fade from the levels the probe noted, a wait from its frames, and a scroll from its moves and
// the background's left edge.
class ScreenMotionTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        probe = new ProbeSprite;
        screen->stage->AddDrawable(probe, 1);
        // A background twice the screen's width to scroll over.
        auto* wide = new OffscreenBitmap(1280, 480, 16, 0);
        wide->Fill16(0x1234);
        screen->stage->SetBackground(new DrawableImage(wide, 1), 1, 1);
    }
    double Level() {
        double level = 0;
        app->display->GetFadeLevel(&level);
        return level;
    }
    i16 BackgroundLeft() { return screen->stage->background->GetBounds()->left; }

    ProbeSprite* probe = nullptr;
};

// A plain ramp in which entry i has i in all three channels, so entry 128 is (128, 128, 128).
std::array<PaletteEntry, 256> Grey() {
    std::array<PaletteEntry, 256> entries;
    for (u32 i = 0; i < 256; ++i) entries[i] = PaletteEntry{u8(i), u8(i), u8(i), 0};
    return entries;
}

TEST_F(ScreenMotionTest, AFadeInOfNoTimeShowsTheColoursAtOnce) {
    const auto grey = Grey();
    // The stage has been drawing since SetUp, so the earlier levels must go before the draws of
    // this fade can be counted.
    probe->levels.clear();
    screen->FadeIn(grey.data(), 0.0);
    EXPECT_EQ(probe->levels.size(), 1u);
    EXPECT_DOUBLE_EQ(Level(), 1.0);
}

TEST_F(ScreenMotionTest, AFadeInRisesLinearlyToNormalThenJumpsToTheBrightness) {
    // 'BRIT' 10.
    app->display->SetFadeLevel(1.5);
    const auto grey = Grey();
    probe->levels.clear();
    const double start = GetSeconds();
    // The level climbs towards 1.5 over half a second, or 3 per second, but is held at 1.0 on the
    // way. At 0.1 seconds it is about 0.3; at 0.4 the line would give 1.2 and 1.0 is drawn. Only
    // the final draw shows 1.5.
    screen->FadeIn(grey.data(), 0.5);
    ASSERT_GE(probe->levels.size(), 10u);
    const auto& last = probe->levels.back();
    EXPECT_DOUBLE_EQ(last.second, 1.5);
    EXPECT_DOUBLE_EQ(Level(), 1.5);
    double previous = 0.0;
    // Stops before the last entry, which is the jump to the brightness and would break both the
    // ceiling of 1.0 and the straight line.
    for (size_t i = 0; i + 1 < probe->levels.size(); ++i) {
        const auto& [when, level] = probe->levels[i];
        EXPECT_LE(level, 1.0);
        EXPECT_GE(level, previous);
        // At 3 per second, 0.05 of level is about 17 milliseconds of leeway between the noted
        // clock and the level drawn.
        EXPECT_NEAR(level, std::min((when - start) * 1.5 / 0.5, 1.0), 0.05);
        previous = level;
    }
}

TEST_F(ScreenMotionTest, AFadeOutEndsBlackWithTheLevelBackAndTheStageHeld) {
    driver.RunFor(0.2);
    screen->FadeOut();
    EXPECT_DOUBLE_EQ(Level(), 1.0);
    // The level is back at 1.0, so the black can't come from it any more. It lasts because the
    // held stage draws nothing over it, which the second look 0.3 seconds later confirms.
    EXPECT_GT(screen->stage->holdCount, 0);
    const std::vector<u16> frame = driver.Frame();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](u16 p) { return p == 0; }));
    // The levels went down to black.
    ASSERT_FALSE(probe->levels.empty());
    // The last draw was at level 0, so the stage did not draw again once the level had been
    // restored.
    EXPECT_NEAR(probe->levels.back().second, 0.0, 1e-9);
    driver.RunFor(0.3);
    const std::vector<u16> later = driver.Frame();
    EXPECT_TRUE(std::all_of(later.begin(), later.end(), [](u16 p) { return p == 0; }));
}

TEST_F(ScreenMotionTest, AWaitRunsStageFramesButNoTimedEvent) {
    const Event timed = MakeEvent(screen, nullptr, 777);
    app->timerQueue->PostEvent(0.1, 1, &timed, screen);
    const int framesBefore = probe->frames;
    // The wait outlasts the event's 0.1 second delay, so the event is long due when it returns. It
    // must still be undelivered then, and arrive on the next ordinary step.
    screen->Wait(0.5);
    EXPECT_GE(probe->frames - framesBefore, 5);
    EXPECT_TRUE(screen->Seen(777).empty());
    driver.Step();
    EXPECT_EQ(screen->Seen(777).size(), 1u);
}

TEST_F(ScreenMotionTest, ScrollingTakesStepsOfAtMost32ThenSaysItIsThere) {
    // The screen is already there, so this makes no move and sends no done event. Code that waits
    // for that event must not rely on it after such a call.
    screen->ScrollTo(0);
    driver.RunFor(0.2);
    EXPECT_TRUE(probe->moves.empty());
    EXPECT_TRUE(screen->Seen(kScreenScrollDone).empty());

    screen->ScrollTo(100);
    ASSERT_TRUE(driver.RunUntil([&] { return !screen->Seen(kScreenScrollDone).empty(); }, 200));
    // 100 is three full steps of 32, making 96, and a remainder of 4. Four moves go with only
    // three step events, because the first move is made without one.
    EXPECT_EQ(probe->moves, (std::vector<i16>{32, 32, 32, 4}));
    EXPECT_EQ(BackgroundLeft(), 100);
    EXPECT_EQ(screen->Seen(kScreenScrollStep).size(), 3u);
    driver.RunFor(0.3);
    EXPECT_EQ(screen->Seen(kScreenScrollDone).size(), 1u);
}

TEST_F(ScreenMotionTest, APausedScreenTriesItsScrollStepAgainHalfASecondLater) {
    screen->Pause(true);
    screen->ScrollTo(-40);
    EXPECT_TRUE(probe->moves.empty());
    // The try failed, but a timer is set, so the scroll is postponed and not lost.
    EXPECT_NE(screen->scrollTimer, 0);
    driver.RunFor(1.2);
    EXPECT_TRUE(probe->moves.empty());
    // Tries come at about 0.5 and 1.0 seconds; the next would be at 1.5, after the 1.2 waited
    // here.
    EXPECT_EQ(screen->Seen(kScreenScrollStep).size(), 2u);
    screen->Pause(false);
    ASSERT_TRUE(driver.RunUntil([&] { return !screen->Seen(kScreenScrollDone).empty(); }, 200));
    EXPECT_EQ(probe->moves, (std::vector<i16>{-32, -8}));
}

TEST_F(ScreenMotionTest, TheStandardButtonsAndTheVoiceBoxAreDrawnIntoAGivenPort) {
    screen->PlayVoice("XXQuiet10", 243, 3, kCaptionAlways);
    ASSERT_NE(screen->voiceCaption, nullptr);
    OffscreenBitmap picture(640, 480, 16, 0);
    // Starts from all zeros, so any other value at a point was drawn by the call under test.
    picture.Fill16(0);
    DrawPort port;
    port.image = &picture;
    // The port needs the pixel address and row length that the lock hands out, and both are used
    // until the unlock at the end.
    ASSERT_TRUE(picture.Lock(&port.pixels, &port.rowBytes));
    screen->DrawStandardButtons(&port);
    // Rows are counted in bytes and columns in 16-bit pixels, so the cast comes between the two:
    // for (41, 25) the pixel starts 25 rows plus 82 bytes in.
    auto at = [&](Point p) { return reinterpret_cast<const u16*>(port.pixels + i64(port.rowBytes) * p.y)[p.x]; };
    const Rect box = *screen->voiceCaption->GetBounds();
    EXPECT_NE(at(kOnBack), 0);
    EXPECT_NE(at(kOnHelp), 0);
    EXPECT_NE(at(Point{i16(box.left + 2), i16(box.top + 2)}), 0);
    EXPECT_EQ(at(kOnNothing), 0);
    picture.Unlock();
}

// An establishing scene over the noting screen.
TEST_F(ScreenMotionTest, AnEstablishingSceneEndsOnAClickOrAKeyTheBaseDoesNotTake) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool ends;
    };
    const Case cases[] = {
        {"a click", [&] { driver.Click(300, 300); }, true},
        {"a letter", [&] { driver.TypeKey('A'); }, true},
        {"the help key, taken by the base", [&] { driver.TypeKey(platform::kVkF1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene lives on this loop's stack, so the program has to be finished with it before
        // the round ends. A scene that doesn't end by itself is popped below for that reason.
        SkippableScreen scene;
        app->PushScreen(&scene);
        driver.Step(2);
        ASSERT_EQ(driver.CurrentScreen(), &scene);
        screen->childResults.clear();
        c.act();
        driver.Step(3);
        EXPECT_EQ(driver.CurrentScreen() == screen, c.ends);
        if (!c.ends) {
            app->PopScreen(1);
            driver.Step(2);
        }
        // Tells who ended the scene: 0 is the result when it ends itself, 1 is what the test
        // passes to PopScreen. Either way the screen below hears exactly once.
        EXPECT_EQ(screen->childResults, (std::vector<i32>{c.ends ? 0 : 1}));
    }
}

}  // namespace
