// The start-up logo on the test set: each variant's course, and the ways a key, a
// click or a close request end it early.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/TextBox.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Brings the program up on a chosen logo variant. The log is declared before the driver, so it
// also holds the names looked up during start-up.
class LogoRun {
  public:
    explicit LogoRun(i32 variant, ProgramDriverOptions options = TestSetOptions()) : driver(options) {
        EXPECT_EQ(driver.Start(), 0);
        // Set after Start and before the first pass, so that draws made while starting cannot use
        // up the seed.
        gRandomSeed = SeedForLogoVariant(variant);
        driver.Step();
    }

    // Null once another screen is current. A test that keeps the returned pointer must stop
    // reading through it when the title takes over.
    LogoScreen* Logo() { return dynamic_cast<LogoScreen*>(driver.CurrentScreen()); }
    bool OnTitle() { return dynamic_cast<TitleScreen*>(driver.CurrentScreen()) != nullptr; }
    bool LogoSoundPlaying() { return driver.app()->soundChannels->IsSoundPlaying(kLogoSoundId); }
    bool VoicePlaying() { return driver.app()->soundChannels->IsSoundPlaying(kVoiceSoundId); }
    // Waits for the close-up's line to be heard.
    bool RunIntoTheLine() {
        // Logo() is asked anew on each pass, so the condition simply stays false if the title
        // arrives first.
        return driver.RunUntil([&] { return Logo() && Logo()->IsVoicePlaying(); });
    }

    LookupLog log;
    ProgramDriver driver;
};

TEST(LogoScreenTest, EachVariantPlaysItsAnimationAndSoundsAndEndsOnTheTitle) {
    struct Case {
        i32 variant;
        const char* animation;
        const char* sound;
        const char* after;  // what the variant adds
    };
    // Variants 1 and 2 share their animation and sound, so only the third name and the sprites
    // checked below tell them apart.
    for (const Case& c : {Case{0, "TS_Logo_3D.amc", "TS_LogoShip.afc", nullptr},
                          Case{1, "TS_Logo_3D_2.amc", "TS_ORVLogo.afc", "TR_ServokPopup.afc"},
                          Case{2, "TS_Logo_3D_2.amc", "TS_ORVLogo.afc", "TSPretty"}}) {
        SCOPED_TRACE(c.variant);
        LogoRun run(c.variant);
        ASSERT_NE(run.Logo(), nullptr);
        EXPECT_EQ(run.Logo()->variant, c.variant);
        EXPECT_TRUE(run.log.Asked(c.animation));
        EXPECT_TRUE(run.log.Asked(c.sound));
        EXPECT_TRUE(run.LogoSoundPlaying());
        EXPECT_EQ(run.Logo()->battleSprite != nullptr, c.variant == 1);
        EXPECT_EQ(run.Logo()->closeUpBody != nullptr, c.variant == 2);
        ASSERT_TRUE(run.driver.RunUntil([&] { return run.OnTitle(); }));
        // Checked only after the title is reached, because the added sound or line comes later
        // than the first pass. Variant 0 adds nothing and has null here.
        if (c.after) {
            EXPECT_TRUE(run.log.Asked(c.after));
        }
        // Whatever was playing must have stopped by the time the title is current.
        EXPECT_FALSE(run.LogoSoundPlaying());
        EXPECT_FALSE(run.VoicePlaying());
    }
}

