// The change between the thumbnail, puzzle and solved views, and a puzzle's set-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Hilite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/puzzle/TNThumbButton.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/StartPieces.h"
#include "game/puzzle/model/TangramShapes.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"

namespace {

// Without fast blending a view change is complete when the command returns, so tests can check the
// new view without waiting.
PuzzleSetup Slow() {
    PuzzleSetup setup;
    setup.fastBlending = false;
    return setup;
}

// Sorted from the bottom layer up, the order in which MakeStartPieces gives its pieces. The
// screen's own list runs the other way, top first.
std::vector<TangramPiece*> PiecesByLayer(TNScreen* screen) {
    std::vector<TangramPiece*> list(screen->pieces.begin(), screen->pieces.end());
    std::sort(list.begin(), list.end(), [](TangramPiece* a, TangramPiece* b) { return a->layer < b->layer; });
    return list;
}

// The seven pieces stand as a new puzzle of that name starts them.
void ExpectStartPieces(TNScreen* screen, const char* name) {
    const std::vector<TangramPiece*> pieces = PiecesByLayer(screen);
    const auto expected = MakeStartPieces(name);
    // Stops this helper before the loop could index past the shorter list. The calling test goes
    // on.
    ASSERT_EQ(pieces.size(), expected.size()) << name;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(std::string(name) + " piece " + std::to_string(i));
        // Seven pieces take layers 899 to 905 without gaps, which is why the next free layer
        // checked at the end is 906.
        EXPECT_EQ(pieces[i]->layer, i16(899 + i));
        EXPECT_EQ(pieces[i]->GetKind(), expected[i]->GetKind());
        EXPECT_EQ(*pieces[i]->GetBounds(), *expected[i]->GetBounds());
        EXPECT_EQ(pieces[i]->rotation, expected[i]->rotation);
        // The pointer left on the puzzle view may already highlight the piece under it.
        const bool highlighted = pieces[i] == screen->selected;
        EXPECT_EQ(pieces[i]->fillColour, highlighted ? 223 : 237);
        EXPECT_EQ(pieces[i]->outlineColour, highlighted ? 248 : 223);
        if (auto* p = dynamic_cast<ParallelogramPiece*>(pieces[i])) {
            // A name that starts with a lower-case t lays the parallelogram in its second form:
            // "tree" gives 2, while "Train" and "fish" give 1.
            EXPECT_EQ(p->form, name[0] == 't' ? 2 : 1);
        }
    }
    EXPECT_EQ(screen->nextLayer, 906);
}

std::vector<bool> OpenStates(TNScreen* screen) {
    std::vector<bool> open;
    for (TNThumbButton* button : screen->thumbButtons) open.push_back(button->IsEnabled());
    return open;
}

// The casts are unchecked, so the item must be one whose content is a Hilite, as both index
// buttons are.
u32 CommandOf(DrawableSprite* item) { return static_cast<Hilite*>(item->GetContent())->command.type; }

TEST(PuzzleViews, AFastBlendingMachineDissolvesASnapshotASlowOneChangesAtOnce) {
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        PuzzleSetup setup;
        setup.fastBlending = fast;
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        run.Command(kTNFirstThumbnail + 6);
        EXPECT_TRUE(run.lookups.Asked("#1241"));
        // This sound goes with the dissolve, so a machine that changes at once must not ask for
        // it.
        EXPECT_EQ(run.lookups.Asked("#1243"), fast);
        EXPECT_TRUE(screen->puzzleBackground->IsShown());
        EXPECT_FALSE(screen->thumbnailBackground->IsShown());
        if (fast) {
            ASSERT_NE(screen->viewSnapshot, nullptr);
            // Above the range the pieces use, so the picture of the old view covers everything
            // beneath while it fades.
            EXPECT_EQ(screen->viewSnapshot->layer, 31980);
            EXPECT_TRUE(screen->IsBusy());
            // The backgrounds have already been swapped under the snapshot, but view keeps its old
            // value until the dissolve ends. Code that depends on the finished change must look at
            // view, not at what is shown.
            EXPECT_EQ(screen->view, kTNThumbnailView);
            EXPECT_EQ(screen->pendingView, kTNPuzzleView);
            run.SettleView();
        } else {
            EXPECT_EQ(screen->viewSnapshot, nullptr);
        }
        EXPECT_EQ(screen->view, kTNPuzzleView);
        EXPECT_FALSE(screen->IsBusy());
    }
}

TEST(PuzzleViews, TheCurrentViewAskedAgainChangesNothing) {
    PuzzleScreenRun run;
    TNScreen* screen = run.Screen();
    // The default setup blends fast, so a real change of view would leave a snapshot and ask for
    // the dissolve sound.
    screen->ShowView(kTNThumbnailView);
    EXPECT_EQ(screen->viewSnapshot, nullptr);
    EXPECT_FALSE(run.lookups.Asked("#1243"));
    EXPECT_TRUE(screen->thumbnailBackground->IsShown());
}

