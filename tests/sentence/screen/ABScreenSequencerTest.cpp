// The voice sequencer: the introduction chains with their glow, Esc skipping a line,
// the reminder on first visits, the idle remark in the puzzle view and the chooser's
// two lines.
#include <gtest/gtest.h>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/model/ShapeSentence.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

// A voice line as it was asked for, with the state of the glow and the clock at that moment.
struct HeardLine {
    std::string key;
    i32 glowFrame;  // -1: the glow is hidden
    double at;      // the program's clock when it was asked for
};

// The time is left out, so the expected lines can put 0 there; tests that care about timing
// compare it themselves with a tolerance.
bool operator==(const HeardLine& a, const HeardLine& b) { return a.key == b.key && a.glowFrame == b.glowFrame; }
// GoogleTest finds this by argument type and uses it in failure messages: line ABIntro3 with glow
// frame 0 prints as "ABIntro3@0".
void PrintTo(const HeardLine& l, std::ostream* out) { *out << l.key << "@" << l.glowFrame; }

// Runs until a voice line with the prefix is asked for, and notes the glow then.
HeardLine NextLine(SentenceRun& run, const std::string& prefix, int maxPasses = 20000) {
    // Only lines asked for after this point count. Calls made back to back miss nothing, since no
    // pass runs between them, but a line asked for before the call is not found.
    const size_t mark = run.Mark();
    std::string key;
    // The result is not checked here. If the passes run out first, the key stays empty and the
    // caller's comparison with an expected line fails.
    run.driver.RunUntil(
        [&] {
            for (const std::string& k : run.AskedSince(mark))
                if (k.rfind(prefix, 0) == 0) return key = k, true;
            return false;
        },
        maxPasses);
    // Read straight after the pass that asked for the line, so the frame belongs to this line and
    // not to a later one.
    GlowAnimSprite* glow = run.Screen()->glow;
    return HeardLine{key, glow->IsShown() ? i32(glow->GetFrame()) : -1, GetSeconds()};
}

// Takes whichever introduction lines come next, not particular ones, so a line that is missing,
// extra or out of order shows up as a difference in the list.
std::vector<HeardLine> IntroLines(SentenceRun& run, size_t count) {
    std::vector<HeardLine> heard;
    for (size_t i = 0; i < count; ++i) heard.push_back(NextLine(run, "ABIntro"));
    return heard;
}

bool Has(SentenceRun& run, u32 flag) { return run.driver.app()->playerFile->Has(flag); }

struct ChainCase {
    // Also becomes the end of the test's name, where GoogleTest allows only letters, digits and
    // underscores and needs each one to be unique.
    const char* name;
    PlayerRecords records;
    std::vector<HeardLine> lines;
};

// Without this GoogleTest would print the case as raw bytes.
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class ABScreenEntryChain : public ::testing::TestWithParam<ChainCase> {};

// Each case collects as many lines as it expects, then lets the screen settle before looking at
// the flags: ABFT must be gone, ABBT present and the glow hidden.
TEST_P(ABScreenEntryChain, TheLinesComeInOrderWithTheGlowAndThenTheFlagsAreWritten) {
    const ChainCase& c = GetParam();
    SentenceRun run;
    run.Open(c.records, false);
    const std::vector<HeardLine> heard = IntroLines(run, c.lines.size());
    EXPECT_EQ(heard, c.lines);
    run.Settle();
    EXPECT_EQ(run.Screen()->glow->IsShown(), false);
    EXPECT_FALSE(Has(run, FourCC("ABFT")));
    EXPECT_TRUE(Has(run, FourCC("ABBT")));
}

