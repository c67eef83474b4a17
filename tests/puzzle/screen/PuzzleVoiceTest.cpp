// The puzzle screen's spoken lines: the chained introductions, reminders, idle and
// encouraging lines, the pictures' lines and help for the items under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramPiece.h"
#include "platform/Codes.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// Shared starting point for these tests: the setup's defaults with fast blending switched off.
// Each test changes its own copy before building the run.
PuzzleSetup Slow() {
    PuzzleSetup setup;
    setup.fastBlending = false;
    return setup;
}

// The solved list runs from puzzle 0 upward, so a count of 9 gives 0 to 8 and a count of 0 gives
// an empty list.
std::vector<u32> FirstSolved(u32 count) {
    std::vector<u32> solved;
    for (u32 i = 0; i < count; ++i) solved.push_back(i);
    return solved;
}

// The voice keys asked for since `from`, each line once.
std::vector<std::string> LinesSince(const PuzzleScreenRun& run, size_t from) {
    std::vector<std::string> lines;
    for (size_t i = from; i < run.lookups.asked.size(); ++i) {
        const std::string& key = run.lookups.asked[i];
        // Empty keys and keys beginning with '#' are dropped, so the comparisons see only named
        // lines.
        if (key.empty() || key[0] == '#') continue;
        // Only a repeat of the key just kept is dropped: A, A, B, A comes back as A, B, A. A line
        // that returns later in a sequence still counts.
        if (lines.empty() || lines.back() != key) lines.push_back(key);
    }
    return lines;
}

// The key of each line as it starts, with the glow frame then shown (-1: no glow).
struct Heard {
    std::string key;
    int glowFrame;
    // Lets whole sequences be compared in one check; a right key with the wrong glow frame fails
    // too.
    bool operator==(const Heard&) const = default;
};

// Used by the test library to print a failed comparison, for example TNIntro3@0.
std::ostream& operator<<(std::ostream& out, const Heard& h) { return out << h.key << "@" << h.glowFrame; }

// Runs until no line plays and no sequence waits, noting each line as it starts.
// Lines asked for from `from` on count too, for a line the caller has just started.
std::vector<Heard> ListenUntilQuiet(PuzzleScreenRun& run, size_t from = size_t(-1), int maxPasses = 20000) {
    TNScreen* screen = run.Screen();
    std::vector<Heard> heard;
    // The default of -1 means "from now on". A caller whose line has already been asked for must
    // pass the log size it took before starting it, or that first line is missed.
    size_t seen = from == size_t(-1) ? run.lookups.asked.size() : from;
    const auto note = [&] {
        for (const std::string& key : LinesSince(run, seen)) {
            // The glow is read when the request is noticed, so keys found in the same pass share
            // one frame. A missing or hidden glow gives -1.
            const bool glowing = screen->glow && screen->glow->IsShown();
            heard.push_back({key, glowing ? int(screen->glow->GetFrame()) : -1});
        }
        // Moving the mark forward reports each request once. Repeats are merged only within one
        // call, so a key asked for again in a later pass is listed again.
        seen = run.lookups.asked.size();
    };
    // Notes a line that has already begun before the clock moves on, while its own glow is still
    // showing.
    note();
    // The condition also does the recording on each pass. The result is not checked: if the passes
    // run out, the caller gets what was heard so far and its own comparison has to fail.
    run.driver.RunUntil(
        [&] {
            note();
            // Both checks are needed, because a sequence can be between two lines with nothing
            // playing, and a voice can play with the state at 0.
            return screen->voiceState == 0 && !screen->IsVoicePlaying();
        },
        maxPasses);
    return heard;
}