TEST(PuzzleViews, ThumbnailClicks) {
    struct Case {
        int level;
        std::vector<u32> solved;
        u32 place;
        u32 view;  // what the click opens; 0: nothing
        const char* name;
    };
    // The solved lists hold puzzle indices while place is a position on the page, and the two need
    // not agree: on level 1 puzzle 5 stands at place 0.
    const Case cases[] = {
        {1, {5, 8}, 0, kTNSolvedView, "fish"},    // solved
        {1, {5, 8}, 1, kTNPuzzleView, "rabbit"},  // open, first form
        {1, {5, 8}, 4, kTNPuzzleView, "tree"},    // open, a lower-case t: second form
        {1, {5, 8}, 9, kTNPuzzleView, "tulip"},   // the second row opens with the first
        {1, {5, 8}, 2, kTNThumbnailView, ""},     // closed
        {3, {18}, 4, kTNPuzzleView, "Train"},     // a capital T: first form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " place " + std::to_string(c.place));
        PuzzleSetup setup = Slow();
        setup.level = c.level;
        setup.solved = c.solved;
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        // The items are in slot order with ten to a page: level 3 and place 4 is slot 34.
        run.ClickOn(screen->thumbItems[u32(c.level) * 10 + c.place]);
        EXPECT_EQ(screen->view, c.view);
        // The two sides must agree: the current puzzle has the expected name exactly when the
        // click opened something. For the closed place the name is empty and must not match.
        EXPECT_EQ(screen->PuzzleName(screen->current) == c.name, c.view != kTNThumbnailView);
        if (c.view == kTNPuzzleView) {
            ASSERT_NE(screen->outline, nullptr);
            EXPECT_EQ(screen->outlineSprite->layer, 870);
            ExpectStartPieces(screen, c.name);
        } else {
            // Neither the solved view nor a refused click may build an outline or pieces.
            EXPECT_EQ(screen->outline, nullptr);
            EXPECT_TRUE(screen->pieces.IsEmpty());
        }
        EXPECT_EQ(run.lookups.Asked("#1241"), c.view != kTNThumbnailView);
    }
}

TEST(PuzzleViews, ThumbnailCommandsWaitWhileBusy) {
    PuzzleScreenRun run;
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    ASSERT_NE(screen->viewSnapshot, nullptr);
    // The default setup dissolves, so the screen is busy from here until the view settles. Acting
    // on the index command would turn the pending view back to the thumbnails.
    const u32 pending = screen->pendingView;
    run.Command(kTNReplay);
    run.Command(kTNIndex);
    EXPECT_EQ(screen->pendingView, pending);
    run.SettleView();
    // Not on the thumbnail view: the thumbnail commands do nothing.
    run.Command(kTNFirstThumbnail + 6);
    // A thumbnail command that got through would have made puzzle 6 the current one.
    EXPECT_EQ(screen->current, 5u);
}

TEST(PuzzleViews, BothIndexButtonsLeadBackAndOnlyTheShownOneIsVisible) {
    PuzzleSetup setup = Slow();
    setup.solved = {5};
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    EXPECT_EQ(CommandOf(screen->puzzleIndexButton), kTNIndex);
    EXPECT_EQ(CommandOf(screen->solvedIndexButton), kTNIndex);
    EXPECT_FALSE(screen->puzzleIndexButton->IsShown());
    EXPECT_FALSE(screen->solvedIndexButton->IsShown());
    // Taken before any puzzle is opened, to show later that going there and back neither opens nor
    // closes a thumbnail.
    const std::vector<bool> open = OpenStates(screen);
    // Puzzle 6 is unsolved and opens the puzzle view, puzzle 5 is solved and opens the solved
    // view, so each index button gets its turn.
    for (u32 index : {6u, 5u}) {
        run.Command(kTNFirstThumbnail + index);
        const bool puzzle = screen->view == kTNPuzzleView;
        EXPECT_EQ(screen->puzzleIndexButton->IsShown(), puzzle);
        EXPECT_EQ(screen->solvedIndexButton->IsShown(), !puzzle);
        EXPECT_FALSE(screen->backButton->IsShown());
        // A real click and not a command, so it also proves that the button shown is the one that
        // can be reached.
        run.ClickOn(puzzle ? screen->puzzleIndexButton : screen->solvedIndexButton);
        EXPECT_EQ(screen->view, kTNThumbnailView);
        EXPECT_TRUE(run.lookups.Asked("#1240"));
        EXPECT_FALSE(screen->puzzleIndexButton->IsShown());
        EXPECT_FALSE(screen->solvedIndexButton->IsShown());
        EXPECT_TRUE(screen->backButton->IsShown());
        EXPECT_TRUE(screen->pieces.IsEmpty());
        EXPECT_EQ(OpenStates(screen), open);
    }
}

