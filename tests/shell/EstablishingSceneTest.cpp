// The hub's establishing scene on the test set, pushed over a plain screen: the pan,
// the cut, Telvo's entrance and line, the pop, and the ways it ends early.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/SystemUtil.h"
#include "engine/display/Display.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/TextBox.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModalPassApp.h"

namespace {

// Stands in for the hub: it owns the scene it pushes and notes what it returns.
class UnderScreen : public Screen {
  public:
    void Enter() override {
        Screen::Enter();
        stage->ResumeUpdates();
    }
    // One entry for each pop: an empty list means the scene is still on, and a second entry would
    // mean it popped twice.
    void ChildReturned(i32 result) override { results.push_back(result); }
    std::vector<i32> results;
    std::unique_ptr<ActivitySelectEstablishingScreen> scene;
};

// Starts the program, puts the plain screen up and makes the scene, but leaves the pushing to the
// test, which can first change options or the fade level. Push is then called once, and the
// scene's timings are measured from there.
class SceneRun {
  public:
    explicit SceneRun(u8 fullIntro, ProgramDriverOptions options = TestSetOptions()) : driver(options) {
        EXPECT_EQ(driver.StartAndSettle(), 0);
        // Screens are made while the program runs.
        under = new UnderScreen;
        under->scene = std::make_unique<ActivitySelectEstablishingScreen>();
        scene = under->scene.get();
        driver.app()->ReplaceScreen(under, 1);
        driver.Step(2);
        // Set before Push, so it is in place when the scene is entered. 1 gives the line ASIntro1,
        // 0 the return line ASRtrn1.
        scene->fullIntro = fullIntro;
    }
    // Pushes the scene; the next pass enters it.
    void Push() {
        driver.app()->PushScreen(scene);
        driver.Step();
    }
    bool Popped() const { return !under->results.empty(); }
    bool OnScene() const { return driver.CurrentScreen() == scene; }
    // Seconds of the program's clock until the condition holds.
    double SecondsUntil(const std::function<bool()>& condition) {
        // Measured from the call, so consecutive calls time consecutive stages and the error of
        // one does not carry into the next. The result is exact to about one pass. If the
        // condition is not met, the failure is reported and the time waited is still returned.
        const double start = GetSeconds();
        EXPECT_TRUE(driver.RunUntil(condition));
        return GetSeconds() - start;
    }

    LookupLog log;
    ProgramDriver driver;
    UnderScreen* under = nullptr;  // the App's
    ActivitySelectEstablishingScreen* scene = nullptr;
};

double FadeLevel() {
    // Starts outside the range of levels used here, so a call that filled in nothing cannot pass
    // for a real level.
    double level = -1.0;
    AppDisplay()->GetFadeLevel(&level);
    return level;
}

// Fine passes, so that timed steps are not rounded up much.
ProgramDriverOptions FinePasses() {
    ProgramDriverOptions options = TestSetOptions();
    // A pan step of 1/24 s is 41.67 ms and can end at 42 ms with passes of 2 ms. Over 64 steps
    // that third of a millisecond comes to about 0.02 s, well inside the pan's tolerance.
    options.stepMs = 2;
    return options;
}

ProgramDriverOptions SlowMachine() {
    ProgramDriverOptions options = FinePasses();
    // With these two rates the scene leaves out the pan; everything else is as in FinePasses, so
    // the timings compare.
    options.renderFrameRate = 10;
    options.blendFrameRate = 5;
    return options;
}

TEST(EstablishingSceneTest, PansCutsToTheCityLetsTelvoSpeakAndPops) {
    SceneRun run(1, FinePasses());
    const double pushed = GetSeconds();
    run.Push();
    ActivitySelectEstablishingScreen& s = *run.scene;
    ASSERT_TRUE(run.OnScene());
    // The single pass in Push contains the whole fade-in, so the scene is at full level when Push
    // returns.
    EXPECT_GE(GetSeconds() - pushed, 0.5);  // the fade-in
    EXPECT_DOUBLE_EQ(FadeLevel(), 1.0);
    // The right edge starts at -512 + 1280 = 768 and the pan ends with it at 640: 128 pixels, or
    // 64 steps of 2. The left edge is then 640 - 1280 = -640.
    const Rect start = *s.planet->GetBounds();
    EXPECT_EQ(start.left, -512);
    EXPECT_EQ(start.right - start.left, 1280);
    const i16 towerStart = s.tower->GetBounds()->left;

    // 64 steps of 2 pixels, 1/24 s apart.
    const double pan = run.SecondsUntil([&] { return s.planet->GetBounds()->right <= 640; });
    // Each step is posted when the last is handled, so the passes' rounding adds up.
    EXPECT_GE(pan, 64.0 / 24.0 - 0.05);
    EXPECT_LT(pan, 64.0 / 24.0 + 0.3);
    EXPECT_EQ(s.planet->GetBounds()->left, -640);
    // The tower moves 4 pixels a step, twice as far as the planet: 256 in all.
    EXPECT_EQ(s.tower->GetBounds()->left, towerStart - 4 * 64);

    // 2.5 s on the last pan picture, then the city at 12 frames a second.
    const double hold = run.SecondsUntil([&] { return s.introCity->IsShown(); });
    EXPECT_NEAR(hold, 2.5, 0.1);
    EXPECT_FALSE(s.planet->IsShown());
    EXPECT_FALSE(s.tower->IsShown());
    EXPECT_FALSE(s.establishingShips->IsShown());
    EXPECT_TRUE(s.introBackground->IsShown());
    EXPECT_TRUE(s.introShips->IsShown());
    EXPECT_TRUE(s.telvoIntro->IsShown());
    u32 first = 0, last = 0, delay = 0;
    i32 mode = 0;
    s.introShips->GetPlay(&first, &last, &delay, &mode);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 98u);
    EXPECT_EQ(mode, 2);

