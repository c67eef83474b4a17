// The mouse on the puzzle view: what a press grabs, dragging, the outline's pull,
// turning, dropping and the hover highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "tests/puzzle/screen/PuzzleTable.h"

namespace {

constexpr u32 kSquare = 6;
constexpr u32 kLargeTriangle = 4;  // the upper of the two

using PointTest = std::function<bool(Point)>;

// The first point around the piece (its bounds grown by its tolerance) that passes.
bool FindPoint(TangramPiece* piece, const PointTest& test, Point* out) {
    const Rect r = *piece->GetBounds();
    const i16 t = i16(piece->grabTolerance);
    for (i16 y = i16(r.top - t); y < r.bottom + t; ++y) {
        for (i16 x = i16(r.left - t); x < r.right + t; ++x) {
            // The grown bounds can reach past the 640 by 480 stage when a piece lies near its
            // edge; such points are skipped, so a test cannot pick a point off the stage.
            if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
            if (test(Point{x, y})) {
                *out = Point{x, y};
                return true;
            }
        }
    }
    return false;
}

// The two numbers bound the layers searched. A renumbered pile starts at 899 and a held piece sits
// on 31800, so pieces are found both at rest and in the hand.
Sprite* TopPieceAt(TNScreen* screen, Point p) { return screen->stage->FindDrawableAt(&p, 899, 31800); }

// Being off a piece's pixels is not enough to miss it, because a press just outside still grabs by
// a corner. Tests that need a point on nothing therefore combine this with an empty TopPieceAt.
bool NearNoPiece(TNScreen* screen, Point p) {
    return std::none_of(screen->pieces.begin(), screen->pieces.end(),
                        [p](TangramPiece* piece) { return piece->IsNearVertex(p); });
}

// The pieces near p by a corner, top of the pile first.
std::vector<TangramPiece*> NearPieces(TNScreen* screen, Point p) {
    std::vector<TangramPiece*> near;
    // The result keeps the order of screen->pieces, so comparing it with a two-element list checks
    // the number of pieces and their order at once.
    for (TangramPiece* piece : screen->pieces) {
        if (piece->IsNearVertex(p)) near.push_back(piece);
    }
    return near;
}

// Hands the press straight to the screen and returns its answer: true when the press was taken,
// which includes a press that is swallowed without grabbing anything.
bool Press(TNScreen* screen, Point p) { return screen->MouseDown(&p, 1, 0, 1); }

void LetGo(TNScreen* screen, Point p) { screen->MouseUp(&p); }

}  // namespace