// All three players hear TNIntro2 and TNIntro6. TNIntro3 is added below ten solved puzzles, and
// TNIntro4 and TNIntro5 for the new player only. The 9 and 10 cases sit on either side of that
// limit, which also decides whether the reminder is armed.
TEST(PuzzleVoice, TheIntroductionChainsByWhatThePlayerHasHeardAndSolved) {
    struct Case {
        const char* who;
        bool beenHere;
        u32 solved;
        std::vector<Heard> lines;
        u8 reminders;
    };
    const Case cases[] = {
        {"new player",
         false,
         0,
         {{"TNIntro2", -1}, {"TNIntro3", 0}, {"TNIntro4", 0}, {"TNIntro5", 0}, {"TNIntro6", -1}},
         1},
        {"returning, 9 solved", true, 9, {{"TNIntro2", -1}, {"TNIntro3", 0}, {"TNIntro6", -1}}, 1},
        {"returning, 10 solved", true, 10, {{"TNIntro2", -1}, {"TNIntro6", -1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        PuzzleSetup setup = Slow();
        setup.beenHere = c.beenHere;
        setup.firstTime = true;
        setup.solved = FirstSolved(c.solved);
        PuzzleScreenRun run(setup);
        const auto& asked = run.lookups.asked;
        // The introduction begins while the run is being built, so its start is looked up in the
        // log. If TNIntro2 is not there, this is the end of the log and the comparison fails.
        const size_t from = size_t(std::find(asked.begin(), asked.end(), "TNIntro2") - asked.begin());
        EXPECT_EQ(ListenUntilQuiet(run, from), c.lines);
        EXPECT_FALSE(run.Player()->Has(FourCC("TNFT")));
        EXPECT_TRUE(run.Player()->Has(FourCC("TGBT")));
        EXPECT_EQ(run.Screen()->reminderArmed, c.reminders);
        // The timer runs even for the player with ten solved, whose reminder is not armed; the two
        // are separate.
        EXPECT_NE(run.Screen()->reminderTimer, 0);
    }
}

TEST(PuzzleVoice, EscapeStartsTheNextLineAtOnce) {
    PuzzleSetup setup = Slow();
    setup.beenHere = false;
    setup.firstTime = true;
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    // Stops on the first pass in state 4, so Escape arrives at the start of that line and not near
    // its natural end.
    ASSERT_TRUE(run.driver.RunUntil([&] { return screen->voiceState == 4; }, 5000));
    run.driver.TypeKey(platform::kVkEscape);
    run.driver.Step(2);
    EXPECT_EQ(screen->voiceState, 5u);
    EXPECT_TRUE(run.lookups.Asked("TNIntro4"));
}

// A returning player who has heard the introduction, on the thumbnails with the first
// reminder armed.
struct ReminderRun {
    // Returns only when the introduction has ended, so the tests can count their seconds from that
    // moment.
    ReminderRun() : run(Setup()) { ListenUntilQuiet(run); }
    static PuzzleSetup Setup() {
        PuzzleSetup setup = Slow();
        setup.firstTime = true;
        // One solved puzzle keeps the player below the ten at which the reminder is no longer
        // armed.
        setup.solved = {0};
        return setup;
    }
    PuzzleScreenRun run;
};

TEST(PuzzleVoice, RemindersComeTwentySecondsAfterTheIntroductionThenFortyAfterEach) {
    ReminderRun r;
    TNScreen* screen = r.run.Screen();
    // Together with the one-second run below, this brackets the due time: silent at 19.5 seconds,
    // started by 20.5.
    r.run.driver.RunFor(19.5);
    EXPECT_EQ(screen->voiceState, 0u);
    const std::vector<Heard> reminder = {{"TNIntro6", -1}, {"TNIntro7", 7}, {"TNIntro8", 6}};
    // Taken before the second in which the reminder starts; taken after it, TNIntro6 would be
    // missing from the result.
    size_t from = r.run.lookups.asked.size();
    r.run.driver.RunFor(1.0);
    EXPECT_EQ(ListenUntilQuiet(r.run, from), reminder);
    EXPECT_EQ(screen->reminderIntro, 0);
    // The wait is counted from the end of the reminder just heard, and 39.5 plus 1.0 brackets
    // forty seconds.
    r.run.driver.RunFor(39.5);
    EXPECT_EQ(screen->voiceState, 0u);
    from = r.run.lookups.asked.size();
    r.run.driver.RunFor(1.0);
    EXPECT_EQ(ListenUntilQuiet(r.run, from), reminder);
}

TEST(PuzzleVoice, AReminderInHelpModeOrDuringALineWaitsTwentySeconds) {
    for (bool help : {true, false}) {
        SCOPED_TRACE(help ? "help mode" : "a line");
        ReminderRun r;
        TNScreen* screen = r.run.Screen();
        if (help) {
            screen->helpMode = 1;
        } else {
            // State 33 is the one an idle line uses. Setting it by hand makes the screen look
            // occupied without playing a voice.
            screen->voiceState = 33;
        }
        // Runs past the twenty-second mark, so the reminder comes due while it is blocked.
        r.run.driver.RunFor(20.5);
        EXPECT_NE(screen->reminderIntro, 1);
        EXPECT_NE(screen->voiceState, 7u);
        screen->helpMode = 0;
        screen->voiceState = 0;
        // The blocked reminder is put off from 20 to 40 seconds. The clock goes from 20.5 to 39.5,
        // still silent, then to 40.5, when state 7 shows that it has begun.
        r.run.driver.RunFor(19.0);
        EXPECT_EQ(screen->voiceState, 0u);
        r.run.driver.RunFor(1.0);
        EXPECT_EQ(screen->voiceState, 7u);
    }
}

TEST(PuzzleVoice, AThumbnailStopsTheRemindersForTheVisit) {
    ReminderRun r;
    TNScreen* screen = r.run.Screen();
    r.run.Command(kTNFirstThumbnail + 5);
    r.run.Command(kTNIndex);
    const size_t before = r.run.lookups.asked.size();
    // Longer than both the first wait of twenty seconds and the later one of forty, so a reminder
    // still armed would have been heard.
    r.run.driver.RunFor(45.0);
    EXPECT_EQ(screen->reminderArmed, 0);
    for (const std::string& key : LinesSince(r.run, before)) EXPECT_NE(key, "TNIntro6");
}

TEST(PuzzleVoice, ThePuzzleViewIntroductionRunsToTheIndexButtonsGlow) {
    PuzzleSetup setup = Slow();
    setup.heardPuzzleIntro = false;
    PuzzleScreenRun run(setup);
    // Taken before the command, because opening the puzzle can ask for the first line at once.
    const size_t from = run.lookups.asked.size();
    run.Command(kTNFirstThumbnail + 5);
    const std::vector<Heard> lines = {
        {"TNIntro10", -1}, {"TNIntro11", -1}, {"TNIntro12", -1}, {"TNIntro13", -1}, {"TNIntro14", 1}};
    EXPECT_EQ(ListenUntilQuiet(run, from), lines);
    // The glow that came up with the last line must be gone once the sequence ends.
    EXPECT_FALSE(run.Screen()->glow->IsShown());
}

TEST(PuzzleVoice, TheSolvedViewSaysItsPictureThenItsIntroductionOnce) {
    struct Case {
        u32 puzzle;
        std::vector<Heard> lines;
    };
    const std::vector<Heard> intro = {{"TNIntro20", -1}, {"TNIntro21", 2}, {"TNIntro22", 3}, {"TNIntro23", 1}};
    // Of the puzzles tried here only number 0 has a picture line, and it comes ahead of the same
    // four introduction lines.
    std::vector<Heard> withPicture = {{"TNPix17", -1}};
    withPicture.insert(withPicture.end(), intro.begin(), intro.end());
    const Case cases[] = {{0, withPicture}, {5, intro}, {11, intro}, {15, intro}, {16, intro}, {29, intro}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        PuzzleSetup setup = Slow();
        // Ten puzzles to a level: puzzle 5 is on level 0, 15 on level 1 and 29 on level 2. The
        // thumbnail has to be on the level shown.
        setup.level = int(c.puzzle / 10);
        setup.solved = {c.puzzle};
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        run.Command(kTNFirstThumbnail + c.puzzle);
        run.SettleView();
        ASSERT_EQ(screen->view, kTNSolvedView);
        // Silent at 0.9 seconds and speaking at 1.1, so the first line comes about a second after
        // the view settles.
        run.driver.RunFor(0.9);
        EXPECT_EQ(screen->voiceState, 0u);
        const size_t from = run.lookups.asked.size();
        run.driver.RunFor(0.2);
        // State 55 is the picture's line and 16 the first line of the introduction.
        EXPECT_EQ(screen->voiceState, c.puzzle == 0 ? 55u : 16u);
        EXPECT_EQ(ListenUntilQuiet(run, from), c.lines);
        EXPECT_TRUE(run.Player()->Has(FourCC("TGBS")));
    }
}

TEST(PuzzleVoice, AClickOnThePictureRepeatsItsLineOnlyWhenNoneIsPlaying) {
    PuzzleSetup setup = Slow();
    setup.solved = {0};
    PuzzleScreenRun run(setup);
    // With this record present the introduction counts as heard, so the picture's line is the only
    // one to wait for. The record's presence is enough; it holds no data.
    run.Player()->Put(FourCC("TGBS"), nullptr, 0);
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail);
    run.SettleView();
    run.driver.RunFor(1.1);
    ASSERT_EQ(screen->voiceState, 55u);
    // The first saying has to finish, since a click during it would be ignored.
    ListenUntilQuiet(run);
    const size_t before = run.lookups.asked.size();
    run.ClickOn(screen->solvedPicture);
    EXPECT_EQ(screen->voiceState, 55u);
    EXPECT_EQ(LinesSince(run, before), std::vector<std::string>{"TNPix17"});
    // A second click while it plays changes nothing.
    const size_t during = run.lookups.asked.size();
    run.ClickOn(screen->solvedPicture);
    EXPECT_TRUE(LinesSince(run, during).empty());
}

TEST(PuzzleVoice, AViewChangeStopsTheScreensSequencesButNotIdleOrPraise) {
    struct Case {
        u32 state;
        bool stops;
    };
    for (const Case& c : {Case{1, true}, Case{24, true}, Case{34, true}, Case{35, true}, Case{55, true},
                          Case{33, false}, Case{36, false}, Case{54, false}}) {
        SCOPED_TRACE(c.state);
        PuzzleScreenRun run(Slow());
        TNScreen* screen = run.Screen();
        // Starts a real voice and then overwrites the state, so every case has something playing
        // that the view change can either cut off or leave alone.
        screen->PlayVoice("TNMove1", 245, 3, 0);
        screen->voiceState = c.state;
        run.Command(kTNFirstThumbnail + 5);
        EXPECT_EQ(screen->voiceState, c.stops ? 0u : c.state);
        EXPECT_EQ(screen->IsVoicePlaying(), !c.stops);
    }
}

// The tests accept any of these ten, as they do not fix which one is chosen.
const std::set<std::string> kIdleLines = {"TNMove1", "TNMove2", "TNMove3", "TNMove4", "TNMove5",
                                          "TNTime1", "TNTime2", "TNTime3", "TNTime4", "TNTime5"};

TEST(PuzzleVoice, IdleLinesComeTwentySecondsIntoThePuzzleViewThenEveryMinute) {
    PuzzleScreenRun run(Slow());
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    run.driver.RunFor(19.5);
    EXPECT_EQ(screen->voiceState, 0u);
    size_t before = run.lookups.asked.size();
    run.driver.RunFor(1.0);
    EXPECT_EQ(screen->voiceState, 33u);
    std::vector<std::string> lines = LinesSince(run, before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(kIdleLines.count(lines[0])) << lines[0];
    before = run.lookups.asked.size();
    // The clock stands at 20.5 seconds, so this stays silent until 79, and the next line has to
    // come by 80.
    run.driver.RunFor(58.5);
    EXPECT_TRUE(LinesSince(run, before).empty());
    EXPECT_EQ(screen->voiceState, 0u);
    before = run.lookups.asked.size();
    run.driver.RunFor(1.0);
    lines = LinesSince(run, before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(kIdleLines.count(lines[0])) << lines[0];
}

TEST(PuzzleVoice, NoIdleLineAfterAGrabOnAPieceOrDuringALineAndNoneOffTheView) {
    struct Case {
        const char* what;
        bool grab;
        u32 state;
        bool leave;
    };
    for (const Case& c :
         {Case{"a grab", true, 0, false}, Case{"a line", false, 36, false}, Case{"left the view", false, 0, true}}) {
        SCOPED_TRACE(c.what);
        PuzzleScreenRun run(Slow());
        TNScreen* screen = run.Screen();
        run.Command(kTNFirstThumbnail + 5);
        // Half of the twenty seconds; the 10.5 below carry the clock past the moment when the idle
        // line would be due.
        run.driver.RunFor(10.0);
        if (c.grab) {
            TangramPiece* piece = *screen->pieces.begin();
            run.ClickOn(piece);
            EXPECT_EQ(screen->childActed, 1);
        }
        // A line still being said.
        if (c.state) screen->voiceState = c.state;
        if (c.leave) run.Command(kTNIndex);
        // Taken after the click or the change of view, so lines caused by those are not counted.
        const size_t before = run.lookups.asked.size();
        run.driver.RunFor(10.5);
        for (const std::string& key : LinesSince(run, before)) EXPECT_FALSE(kIdleLines.count(key)) << key;
        // The chain goes on on the view, and ends off it.
        EXPECT_EQ(screen->idleTimer != 0, !c.leave);
    }
}

TEST(PuzzleVoice, PraiseComesAboutOnceInFiveFromTheTwentyThreeLinesAndNinePairs) {
    PuzzleScreenRun run(Slow());
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    // A fixed seed makes the 400 draws the same on every run, so the bounds below cannot fail by
    // chance.
    gRandomSeed = 12345;
    std::set<std::string> allowed;
    // Numbers below ten get a leading zero, giving TNEnc01 to TNEnc23.
    for (int n = 1; n <= 23; ++n) allowed.insert((n < 10 ? "TNEnc0" : "TNEnc") + std::to_string(n));
    int spoken = 0;
    int pairs = 0;
    const int tries = 400;
    for (int i = 0; i < tries; ++i) {
        const size_t before = run.lookups.asked.size();
        screen->MaybeEncourage();
        // Hears the praise out before the next try, because a line still playing would silence it.
        const std::vector<Heard> heard = ListenUntilQuiet(run, before);
        if (heard.empty()) continue;
        ++spoken;
        if (heard.size() == 1) {
            EXPECT_TRUE(allowed.count(heard[0].key)) << heard[0];
            continue;
        }
        ++pairs;
        ASSERT_EQ(heard.size(), 2u) << LinesSince(run, before).size();
        const std::string a = heard[0].key;
        // A pair's keys have one digit and a letter, so TNEnc3a must be followed by TNEnc3b.
        ASSERT_EQ(a.size(), 7u);
        EXPECT_EQ(a.substr(0, 5), "TNEnc");
        EXPECT_EQ(a[6], 'a');
        EXPECT_EQ(heard[1].key, a.substr(0, 6) + "b");
    }
    // One in five of 400 is 80, so 51 to 109 spoken tries pass.
    EXPECT_GT(spoken, tries / 5 - 30);
    EXPECT_LT(spoken, tries / 5 + 30);
    EXPECT_GT(pairs, 0);
    // A line already playing leaves no room for praise.
    screen->voiceState = 33;
    const size_t before = run.lookups.asked.size();
    // One try proves little, as four in five are silent anyway. Twenty silent tries in a row would
    // happen by chance only about 1% of the time.
    for (int i = 0; i < 20; ++i) screen->MaybeEncourage();
    EXPECT_TRUE(LinesSince(run, before).empty());
}

// Help for the point: whether it answered and the key it asked for.
std::pair<bool, std::string> HelpAt(PuzzleScreenRun& run, Point p) {
    const size_t before = run.lookups.asked.size();
    const bool answered = run.Screen()->Help(&p);
    const std::vector<std::string> lines = LinesSince(run, before);
    // If several lines were asked for, the last one counts; if none, the key is empty.
    return {answered, lines.empty() ? "" : lines.back()};
}

// Uses the bounds at the time of the call, so call it after the item has moved. The middle of the
// bounds need not lie on the item's own shape.
Point MiddleOf(Sprite* s) {
    const Rect r = *s->GetBounds();
    return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)};
}

TEST(PuzzleVoice, HelpNamesTheItemUnderThePointerOnEachView) {
    PuzzleSetup setup = Slow();
    setup.solved = {0};
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->levelBackground)), std::make_pair(true, std::string("TNHLevl")));
    EXPECT_EQ(HelpAt(run, MiddleOf(run.ThumbnailOf(1))), std::make_pair(true, std::string("TNHThum")));

    run.Command(kTNFirstThumbnail + 5);
    run.SettleView();
    for (TangramPiece* piece : screen->pieces) {
        static const char* const kKinds[] = {"TNHTria", "TNHSqua", "TNHPara"};
        Point p = MiddleOf(piece);
        // Skips a piece whose middle misses its own shape or lies over the outline, where another
        // item could answer.
        if (!piece->HitTest(&p) || screen->outline->HitTest(&p)) continue;
        // Skips a piece covered at that point by another one.
        if (screen->PieceAt(p, 32000) != piece) continue;
        // The kind is used as an index, so the table's order must match the piece kinds.
        EXPECT_EQ(HelpAt(run, p), std::make_pair(true, std::string(kKinds[int(piece->GetKind())])));
    }
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->puzzleIndexButton)), std::make_pair(true, std::string("TNIntro14")));
    // While busy nothing answers.
    screen->slideTimer = 1;
    EXPECT_FALSE(HelpAt(run, MiddleOf(screen->puzzleIndexButton)).first);
    // Must be cleared again, or the remaining help checks would get no answer.
    screen->slideTimer = 0;

    run.Command(kTNIndex);
    run.Command(kTNFirstThumbnail);
    run.SettleView();
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->replayButton)), std::make_pair(true, std::string("TNIntro22")));
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->printButton)), std::make_pair(true, std::string("TNIntro21")));
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->solvedIndexButton)), std::make_pair(true, std::string("TNIntro23")));
    // The colour print button answers only after the print command, so the same point is tried
    // before and after it.
    EXPECT_FALSE(HelpAt(run, MiddleOf(screen->colourPrintButton)).first);
    run.Command(kTNPrint);
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->colourPrintButton)), std::make_pair(true, std::string("TNHPrnC")));
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->blackWhitePrintButton)), std::make_pair(true, std::string("TNHPrnB")));
}

TEST(PuzzleVoice, HelpOnTheOutlineAndThumbnailsCaptionsAcrossTheTop) {
    PuzzleScreenRun run(Slow());
    TNScreen* screen = run.Screen();
    EXPECT_EQ(HelpAt(run, MiddleOf(run.ThumbnailOf(1))).second, "TNHThum");
    run.Command(kTNFirstThumbnail + 5);
    run.SettleView();
    // Loops over a copy, so the walk does not depend on the screen's own list staying unchanged
    // while pieces move.
    for (TangramPiece* piece : std::vector<TangramPiece*>(screen->pieces.begin(), screen->pieces.end())) {
        // Clears the pieces off the outline, so that its middle is not covered by one.
        piece->MoveTo(600, 400);
    }
    EXPECT_EQ(HelpAt(run, MiddleOf(screen->outlineSprite)).second, "TNHTang");
}

}  // namespace