// The more the player's records hold, the shorter the chain: five lines for a new player, three
// once the scene has been visited, and only ABIntro6 with five stories done.
INSTANTIATE_TEST_SUITE_P(
    Records, ABScreenEntryChain,
    ::testing::Values(
        ChainCase{
            "NewPlayer",
            PlayerRecords(),
            {{"ABIntro2", -1, 0}, {"ABIntro3", 0, 0}, {"ABIntro4", 0, 0}, {"ABIntro5", 0, 0}, {"ABIntro6", -1, 0}}},
        ChainCase{"SceneAgain",
                  PlayerRecords().BeenHere(true),
                  {{"ABIntro2", -1, 0}, {"ABIntro3", 0, 0}, {"ABIntro6", -1, 0}}},
        ChainCase{"FiveStoriesDone",
                  PlayerRecords().BeenHere(true).Progress(ProgressWithDone({0, 1, 2, 3, 4})),
                  {{"ABIntro6", -1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ABScreenSequencer, EscStartsTheNextLineOfTheChainAtOnce) {
    SentenceRun run;
    run.Open(PlayerRecords(), false);
    NextLine(run, "ABIntro2");
    ABScreen* screen = run.Screen();
    // A line is asked for before it is necessarily sounding, so the test waits for the voice
    // itself; otherwise there might be nothing to skip yet.
    run.SecondsUntil([&] { return screen->IsVoicePlaying(); });
    const size_t mark = run.Mark();
    run.SkipLine();
    EXPECT_TRUE(run.AskedSince(mark, "ABIntro3"));
    EXPECT_EQ(screen->voiceState, kVoiceIntro3);
}

// Intervals are measured from the end of one chain to the first line of the next, so the end time
// is taken anew after each Settle. The first gap is 20 seconds, the second 40.
TEST(ABScreenSequencer, TheReminderComesTwentySecondsAfterTheIntroductionThenFortyAfterEachChain) {
    SentenceRun run;
    run.Open(PlayerRecords());
    ABScreen* screen = run.Screen();
    run.Settle();
    double ended = GetSeconds();
    for (int round = 0; round < 2; ++round) {
        const std::vector<HeardLine> heard = IntroLines(run, 3);
        EXPECT_EQ(heard, (std::vector<HeardLine>{{"ABIntro6", -1, 0}, {"ABIntro7", 7, 0}, {"ABIntro8", 6, 0}}));
        EXPECT_NEAR(heard[0].at - ended, round == 0 ? 20.0 : 40.0, 0.5);
        run.Settle();
        ended = GetSeconds();
        EXPECT_FALSE(screen->glow->IsShown());
    }
    // Help mode holds the next one back by 20 s.
    screen->EnterHelpMode();
    // Runs past the 40 seconds at which the reminder would otherwise be due. If the last chain
    // ended at 100, help lasts until about 141 and the line is expected at 160.
    run.driver.RunFor(41.0);
    screen->ExitHelpMode();
    const HeardLine late = NextLine(run, "ABIntro6");
    EXPECT_NEAR(late.at - ended, 60.0, 0.5);
    run.Settle();
    run.ChooseSlot(0);
    const size_t mark = run.Mark();
    // Longer than either interval above, so a reminder still pending would be heard within it.
    run.driver.RunFor(90.0);
    EXPECT_FALSE(run.AskedSince(mark, "ABIntro6")) << "a chosen story ends the reminders";
}

// The remarks are timed from the opening of the puzzle: the first after 20 seconds, the next 60
// after that. The tolerance is a full second because the robot may have to turn back before it
// speaks.
TEST(ABScreenSequencer, ARemarkComesWhenNoWordIsDroppedAndLeavingTheViewCancelsIt) {
    SentenceRun run;
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    run.ChooseSlot(0);
    const double shown = GetSeconds();
    // A remark may wait for the robot to turn its head back.
    const HeardLine first = NextLine(run, "ABNoMove");
    EXPECT_NEAR(first.at - shown, 20.0, 1.0);
    const HeardLine second = NextLine(run, "ABNoMove");
    EXPECT_NEAR(second.at - first.at, 60.0, 1.0);
    run.Settle();
    run.WaitForBank();
    const std::vector<u32> slots = run.WordSlots();
    ASSERT_FALSE(slots.empty());
    // Copied into a string of its own, so the drag below does not depend on the sentence's
    // storage.
    const std::string word = screen->sentence->slots[slots[0]].target.CStr();
    run.Drag(run.BankWord(word), run.Slot(slots[0]));
    size_t mark = run.Mark();
    // Runs to one second past the time the third remark would be due, 60 seconds after the second,
    // whatever time settling and dragging have taken.
    run.driver.RunFor(second.at + 61.0 - GetSeconds());
    bool remarked = false;
    // Matches any key that begins with ABNoMove, since the remark has several numbered variants.
    for (const std::string& k : run.AskedSince(mark)) remarked = remarked || k.rfind("ABNoMove", 0) == 0;
    EXPECT_FALSE(remarked) << "a drop silences the next remark";
    run.Settle();
    run.ClickOn(screen->puzzleBackSprite);
    run.SecondsUntil([&] { return !screen->IsBusy() && screen->view == kViewThumbnails; });
    EXPECT_EQ(screen->idleTimer, 0);
    mark = run.Mark();
    // Outlasts both the 20 and the 60 second wait, so a timer left running from the puzzle view
    // would give itself away.
    run.driver.RunFor(70.0);
    for (const std::string& k : run.AskedSince(mark)) EXPECT_NE(k.rfind("ABNoMove", 0), 0u) << k;
}

TEST(ABScreenSequencer, TheFirstSentenceAndFirstStoryChainsPlayUntilTheirFlagsAreWritten) {
    SentenceRun run;
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).SolvedOnce(false).Level(0));
    run.Settle();
    run.ChooseSlot(0);
    EXPECT_EQ(IntroLines(run, 5), (std::vector<HeardLine>{{"ABIntro10", -1, 0},
                                                          {"ABIntro11", -1, 0},
                                                          {"ABIntro12", -1, 0},
                                                          {"ABIntro15", 1, 0},
                                                          {"ABIntro16", -1, 0}}));
    run.Settle();
    EXPECT_TRUE(Has(run, FourCC("ABBP")));
}

TEST(ABScreenSequencer, TheFirstStoryViewExplainsItsButtonsAfterTheCommentOnlyOnce) {
    SentenceRun run(5);
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    run.ChooseSlot(0);
    // Waiting for the comment first also checks the order: an introduction line spoken before it
    // would be passed over here and then be missing from the list below.
    NextLine(run, "ABComm");
    EXPECT_EQ(
        IntroLines(run, 4),
        (std::vector<HeardLine>{{"ABIntro20", -1, 0}, {"ABIntro21", 2, 0}, {"ABIntro22", 3, 0}, {"ABIntro23", 1, 0}}));
    run.Settle();
    EXPECT_TRUE(Has(run, FourCC("ABBS")));
    EXPECT_FALSE(run.Screen()->glow->IsShown());
    run.ClickOn(run.Screen()->storyBackSprite);
    run.Settle();
    // Taken before the story is chosen again, so the whole second visit is covered. The comment
    // and the settling then give the explanation time to appear if it were going to.
    const size_t mark = run.Mark();
    run.ChooseSlot(0);
    NextLine(run, "ABComm");
    run.Settle();
    EXPECT_FALSE(run.AskedSince(mark, "ABIntro20"));
}

TEST(ABScreenSequencer, TheChooserShowsThePreviewsAndSaysItsTwoLinesUntilClosed) {
    SentenceRun run(5);
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    run.ChooseSlot(0);
    // Choosing a done story starts its own lines; they must be over before the chooser opens, so
    // that the voice and glow checked below are the chooser's.
    run.Settle();
    ABScreen* screen = run.Screen();
    run.ClickOn(screen->printSprite);
    ASSERT_TRUE(screen->chooserBackground->IsShown());
    // Asserted, not just expected, because both pointers are dereferenced just below.
    ASSERT_NE(screen->colourPreviewSprite, nullptr);
    ASSERT_NE(screen->blackWhitePreviewSprite, nullptr);
    // Both previews are 70 wide and 67 high, as 181 - 111 and 257 - 190 show for this one; they
    // differ in place only.
    EXPECT_EQ(*screen->colourPreviewSprite->GetBounds(), (Rect{111, 190, 181, 257}));
    EXPECT_EQ(*screen->blackWhitePreviewSprite->GetBounds(), (Rect{266, 188, 336, 255}));
    // The glow moves with the voice: frame 4 during the colour line, frame 5 when the black and
    // white line is asked for.
    EXPECT_EQ(screen->glow->GetFrame(), 4u);
    EXPECT_EQ(screen->voiceState, kVoicePrintColour);
    const HeardLine second = NextLine(run, "ABPrintBW");
    EXPECT_EQ(second.glowFrame, 5);
    // Clicks on the screen beneath are swallowed while it is open.
    const size_t mark = run.Mark();
    run.ClickAt(run.CentreOf(*screen->storyTextSprite->GetBounds()));
    EXPECT_FALSE(run.AskedSince(mark, "ABTotal10"));
    // Closing has to end everything the chooser started, so the voice state, the sound and the
    // glow are each checked, along with the colour preview's pointer.
    run.ClickOn(screen->cancelSprite);
    EXPECT_FALSE(screen->chooserBackground->IsShown());
    EXPECT_EQ(screen->colourPreviewSprite, nullptr);
    EXPECT_EQ(screen->voiceState, kVoiceNone);
    EXPECT_FALSE(screen->IsVoicePlaying());
    EXPECT_FALSE(screen->glow->IsShown());
}

}  // namespace