// All cases share one table, and each drop raises the grabbed piece. The search for a point
// therefore runs inside the loop, against the pile as the earlier cases left it. The two triangles
// come after the square's cases and are grabbed once, so their order is still the starting one
// when it matters.
TEST(PuzzlePlay, APressGrabsByPixelsThenByCornersTheUpperPieceFirst) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* lower = table.Row(0);  // the two small triangles lie one over the other
    TangramPiece* upper = table.Row(1);
    TangramPiece* square = table.Row(kSquare);
    struct Case {
        const char* what;
        // This may differ from the grabbed piece: in the two-corner case the search goes around
        // the lower triangle, but the upper one must be taken.
        TangramPiece* piece;  // whose points are searched
        PointTest where;
        TangramPiece* grabbed;
        u8 dragMode;
        u8 childActed;
    };
    const Case cases[] = {
        {"on the pixels near a corner", square,
         [&](Point p) { return TopPieceAt(screen, p) == square && square->IsNearVertex(p); }, square, 2, 1},
        {"on the pixels away from the corners", square,
         [&](Point p) { return TopPieceAt(screen, p) == square && !square->IsNearVertex(p); }, square, 1, 1},
        {"just outside, near a corner", square,
         [&](Point p) { return !TopPieceAt(screen, p) && square->IsNearVertex(p); }, square, 2, 0},
        {"just outside, near corners of two pieces", lower,
         [&](Point p) {
             // Exact equality rules out points where a third piece's corner is also in reach, so
             // the case tests nothing but the choice between these two.
             return !TopPieceAt(screen, p) && NearPieces(screen, p) == std::vector{upper, lower};
         },
         upper, 2, 0},
        {"on nothing", square, [&](Point p) { return !TopPieceAt(screen, p) && NearNoPiece(screen, p); }, nullptr, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point p;
        ASSERT_TRUE(FindPoint(c.piece, c.where, &p));
        // Cleared before each press, since a value left by the previous case would hide a press
        // that fails to set it.
        screen->childActed = 0;
        // Read before the press, because the press itself lifts the piece to 31800 and the old
        // place in the pile would be lost.
        const u16 layerBefore = c.grabbed ? u16(c.grabbed->GetLayer()) : 0;
        EXPECT_EQ(Press(screen, p), c.grabbed != nullptr);
        EXPECT_EQ(screen->grabbed, c.grabbed);
        EXPECT_EQ(screen->dragMode, c.dragMode);
        EXPECT_EQ(screen->childActed, c.childActed);
        EXPECT_EQ(screen->grabPoint, p);
        if (!c.grabbed) continue;
        EXPECT_EQ(screen->selected, c.grabbed);
        EXPECT_TRUE(HasSelectedColours(c.grabbed));
        EXPECT_EQ(c.grabbed->GetLayer(), 31800);
        const Point at = TopLeftOf(c.grabbed);
        // The offset runs from the piece's top-left corner to the pointer. A press at (110, 95) on
        // a piece at (100, 80) must store (10, 15), so that later moves keep the same spot under
        // the pointer.
        EXPECT_EQ(screen->grabOffset, (Point{i16(p.x - at.x), i16(p.y - at.y)}));
        LetGo(screen, p);
        EXPECT_GT(u16(c.grabbed->GetLayer()), layerBefore);
        EXPECT_EQ(table.Pile().front(), c.grabbed);
    }
}

// Swallowed means that MouseDown returns true while nothing is grabbed, no drag mode starts and
// childActed stays 0. Each state gets its own table because both setups change the pieces for
// good.
TEST(PuzzlePlay, APressIsSwallowedDuringTheDissolveOutAndOnASolvedPuzzle) {
    for (bool dissolving : {true, false}) {
        SCOPED_TRACE(dissolving ? "dissolving" : "solved");
        PuzzleTable table;
        TNScreen* screen = table.screen;
        TangramPiece* square = table.Row(kSquare);
        Point p;
        // Found while the square is still on the table. The dissolving case keeps this point for
        // its press, as there is no piece left to search afterwards.
        ASSERT_TRUE(table.solver->BodyPress(square, &p));
        if (dissolving) {
            table.run.Command(kTNIndex);
            ASSERT_NE(screen->viewSnapshot, nullptr);
        } else {
            // The outline covered without a drop: the puzzle counts as solved.
            const auto laid = LaySolution(*table.solver->Solution());
            for (u32 row = 0; row < kStartPieceCount; ++row) {
                TangramPiece* piece = table.Row(row);
                // Turns one step at a time until the rotation matches the solution. The limit of
                // eight steps ends the loop even if no step matches, and the solved check below
                // would then fail.
                for (int s = 0; s < 8 && laid[row]->rotation != piece->rotation; ++s) piece->RotateStep(true);
                // Moved after the turning, since turning can change the bounds and so the top-left
                // corner that has to match.
                piece->MoveTo(laid[row]->GetBounds()->left, laid[row]->GetBounds()->top);
                screen->outline->PlacePiece(piece);
            }
            ASSERT_TRUE(screen->IsPuzzleSolved());
            // The square has been moved into the outline, so the point found at the start no
            // longer lies on it and is looked up again.
            ASSERT_TRUE(table.solver->BodyPress(square, &p));
        }
        // Leaving the view clears the table at once; only a solved one keeps its pieces.
        const i16 layer = dissolving ? 0 : square->GetLayer();
        const Rect bounds = dissolving ? Rect{} : *square->GetBounds();
        screen->childActed = 0;
        EXPECT_TRUE(Press(screen, p));
        EXPECT_EQ(screen->grabbed, nullptr);
        EXPECT_EQ(screen->dragMode, 0);
        EXPECT_EQ(screen->childActed, 0);
        // The square is not read again once the view has been left, so its layer, bounds and
        // blitter are compared for the solved puzzle alone.
        if (dissolving) continue;
        EXPECT_EQ(square->GetLayer(), layer);
        EXPECT_EQ(*square->GetBounds(), bounds);
        EXPECT_NE(square->blitter, screen->dragBlitter);
    }
}