TEST(LogoScreenTest, TheCloseUpEntersAfterTheLogoThenSaysItsLineAndTheLogoFadesOut) {
    LogoRun run(2);
    LogoScreen* logo = run.Logo();
    ASSERT_NE(logo, nullptr);
    // The end of the logo's animation is the zero point for the times below.
    ASSERT_TRUE(run.driver.RunUntil([&] { return !logo->logoSprite->IsPlaying(); }));
    EXPECT_FALSE(logo->closeUpBody->IsShown());
    // 0.5 s after the logo has played.
    run.driver.RunFor(0.4);
    EXPECT_FALSE(logo->closeUpBody->IsShown());
    // The two runs bracket the half second: still hidden at 0.4 s, shown at 0.6 s.
    run.driver.RunFor(0.2);
    EXPECT_TRUE(logo->closeUpBody->IsShown());
    EXPECT_EQ(logo->closeUpBody->GetWantedSequence(), 1);
    ASSERT_TRUE(run.RunIntoTheLine());
    EXPECT_EQ(logo->closeUpBody->GetPlayingSequence(), 2);  // frame 12 held
    EXPECT_EQ(logo->closeUpBody->GetFrame(), 12u);
    EXPECT_TRUE(logo->closeUpHead->IsShown());
    EXPECT_TRUE(logo->closeUpMouth->IsShown());
    EXPECT_TRUE(logo->closeUpMouth->talking);
    EXPECT_TRUE(logo->closeUpExtra->IsShown());
    EXPECT_EQ(logo->closeUpExtra->GetFrame(), 13u);
    // The mouth shows frames of its talk table only.
    for (int i = 0; i < 20; ++i) {
        // Samples every fifth pass, at most 20 times, and stops when the talking ends, since the
        // range 27 to 35 is only required while the mouth talks.
        run.driver.Step(5);
        if (!logo->closeUpMouth->talking) break;
        const u32 frame = logo->closeUpMouth->GetFrame();
        EXPECT_TRUE(frame >= 27 && frame <= 35) << frame;
    }
    ASSERT_TRUE(run.driver.RunUntil([&] { return !logo->closeUpMouth->talking; }));
    // The end of the line is not yet the end of the screen: the logo is still current and its
    // fade-out has not been made.
    EXPECT_TRUE(run.Logo() != nullptr);
    EXPECT_EQ(logo->fadeBlitter, nullptr);
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.OnTitle(); }));
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    // Keyed by path with the bytes as value, so comparing two maps shows a file that was added,
    // removed or changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

TEST(LogoScreenTest, WithCaptionsOnTheLineIsCaptionedInTheOrangeFrameBesideTheCloseUp) {
    LogoRun run(2);
    u8 on = 1;
    // The option goes in when the logo is already up but its line has not begun, so it has to take
    // effect when the line starts.
    ASSERT_EQ(run.driver.app()->options->Put(FourCC("SUBT"), &on, 1), 0);
    LogoScreen* logo = run.Logo();
    ASSERT_TRUE(run.RunIntoTheLine());
    TextBox* caption = logo->voiceCaption;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->frameColour, 90u);
    // A box laid out beside the body's visible bounds lands where the caption is.
    TextBox beside(caption->text.CStr(), kVoiceCaptionFont, *logo->closeUpBody->GetVisibleBounds(), 0);
    EXPECT_EQ(*caption->GetBounds(), *beside.GetBounds());
    EXPECT_STRNE(caption->text.CStr(), "");
}

TEST(LogoScreenTest, TheFadeOutTakesHalfASecondAndItsLastPassDrawsNothing) {
    LogoRun run(2);
    LogoScreen* logo = run.Logo();
    ASSERT_TRUE(run.RunIntoTheLine());
    ASSERT_TRUE(run.driver.RunUntil([&] { return !logo->closeUpMouth->talking; }));
    // The fade-out is one busy pass; the stage's refreshes show its levels.
    const double before = GetSeconds();
    // The title also ends the wait, so a fade-out that was missed is reported by the next check
    // and not by a timeout.
    ASSERT_TRUE(run.driver.RunUntil([&] { return logo->fadeBlitter != nullptr || run.OnTitle(); }));
    ASSERT_FALSE(run.OnTitle());
    // The whole fade runs inside one pass, so when the blitter can first be seen here its level is
    // already down to 0.
    EXPECT_EQ(logo->fadeBlitter->level, 0);
    // 1.0 s after the line's end, then 0.5 s of fading.
    EXPECT_NEAR(GetSeconds() - before, 1.5, 0.1);
    run.driver.Step(2);
    EXPECT_TRUE(run.OnTitle());
}

TEST(LogoScreenTest, NothingIsWrittenWhileTheLogoRuns) {
    LogoRun run(2);
    // Taken once the logo is up, so files written during start-up are part of the baseline and do
    // not count as changes.
    const auto atStart = FolderContents(run.driver.UserFolder());
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.OnTitle(); }));
    EXPECT_EQ(FolderContents(run.driver.UserFolder()), atStart);
}

TEST(LogoScreenTest, AGoldenFrameOfTheCloseUpsLine) {
    // Each pixel layout has a golden picture of its own, so the program is started afresh for
    // both.
    for (bool is565 : {true, false}) {
        SCOPED_TRACE(is565);
        LogoRun run(2, TestSetOptions(is565));
        ASSERT_TRUE(run.RunIntoTheLine());
        run.driver.RunFor(0.3);
        CheckShellGolden(run.driver, "LogoLine", is565);
    }
}