TEST(PuzzleViews, ReplayLaysTheSolvedPuzzleAnew) {
    PuzzleSetup setup = Slow();
    setup.solved = {5};
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    ASSERT_EQ(screen->view, kTNSolvedView);
    // The same puzzle goes from its solved picture back to the seven pieces in their starting
    // places.
    run.ClickOn(screen->replayButton);
    EXPECT_EQ(screen->view, kTNPuzzleView);
    EXPECT_FALSE(screen->solvedBackground->IsShown());
    EXPECT_FALSE(screen->solvedPicture->IsShown());
    ExpectStartPieces(screen, "fish");
    // Replaying must not take the solution back, neither in the screen's progress nor in the
    // player's record.
    EXPECT_TRUE(screen->progress.IsSolved(5));
    EXPECT_EQ(run.StoredProgress()[5], 1);
}

TEST(PuzzleViews, ThePuzzleViewIntroductionPlaysOnce) {
    for (bool heard : {false, true}) {
        PuzzleSetup setup = Slow();
        setup.heardPuzzleIntro = heard;
        PuzzleScreenRun run(setup);
        TNScreen* screen = run.Screen();
        run.Command(kTNFirstThumbnail + 5);
        // The introduction is asked for only when the player has no record of it.
        EXPECT_EQ(run.lookups.Asked("TNIntro10"), !heard);
        EXPECT_EQ(screen->voiceState, heard ? 0u : 10u);
        // The record is there in both cases: it was set beforehand, or opening the view wrote it,
        // without waiting for the voice to end.
        EXPECT_TRUE(run.Player()->Has(FourCC("TGBP")));
        // Its end, or a skip, leaves no sequence running.
        run.driver.RunUntil([&] { return !screen->IsVoicePlaying(); });
        EXPECT_EQ(screen->voiceState, 0u);
    }
}

TEST(PuzzleViews, TheIdleTickIsArmedOnThePuzzleViewAndCancelledOffIt) {
    PuzzleSetup setup = Slow();
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    // Copied now because the screen sets its field to 0 on leaving the view, and the old id is
    // needed for the last check.
    const u16 idle = screen->idleTimer;
    EXPECT_NE(idle, 0);
    run.Command(kTNIndex);
    EXPECT_EQ(screen->idleTimer, 0);
    // Cancelling finds nothing under the old id, so the timer was really taken off the queue and
    // not merely forgotten by the screen.
    EXPECT_FALSE(run.driver.app()->timerQueue->CancelEvent(idle));
}

TEST(PuzzleViews, RenumberingKeepsThePileAndStartsAgainFromTheBottom) {
    PuzzleScreenRun run(Slow());
    TNScreen* screen = run.Screen();
    run.Command(kTNFirstThumbnail + 5);
    // The order of the list is the order of the pile, top first, and is kept to compare after the
    // layers change.
    const std::vector<TangramPiece*> pile(screen->pieces.begin(), screen->pieces.end());
    // Falls from top to bottom like the pile itself, but with uneven gaps, as after many pieces
    // have been picked up.
    const i16 high[] = {31799, 31700, 5000, 4000, 3000, 1500, 900};
    for (size_t i = 0; i < pile.size(); ++i) pile[i]->SetLayer(high[i]);
    // The next layer has reached the upper end of the range used for the pieces.
    screen->nextLayer = 31800;
    screen->RenumberPieces();
    EXPECT_EQ(std::vector<TangramPiece*>(screen->pieces.begin(), screen->pieces.end()), pile);
    // The first entry is the top piece and gets 905, the seventh gets 905 - 6 = 899. Only the
    // numbers close up, while which piece lies over which stays the same.
    for (size_t i = 0; i < pile.size(); ++i) EXPECT_EQ(pile[i]->layer, i16(905 - i));
    EXPECT_EQ(screen->nextLayer, 906);
}

TEST(PuzzleViews, AThumbnailCutsTheIntroductionShortAndEndsTheReminders) {
    PuzzleSetup setup = Slow();
    // A first visit plays the introduction and arms the reminder, and the two checks below make
    // sure both are under way before the click.
    setup.firstTime = true;
    PuzzleScreenRun run(setup);
    TNScreen* screen = run.Screen();
    ASSERT_EQ(screen->voiceState, 3u);
    EXPECT_EQ(screen->reminderArmed, 1);
    run.Command(kTNFirstThumbnail + 5);
    // With slow blending the command has finished the whole change by now, so voice and reminder
    // must already be off without another pass.
    EXPECT_EQ(screen->voiceState, 0u);
    EXPECT_FALSE(screen->IsVoicePlaying());
    EXPECT_EQ(screen->reminderArmed, 0);
}

}  // namespace