TEST(PuzzlePlay, APressOnAPlacedPieceTakesItOffTheOutline) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    // A copy of the mask before anything is laid. Comparing all bytes at the end shows that
    // lifting the piece restores exactly what placing it changed.
    const std::vector<u8> bare = screen->outline->MaskBytes();
    ASSERT_TRUE(table.solver->Lay(0, 1));
    // Solution entries have their own order; the row stored in the entry leads to the table's
    // piece.
    TangramPiece* piece = table.Row(table.solver->Solution()->pieces[0].row);
    ASSERT_TRUE(piece->placed);
    EXPECT_NE(screen->outline->MaskBytes(), bare);
    // The piece is still held during the checks below, so it is the press that clears the placing,
    // not a later drop.
    table.GrabBody(piece);
    EXPECT_FALSE(piece->placed);
    EXPECT_EQ(screen->outline->MaskBytes(), bare);
}

TEST(PuzzlePlay, TheGrabbedPieceDrawsTranslucentOnTopUntilDropped) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* square = table.Row(kSquare);
    TangramPiece* below = table.Row(kLargeTriangle);
    // The grip is handed back to DragTopLeftTo, which lets the test say where the piece's corner
    // should go instead of working out pointer positions.
    const Point grip = table.GrabBody(square);
    EXPECT_EQ(square->GetLayer(), 31800);
    ASSERT_NE(screen->dragBlitter, nullptr);
    EXPECT_EQ(screen->dragBlitter->level, 24);
    EXPECT_EQ(square->blitter, screen->dragBlitter);
    // The blitter is kept on the piece and on its image, and the two must change together, both
    // here and after the drop.
    EXPECT_EQ(square->image->GetBlitter(), screen->dragBlitter);
    // Over the large triangle the stage draws the held square above it.
    Point over;
    ASSERT_TRUE(table.solver->BodyPress(below, &over));
    // Puts the square's corner 25 up and left of the point, so the point falls inside the square:
    // for (300, 200) the corner goes to (275, 175).
    table.DragTopLeftTo(grip, Point{i16(over.x - 25), i16(over.y - 25)});
    EXPECT_EQ(TopPieceAt(screen, over), square);
    table.solver->Release(table.solver->Pointer());
    EXPECT_EQ(square->blitter, GetBlitter(1));
    EXPECT_EQ(square->image->GetBlitter(), GetBlitter(1));
    // The drop takes the next free layer, 906, and moves the counter on to 907, so the piece stays
    // above all those dropped before it.
    EXPECT_EQ(square->GetLayer(), 906);
    EXPECT_EQ(screen->nextLayer, 907);
    EXPECT_EQ(table.Pile().front(), square);
    EXPECT_EQ(TopPieceAt(screen, over), square);
}

