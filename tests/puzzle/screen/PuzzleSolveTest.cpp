// Solving a puzzle by laying its pieces with the mouse: progress, the solved view, the
// certificate after the last of the forty.
#include <gtest/gtest.h>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "game/shell/CertificateScreen.h"
#include "tests/puzzle/screen/PuzzleTable.h"

namespace {

// Gives every puzzle index except open. Passing kPuzzleCount, which no index equals, leaves none
// out and so gives all forty.
std::vector<u32> AllBut(u32 open) {
    std::vector<u32> solved;
    for (u32 i = 0; i < kPuzzleCount; ++i) {
        if (i != open) solved.push_back(i);
    }
    return solved;
}

double QueueClock() { return TheApp()->timerQueue->GetTime(); }

bool OnCertificate(PuzzleScreenRun& run) { return dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen()); }

}  // namespace

TEST(PuzzleSolve, TheSolverLaysOnePuzzleOfEachLevelOnItsOutline) {
    for (bool is565 : {true, false}) {
        for (u32 level = 0; level < kPuzzlePages; ++level) {
            SCOPED_TRACE(std::string(is565 ? "5-6-5" : "5-5-5") + " level " + std::to_string(level));
            PuzzleSetup setup;
            setup.is565 = is565;
            setup.level = int(level);
            // With nothing solved only places 0 and 5 of a page are open, so place 5 is a puzzle
            // the thumbnail command will accept on each level.
            const u32 puzzle = PuzzleAtPlace(level, 5);
            PuzzleTable table(setup, puzzle);
            ASSERT_NE(table.screen->outline->picture, nullptr);
            EXPECT_GT(table.screen->outline->picture->width, 0);
            if (level == 1) {
                // The arguments are the first piece and how many to lay: pieces 0 to 3 here, then
                // 4 to 6 after the picture is compared.
                ASSERT_TRUE(table.solver->Lay(0, 4));
                // A piece under the pointer is drawn in its selected colours, which would change
                // the compared picture.
                table.solver->Move(Point{600, 240});  // the pointer off the pieces
                table.run.driver.Step(2);
                table.run.CheckGolden("half_laid");
                ASSERT_TRUE(table.solver->Lay(4, 3));
            } else {
                ASSERT_TRUE(table.solver->Lay());
            }
            table.run.SettleView();
            EXPECT_EQ(table.screen->view, kTNSolvedView);
            EXPECT_EQ(table.run.StoredProgress()[puzzle], 1);
        }
    }
}

TEST(PuzzleSolve, TheLastPiecePlacedSolvesThePuzzleAndClearsTheTable) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        PuzzleSetup setup;
        setup.fastBlending = fast;
        setup.solved = {1, 2};
        PuzzleTable table(setup, 0);
        TNScreen* screen = table.screen;
        // One piece short of the whole, so the stored record must still say unsolved on the next
        // line.
        ASSERT_TRUE(table.solver->Lay(0, kStartPieceCount - 1));
        EXPECT_EQ(table.run.StoredProgress()[0], 0);
        // Runs while the last piece is still held. Entering help mode here lets the check below
        // show that solving leaves it, and the mark makes the sound counts cover only what the
        // release brings.
        table.solver->beforeLetGo = [&] {
            screen->EnterHelpMode();
            table.Mark();
        };
        ASSERT_TRUE(table.solver->Lay(kStartPieceCount - 1, 1));
        EXPECT_EQ(screen->helpMode, 0);
        EXPECT_EQ(table.Sounds(1220), 1);
        EXPECT_EQ(table.Sounds(1221), 1);
        EXPECT_EQ(table.Sounds(1200), 1);
        EXPECT_TRUE(screen->progress.IsSolved(0));
        const std::vector<u8> stored = table.run.StoredProgress();
        ASSERT_EQ(stored.size(), 40u);
        EXPECT_EQ(stored[0], 1);
        // Puzzle 1 was solved from the start and puzzle 3 was not: storing the new result must
        // leave the other entries as they were.
        EXPECT_EQ(stored[1], 1);
        EXPECT_EQ(stored[3], 0);
        // The pending view is checked because with fast blending view itself changes only when the
        // dissolve is over.
        EXPECT_EQ(screen->pendingView, kTNSolvedView);
        EXPECT_TRUE(screen->solvedBackground->IsShown());
        EXPECT_TRUE(screen->pieces.IsEmpty());
        EXPECT_EQ(screen->outline, nullptr);
        EXPECT_EQ(screen->selected, nullptr);
        EXPECT_EQ(screen->grabbed, nullptr);
        // Three solved puzzles are not enough for the certificate button, which comes with the
        // fortieth.
        EXPECT_EQ(screen->certificateButton, nullptr);
        table.run.SettleView();
        const Point middle{320, 240};
        table.solver->Move(middle);
        EXPECT_NE(GetAppCursor(), static_cast<Sprite*>(screen->rotateCursor));
        // The start pieces take layers from 899 up, and pieces moved later go higher, so an empty
        // result over this range means none is left under the pointer.
        EXPECT_EQ(screen->stage->FindDrawableAt(&middle, 899, 31800), nullptr);
    }
}