TEST(LogoScreenTest, AnyKeyOrClickEndsTheLogoAtOnceWithoutTheFadeOut) {
    // duringLine chooses when the input arrives: on the logo's first pass, or once the close-up is
    // speaking.
    struct Case {
        const char* name;
        bool duringLine;
        std::function<void(ProgramDriver&)> input;
    };
    const std::vector<Case> cases = {
        {"key before the logo has played", false, [](ProgramDriver& d) { d.TypeKey(platform::kVkSpace); }},
        {"click before the logo has played", false, [](ProgramDriver& d) { d.Click(320, 240); }},
        {"Escape", false, [](ProgramDriver& d) { d.TypeKey(platform::kVkEscape); }},
        {"Ctrl+Q", false, [](ProgramDriver& d) { d.TypeControlKey('Q'); }},
        {"help key", false, [](ProgramDriver& d) { d.TypeKey(platform::kVkF1); }},
        {"two keys", false,
         [](ProgramDriver& d) {
             // Both keys are typed before the next pass, so the second is already waiting when the
             // first ends the logo.
             d.TypeKey(platform::kVkSpace);
             d.TypeKey(platform::kVkReturn);
         }},
        {"key during the line", true, [](ProgramDriver& d) { d.TypeKey(platform::kVkSpace); }},
        {"click during the line", true, [](ProgramDriver& d) { d.Click(10, 10); }},
        {"Escape during the line", true, [](ProgramDriver& d) { d.TypeKey(platform::kVkEscape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogoRun run(2);
        ASSERT_NE(run.Logo(), nullptr);
        if (c.duringLine) {
            ASSERT_TRUE(run.RunIntoTheLine());
        }
        c.input(run.driver);
        // The key's pass asks for the title, the next enters it.
        run.driver.Step(2);
        // The key ended the logo before any fade-out was made.
        EXPECT_TRUE(run.OnTitle());
        EXPECT_FALSE(run.LogoSoundPlaying());
        EXPECT_FALSE(run.VoicePlaying());
        // No dialog may be left open, which matters for the help key and Ctrl+Q.
        EXPECT_EQ(run.driver.app()->modalDepth, 0);
        // Further passes show that the input does not carry over to the title: Escape or Ctrl+Q
        // must not leave it or stop the program.
        run.driver.Step(3);
        EXPECT_TRUE(run.OnTitle());
        EXPECT_TRUE(run.driver.Running());
    }
}

TEST(LogoScreenTest, ACloseRequestDuringTheLogoShutsDownCleanly) {
    for (bool duringLine : {false, true}) {
        SCOPED_TRACE(duringLine);
        LogoRun run(2);
        if (duringLine) {
            ASSERT_TRUE(run.RunIntoTheLine());
        }
        run.driver.system().RequestClose(true);
        // The limit makes a logo that ignores the request fail here and not run on to the title.
        EXPECT_TRUE(run.driver.RunUntil([&] { return !run.driver.Running(); }, 50));
        run.driver.Shutdown();
    }
}

TEST(LogoScreenTest, EachVariantComesUpAboutOneTimeInThree) {
    // The small fixture set: the logo has no art there, so it waits for its key.
    ProgramDriverOptions options;
    options.autoAdvanceMs = 100;  // short fade-ins
    ProgramDriver driver(options);
    ASSERT_EQ(driver.Start(), 0);
    driver.Step();
    // Indexed by the variant, which must therefore lie in 0 to 2.
    int counts[3] = {0, 0, 0};
    for (u32 seed = 1; seed <= 3000; ++seed) {
        // A new log for each seed, so the names asked for belong to this logo alone.
        LookupLog log;
        gRandomSeed = seed;
        driver.app()->ReplaceScreen(new LogoScreen(new Screen), 1);
        driver.Step();
        auto* logo = dynamic_cast<LogoScreen*>(driver.CurrentScreen());
        ASSERT_NE(logo, nullptr);
        // Asked compares whole names, so the second animation's name does not count as the first.
        const bool first = log.Asked("TS_Logo_3D.amc") && !log.Asked("TS_Logo_3D_2.amc");
        EXPECT_EQ(first, logo->variant == 0);
        EXPECT_EQ(log.Asked("TR_Battle_Est.act"), logo->variant == 1);
        EXPECT_EQ(log.Asked("TR_Bolbo.act"), logo->variant == 2);
        ++counts[logo->variant];
        // The key ends this logo and the check below confirms it has gone, so the next seed's logo
        // cannot be mistaken for this one.
        driver.TypeKey(platform::kVkSpace);
        driver.Step(2);
        ASSERT_EQ(dynamic_cast<LogoScreen*>(driver.CurrentScreen()), nullptr);
    }
    for (int count : counts) {
        // 3000 seeds over three variants give 1000 each on average; the bounds allow 10 percent
        // either way.
        EXPECT_GE(count, 900);
        EXPECT_LE(count, 1100);
    }
}

}  // namespace