TEST(PuzzlePlay, ADraggedPieceStaysInThePlayAreaOffTheIndexButtonAndOnTheTable) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* square = table.Row(kSquare);
    const Rect& b = *screen->puzzleIndexButton->GetBounds();
    const i16 w = i16(square->GetBounds()->right - square->GetBounds()->left);
    const i16 h = i16(square->GetBounds()->bottom - square->GetBounds()->top);
    struct Case {
        const char* what;
        Point to;    // where the pointer would put the top-left corner
        Point ends;  // where it goes
    };
    // The play area runs from 20 to 620 across and from 10 to 470 down, and each axis is held in
    // it separately: (5, 200) becomes (20, 200). After that, a piece overlapping the button is
    // pushed out along the axis where it is in less far. At 5 across and 30 down it goes left, at
    // 30 across and 5 down it goes up, and at 10 on both it goes left. The last case expects the
    // end position of the case before it, because a move into the cut corner leaves the piece
    // where it was; keep these two together.
    const Case cases[] = {
        {"past the left edge", {5, 200}, {20, 200}},
        {"past the top edge", {300, 2}, {300, 10}},
        {"past the right edge", {600, 200}, {i16(620 - w), 200}},
        {"past the bottom edge", {300, 460}, {300, i16(470 - h)}},
        {"onto the button's left side",
         {i16(b.left - w + 5), i16(b.top - h + 30)},
         {i16(b.left - w), i16(b.top - h + 30)}},
        {"onto the button's top", {i16(b.left - w + 30), i16(b.top - h + 5)}, {i16(b.left - w + 30), i16(b.top - h)}},
        {"onto the button's corner, as far in on both axes",
         {i16(b.left - w + 10), i16(b.top - h + 10)},
         {i16(b.left - w), i16(b.top - h + 10)}},
        {"onto the button from its right, kept in the play area first",
         {600, i16(b.top - h + 20)},
         {i16(620 - w), i16(b.top - h)}},
        // The table's corners are cut away: a piece corner may not go there.
        {"into the cut corner", {5, 5}, {i16(620 - w), i16(b.top - h)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point grip = table.GrabBody(square);
        table.DragTopLeftTo(grip, c.to);
        EXPECT_EQ(TopLeftOf(square), c.ends);
        // Let go without moving, so the next case can grab the square again from where this one
        // ended.
        table.solver->Release(table.solver->Pointer());
    }
}

TEST(PuzzlePlay, NearAFitThePieceJumpsOntoTheOutlineAndHoldsThereAgainstSmallPulls) {
    PuzzleTable table;
    const PieceLay& lay = table.solver->Solution()->pieces[0];
    TangramPiece* piece = table.Row(lay.row);
    // Turned before it is grabbed, because the outline pulls a piece in just when it looks as the
    // solution has it there.
    ASSERT_TRUE(table.solver->TurnToLook(piece, *LaySolution(*table.solver->Solution())[lay.row]));
    const Point grip = table.GrabBody(piece);
    const Point side = table.solver->Approach(piece, lay.place, 4);
    const i16 sx = side.x;
    const i16 sy = side.y;
    const Point near{i16(lay.place.x + sx), i16(lay.place.y + sy)};
    table.DragTopLeftTo(grip, near);
    // The first move, although it ends close to the fit, still leaves the piece where the pointer
    // puts it. The jump comes with the next move, so this has to hold before the pull can be
    // tested.
    ASSERT_EQ(TopLeftOf(piece), near);
    // Moving away, the piece is pulled in all the same, once for the move.
    table.Mark();
    // The pointer asks for a spot four times side away from the fit. With side (2, 0) the piece
    // stands 2 off and is asked to go to 8 off, yet it must land at 0.
    table.DragTopLeftTo(grip, Point{i16(near.x + 3 * sx), i16(near.y + 3 * sy)});
    EXPECT_EQ(TopLeftOf(piece), lay.place);
    EXPECT_EQ(table.Sounds(1202), 1);
    struct Pull {
        Point by;
        bool follows;
    };
    // The hold is measured on each axis and not as a distance: (10, -10) is about 14 away and
    // holds, while (11, 0) is nearer and breaks free. The pull that breaks free comes last, so the
    // piece has no second jump back to the outline.
    const Pull pulls[] = {{{10, -10}, false}, {{-10, 10}, false}, {{3, 0}, false}, {{11, 0}, true}};
    for (const Pull& pull : pulls) {
        SCOPED_TRACE(std::to_string(pull.by.x) + "," + std::to_string(pull.by.y));
        table.DragTopLeftTo(grip, lay.place);  // back in place before each pull
        table.DragTopLeftTo(grip, Point{i16(lay.place.x + pull.by.x), i16(lay.place.y + pull.by.y)});
        if (pull.follows) {
            EXPECT_EQ(TopLeftOf(piece), (Point{i16(lay.place.x + pull.by.x), i16(lay.place.y + pull.by.y)}));
        } else {
            EXPECT_EQ(TopLeftOf(piece), lay.place);
        }
    }
    // Counted since the mark before the jump, so returning to the fit and being held there add no
    // further sound.
    EXPECT_EQ(table.Sounds(1202), 1);
}

TEST(PuzzlePlay, EachTurnStepPlaysASoundAndThePieceStaysOnTheStage) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* piece = table.Row(kLargeTriangle);
    // To the left edge of the play area, where a turn takes a corner past the stage.
    const Point grip = table.GrabBody(piece);
    table.DragTopLeftTo(grip, Point{20, 200});
    table.solver->Release(table.solver->Pointer());
    ASSERT_EQ(TopLeftOf(piece).x, 20);
    ASSERT_TRUE(table.solver->GrabCorner(piece));
    ASSERT_EQ(screen->dragMode, 2);
    bool pushedBack = false;
    // Enough swings to take corners past the left edge from this start. The flag below makes sure
    // that this really happened.
    for (int swing = 0; swing < 12; ++swing) {
        const i16 rotation = piece->rotation;
        table.Mark();
        table.solver->Swing(piece);
        // A swing need not change the rotation, so the expected count follows the piece: one sound
        // if it turned and none if it did not.
        EXPECT_EQ(table.Sounds(1201), rotation != piece->rotation ? 1 : 0);
        // A turning piece is held to the whole stage, 0 to 640 by 0 to 480, and not to the smaller
        // play area that limits a drag.
        const Rect& r = *piece->GetBounds();
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 640);
        EXPECT_LE(r.bottom, 480);
        pushedBack = pushedBack || r.left == 0;
    }
    // Without a swing that ends against the left edge, the bounds checks above could pass with no
    // pushing back at all.
    EXPECT_TRUE(pushedBack);
}