    // Telvo comes in 1.0 s after the cut, with sound 3000.
    const double enters = run.SecondsUntil([&] { return s.telvoIntro->GetPlayingSequence() == 0; });
    EXPECT_NEAR(enters, 1.0, 0.1);
    EXPECT_TRUE(run.log.Asked("#3000"));
    // The talking overlay and the voice are awaited separately, as the overlay may be shown before
    // the sound plays. The gesture's second is timed from the voice.
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.telvoTalking->IsShown(); }));
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.IsVoicePlaying(); }));
    EXPECT_TRUE(run.log.Asked("ASIntro1"));
    EXPECT_FALSE(run.log.Asked("ASRtrn1"));
    EXPECT_TRUE(s.telvoTalking->talking);
    // Gestures from 1.0 s after the line starts.
    const double gesture = run.SecondsUntil([&] { return s.telvoIntro->GetPlayingSequence() == 18; });
    EXPECT_NEAR(gesture, 1.0, 0.15);

    // The pop is timed from the end of the talking, so the length of the recorded line does not
    // matter.
    ASSERT_TRUE(run.driver.RunUntil([&] { return !s.telvoTalking->talking; }));
    const double pop = run.SecondsUntil([&] { return run.Popped(); });
    EXPECT_NEAR(pop, 1.5, 0.1);
    EXPECT_EQ(run.under->results, (std::vector<i32>{0}));
    EXPECT_EQ(run.driver.CurrentScreen(), run.under);
    // No timer of the scene outlives it.
    run.driver.RunFor(3.0);
    EXPECT_EQ(run.under->results.size(), 1u);
}

TEST(EstablishingSceneTest, AGoldenFrameOfTelvoSpeakingInTheCity) {
    for (bool is565 : {true, false}) {
        SCOPED_TRACE(is565);
        SceneRun run(1, TestSetOptions(is565));
        run.Push();
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.scene->IsVoicePlaying(); }));
        // Half a second into the line is before the first gesture, due at 1.0 s, so the picture
        // does not depend on how far a gesture has got.
        run.driver.RunFor(0.5);
        CheckShellGolden(run.driver, "SceneLine", is565);
    }
}

TEST(EstablishingSceneTest, ALaterVisitSaysTheReturnLine) {
    SceneRun run(0);
    run.Push();
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.scene->IsVoicePlaying(); }));
    EXPECT_TRUE(run.log.Asked("ASRtrn1"));
    EXPECT_FALSE(run.log.Asked("ASIntro1"));
}