TEST(PuzzleSolve, TheFortiethPuzzleBringsTheCertificateUnlessTheChildLeavesFirst) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving" : "staying");
        PuzzleSetup setup;
        setup.solved = AllBut(0);
        PuzzleTable table(setup, 0);
        EXPECT_EQ(table.screen->certificateButton, nullptr);
        double solvedAt = 0;
        // Taken just before the last release. Every piece sets it anew, so after Lay it holds the
        // time of the final one.
        table.solver->beforeLetGo = [&] { solvedAt = QueueClock(); };
        ASSERT_TRUE(table.solver->Lay());
        EXPECT_NE(table.screen->certificateButton, nullptr);
        table.run.SettleView();
        if (leave) {
            table.run.Command(kScreenBackPressed);
            ASSERT_TRUE(table.run.driver.RunUntil([&] { return table.run.driver.ScreenId() == kScreenHub; }, 200));
            // Longer than the six seconds the certificate takes, so one still pending would have
            // shown itself by then.
            table.run.driver.RunFor(7.0);
            EXPECT_FALSE(OnCertificate(table.run));
            continue;
        }
        double shownAt = 0;
        ASSERT_TRUE(table.run.driver.RunUntil([&] {
            // Refreshed at each check, so it ends as the time at which the screen changed. The
            // wait also stops on any other screen, which then fails at once below instead of
            // running to the limit.
            shownAt = QueueClock();
            return OnCertificate(table.run) || table.run.driver.CurrentScreen() != table.screen;
        }));
        EXPECT_TRUE(OnCertificate(table.run));
        // Both times come from the timer queue's clock, so the delay is measured as the program
        // counts it and not by the speed of the test.
        EXPECT_GE(shownAt - solvedAt, 6.0);
        // The half-second fade out comes between the command and the new screen.
        EXPECT_LT(shownAt - solvedAt, 7.5);
    }
}

TEST(PuzzleSolve, SolvingAReplayedPuzzleOnceTheButtonExistsPostsNoCertificate) {
    PuzzleSetup setup;
    // All forty are solved beforehand, so the button exists as soon as the screen has loaded.
    setup.solved = AllBut(kPuzzleCount);
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    ASSERT_NE(screen->certificateButton, nullptr);
    // A solved puzzle opens in the solved view, so replay is needed to get its pieces back on the
    // table.
    run.Command(kTNFirstThumbnail + 0);
    run.SettleView();
    EXPECT_EQ(screen->view, kTNSolvedView);
    run.Command(kTNReplay);
    run.SettleView();
    ASSERT_EQ(screen->view, kTNPuzzleView);
    // Built only now, with the puzzle view settled and the pieces laid out.
    PuzzleSolver solver(run.driver, *screen);
    ASSERT_TRUE(solver.Lay());
    run.SettleView();
    EXPECT_EQ(screen->view, kTNSolvedView);
    run.driver.RunFor(7.0);
    // Solving again must leave the puzzle screen current past the six seconds after which a first
    // fortieth solution brings the certificate.
    EXPECT_EQ(run.driver.CurrentScreen(), screen);
}