TEST(PuzzlePlay, ADropSoundsByWhatThePieceDid) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    const PuzzleSolution& solution = *table.solver->Solution();
    // Placed: the solver's laying ends with the drop into the outline.
    table.solver->beforeLetGo = [&] { table.Mark(); };
    ASSERT_TRUE(table.solver->Lay(0, 1));
    EXPECT_EQ(table.Sounds(1200), 1);
    EXPECT_EQ(table.Sounds(1203), 0);
    // Moved and not placed.
    TangramPiece* square = table.Row(kSquare);
    const Point grip = table.GrabBody(square);
    table.DragTopLeftTo(grip, Point{i16(TopLeftOf(square).x - 40), TopLeftOf(square).y});
    // Marked after the drag for the same reason: the counts below belong to the release alone.
    table.Mark();
    table.solver->Release(table.solver->Pointer());
    EXPECT_EQ(table.Sounds(1203), 1);
    EXPECT_EQ(table.Sounds(1200), 0);
    EXPECT_FALSE(square->placed);
    // Turned and not placed: silent.
    TangramPiece* turned = table.Row(solution.pieces[1].row);
    ASSERT_TRUE(table.solver->GrabCorner(turned));
    table.solver->Swing(turned);
    table.Mark();
    table.solver->Release(table.solver->Pointer());
    EXPECT_EQ(table.Sounds(1203), 0);
    EXPECT_EQ(table.Sounds(1200), 0);
    EXPECT_EQ(table.Pile().front(), turned);
    EXPECT_EQ(screen->grabbed, nullptr);
    EXPECT_EQ(screen->dragMode, 0);
    // -1 stands for no corner held; the release has to reset it along with the grabbed piece and
    // the drag mode.
    EXPECT_EQ(turned->grabbedVertex, -1);
}