TEST(EstablishingSceneTest, OnASlowMachineThePlanetStandsForFiveAndAHalfSeconds) {
    SceneRun run(1, SlowMachine());
    run.Push();
    ActivitySelectEstablishingScreen& s = *run.scene;
    // Read straight after the push: the planet already stands where the pan would have ended, with
    // its right edge at 640.
    const Rect at = *s.planet->GetBounds();
    EXPECT_EQ(at.right, 640);
    EXPECT_EQ(at.left, 640 - 1280);
    const double hold = run.SecondsUntil([&] { return s.introCity->IsShown(); });
    EXPECT_NEAR(hold, 5.5, 0.1);
    // The planet is hidden by now, but its bounds still tell that no pan step moved it during the
    // hold.
    EXPECT_EQ(s.planet->GetBounds()->left, at.left);
}

TEST(EstablishingSceneTest, InputPopsTheSceneOrWaitsAsTheScreenBaseDecides) {
    struct Case {
        const char* what;
        bool duringLine;
        std::function<void(ProgramDriver&)> input;
        bool pops;
    };
    // Cases without the line get their input right after the fade-in, while the planet is panning.
    // The help key is the one input here that leaves the scene running.
    const std::vector<Case> cases = {
        {"a click", false, [](ProgramDriver& d) { d.Click(100, 100); }, true},
        {"a letter", false, [](ProgramDriver& d) { d.TypeKey('A'); }, true},
        {"the help key", false, [](ProgramDriver& d) { d.TypeKey(platform::kVkF1); }, false},
        {"Escape during the line", true, [](ProgramDriver& d) { d.TypeKey(platform::kVkEscape); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneRun run(1);
        run.Push();
        if (c.duringLine) {
            ASSERT_TRUE(run.driver.RunUntil([&] { return run.scene->IsVoicePlaying(); }));
        }
        c.input(run.driver);
        run.driver.Step(2);
        EXPECT_EQ(run.Popped(), c.pops);
        // Checked for each case. Where the line had started, it shows that the pop also cut the
        // voice off; in the others, that no line began.
        EXPECT_FALSE(run.driver.app()->soundChannels->IsSoundPlaying(kVoiceSoundId));
    }
}

// Clicks while the scene is being entered, as the lookup of its fade-in palette comes.
class ClickDuringEnter : public LookupLog {
  public:
    explicit ClickDuringEnter(ProgramDriver& driver) : driver_(driver) {}
    void ResourceLookup(u32 type, const char* name, i16 result) override {
        LookupLog::ResourceLookup(type, name, result);
        if (std::string(name) == "AS_Background.act" && !clicked) {
            clicked = true;
            driver_.Click(200, 200);
        }
    }
    bool clicked = false;

  private:
    ProgramDriver& driver_;
};

TEST(EstablishingSceneTest, AClickQueuedBeforeTheSceneIsTakenAfterTheFadeIn) {
    SceneRun run(1);
    // A level other than 1.0 shows that the fade-in returns to the level it found, and that the
    // pop leaves it there.
    AppDisplay()->SetFadeLevel(0.8);
    ClickDuringEnter clicker(run.driver);
    const double pushed = GetSeconds();
    run.Push();
    EXPECT_TRUE(clicker.clicked);
    // The click came during the entering and has merely been queued; it pops the scene in one of
    // the next few passes.
    EXPECT_FALSE(run.Popped());
    EXPECT_DOUBLE_EQ(FadeLevel(), 0.8);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Popped(); }, 5));
    // The whole half second of the fade has passed, so the waiting click did not cut it short.
    EXPECT_GE(GetSeconds() - pushed, 0.5);
    EXPECT_DOUBLE_EQ(FadeLevel(), 0.8);
}

TEST(EstablishingSceneTest, AVoiceEndWithAnotherParamDoesNothing) {
    SceneRun run(1);
    run.Push();
    Event other;
    other.target = run.scene;
    other.type = kScreenVoiceEnded;
    other.param = 5;
    // The event is reported as handled although it has no effect.
    EXPECT_TRUE(run.scene->HandleEvent(&other));
    // A real end of the line pops the scene after 1.5 s, so 2.0 s would show a wrong pop. The
    // scene's own line is still far off, after the pan, the 2.5 s hold and Telvo's entrance.
    run.driver.RunFor(2.0);
    EXPECT_FALSE(run.Popped());
}