TEST(PuzzlePlay, ADropAtTheTopOfTheLayersRenumbersThePile) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* piece = table.Row(2);
    // One below the held piece's layer of 31800, so the next drop uses up the range and has to
    // renumber.
    screen->nextLayer = 31799;
    const Point grip = table.GrabBody(piece);
    table.DragTopLeftTo(grip, Point{i16(TopLeftOf(piece).x + 30), TopLeftOf(piece).y});
    table.solver->Release(table.solver->Pointer());
    const std::vector<TangramPiece*> pile = table.Pile();
    ASSERT_EQ(pile.size(), 7u);
    EXPECT_EQ(pile.front(), piece);
    // Seven pieces fill 905 down to 899: the front one at index 0 gets 905 and the last at index 6
    // gets 899. That leaves 906 as the next free layer.
    for (size_t i = 0; i < pile.size(); ++i) EXPECT_EQ(pile[i]->GetLayer(), i16(905 - i)) << i;
    // The others keep their order: the start order, top first.
    std::vector<TangramPiece*> others;
    // The test comes before the decrement, so the body sees rows 6 down to 0 and the unsigned
    // counter ends the loop without wrapping into it.
    for (u32 row = 7; row-- > 0;) {
        if (table.Row(row) != piece) others.push_back(table.Row(row));
    }
    EXPECT_EQ(std::vector<TangramPiece*>(pile.begin() + 1, pile.end()), others);
    EXPECT_EQ(screen->nextLayer, 906);
}

TEST(PuzzlePlay, HoveringHighlightsOnePieceAndShowsTheRotateCursorOverCorners) {
    PuzzleTable table;
    TNScreen* screen = table.screen;
    TangramPiece* square = table.Row(kSquare);
    TangramPiece* large = table.Row(kLargeTriangle);
    Point onSquare, onLarge, nowhere, squareCorner;
    // The points are looked up before any hovering. They stay valid through all the steps because
    // hovering does not move a piece.
    ASSERT_TRUE(table.solver->BodyPress(square, &onSquare));
    ASSERT_TRUE(table.solver->BodyPress(large, &onLarge));
    ASSERT_TRUE(FindPoint(
        square, [&](Point p) { return TopPieceAt(screen, p) == square && square->IsNearVertex(p); }, &squareCorner));
    ASSERT_TRUE(FindPoint(
        square, [&](Point p) { return !TopPieceAt(screen, p) && NearNoPiece(screen, p); }, &nowhere));
    struct Step {
        const char* what;
        Point at;
        TangramPiece* selected;
        int sounds;
        bool rotateCursor;
    };
    // The steps build on each other. The sound belongs to a highlight passing to another piece, so
    // moving from the square's middle to its corner is silent, leaving all pieces is silent, and
    // coming back from nothing sounds again.
    const Step steps[] = {
        {"onto the square", onSquare, square, 1, false},
        {"onto its corner", squareCorner, square, 0, true},
        {"onto the large triangle", onLarge, large, 1, false},
        {"off every piece", nowhere, nullptr, 0, false},
        {"back onto the square's corner", squareCorner, square, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        table.Mark();
        table.solver->Move(step.at);
        EXPECT_EQ(screen->selected, step.selected);
        EXPECT_EQ(table.Sounds(1204), step.sounds);
        for (TangramPiece* piece : table.Pile()) {
            EXPECT_EQ(HasSelectedColours(piece), piece == step.selected);
            EXPECT_EQ(HasRestColours(piece), piece != step.selected);
        }
        Sprite* cursor = step.rotateCursor ? static_cast<Sprite*>(screen->rotateCursor) : NormalCursor;
        EXPECT_EQ(GetAppCursor(), cursor);
    }
    // Held, the piece keeps the highlight wherever the pointer goes.
    const Point grip = table.GrabBody(square);
    // Marked after the grab, so that the zero at the end covers just the moves made with the piece
    // in hand.
    table.Mark();
    table.DragTopLeftTo(grip, TopLeftOf(large));
    table.solver->Move(nowhere);
    EXPECT_EQ(screen->selected, square);
    EXPECT_TRUE(HasSelectedColours(square));
    EXPECT_TRUE(HasRestColours(large));
    EXPECT_EQ(table.Sounds(1204), 0);
}