TEST(EstablishingSceneTest, TheCityRunsAtTwelveFramesAndItsShipsCueTheirSounds) {
    SceneRun run(1, FinePasses());
    run.Push();
    ActivitySelectEstablishingScreen& s = *run.scene;
    // The stage runs at 24 frames a second for the pan and is slowed to 12 at the cut.
    EXPECT_EQ(s.stage->frameRate, 24);
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.introCity->IsShown(); }));
    EXPECT_EQ(s.stage->frameRate, 12);
    struct Cue {
        u32 frame;
        const char* sound;
        const char* other;
    };
    // In order of frame, since the second wait carries on from where the first one left the
    // animation.
    for (const Cue& cue : {Cue{21, "#3003", "#3002"}, Cue{57, "#3002", "#3003"}}) {
        SCOPED_TRACE(cue.frame);
        // Stopping one frame early lets the new log start just before the cue. At 12 frames a
        // second a frame lasts about 83 ms, so passes of 2 ms cannot step over it.
        ASSERT_TRUE(run.driver.RunUntil([&] { return s.introShips->GetFrame() == cue.frame - 1; }));
        LookupLog cues;
        EXPECT_FALSE(cues.Asked(cue.sound));
        ASSERT_TRUE(run.driver.RunUntil([&] { return s.introShips->GetFrame() == cue.frame; }));
        EXPECT_TRUE(cues.Asked(cue.sound));
        EXPECT_FALSE(cues.Asked(cue.other));
    }
}

TEST(EstablishingSceneTest, WithCaptionsOnTelvosLineIsCaptionedInTheGreenFrameBesideHim) {
    SceneRun run(1);
    u8 on = 1;
    // Stored before the push, so the option already holds when the line starts.
    ASSERT_EQ(run.driver.app()->options->Put(FourCC("SUBT"), &on, 1), 0);
    run.Push();
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.scene->IsVoicePlaying(); }));
    TextBox* caption = run.scene->voiceCaption;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->frameColour, 92u);
    // As the caption is placed from the speaker's bounds, a box built the same way gives the
    // expected place without fixed coordinates.
    TextBox beside(caption->text.CStr(), kVoiceCaptionFont, *run.scene->telvoIntro->GetBounds(), 0);
    EXPECT_EQ(*caption->GetBounds(), *beside.GetBounds());
}

TEST(EstablishingSceneTest, UnderTheQuitDialogTheSceneWaitsAndNoLetsItRunOnToItsPop) {
    ModalPassApp* app = nullptr;
    ProgramDriverOptions options = TestSetOptions();
    // The App is made while SceneRun is constructed, and the lambda hands its pointer out. The
    // variable is declared before the run, so the reference stays good for as long as the driver
    // may use it.
    options.makeApp = [&app] { return app = new ModalPassApp; };
    SceneRun run(1, options);
    run.Push();
    ActivitySelectEstablishingScreen& s = *run.scene;
    // About 12 of the 64 pan steps, so the pan is well under way and far from its end when the
    // dialog opens.
    run.driver.RunFor(0.5);
    const i16 panned = s.planet->GetBounds()->left;
    int passes = 0;
    i16 underTheDialog = 0;
    app->onModalPass = [&] {
        // Each modal pass moves the clock 10 ms, so 300 passes make three seconds, more than the
        // whole pan takes. Were the scene still running, the planet would have moved by then. The
        // equality test types Escape once, even if further passes follow.
        run.driver.system().Advance(10);
        if (++passes == 300) {  // three seconds
            underTheDialog = s.planet->GetBounds()->left;
            run.driver.TypeKey(platform::kVkEscape);
        }
    };
    run.driver.TypeControlKey('Q');
    // This one pass holds the dialog's whole modal loop and returns after Escape has answered it.
    run.driver.Step();
    // The hook refers to locals declared after the run, which are destroyed before it, so it must
    // not stay set.
    app->onModalPass = nullptr;
    EXPECT_GE(passes, 300);
    EXPECT_TRUE(run.driver.Running());
    EXPECT_EQ(underTheDialog, panned);
    EXPECT_FALSE(run.Popped());
    EXPECT_EQ(run.driver.CurrentScreen(), run.scene);
    // The pan goes on, and the scene runs to its pop.
    ASSERT_TRUE(run.driver.RunUntil([&] { return s.planet->GetBounds()->left < panned; }));
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.Popped(); }));
    EXPECT_EQ(run.under->results, (std::vector<i32>{0}));
}

}  // namespace
