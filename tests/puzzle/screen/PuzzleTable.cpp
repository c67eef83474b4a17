/*
 * Opens one puzzle from the thumbnail view and works its pieces with the mouse through a solver
 * built once the view has settled. GrabBody returns the press point less the piece's corner, and
 * DragTopLeftTo adds that grip back.
 */
#include "tests/puzzle/screen/PuzzleTable.h"

#include <gtest/gtest.h>

#include <algorithm>

PuzzleTable::PuzzleTable(const PuzzleSetup& setup, u32 puzzle) : run(setup) { Open(puzzle); }

void PuzzleTable::Open(u32 puzzle) {
    screen = run.Screen();
    run.Command(kTNFirstThumbnail + puzzle);
    run.SettleView();
    EXPECT_EQ(screen->view, kTNPuzzleView);
    solver = std::make_unique<PuzzleSolver>(run.driver, *screen);
}

std::vector<TangramPiece*> PuzzleTable::Pile() const { return {screen->pieces.begin(), screen->pieces.end()}; }

int PuzzleTable::Sounds(u16 id) const {
    const std::string name = "#" + std::to_string(id);
    // The mark is a position in the list, so the list must not be cleared between Mark and this
    // count.
    return int(std::count(run.lookups.asked.begin() + std::ptrdiff_t(mark_), run.lookups.asked.end(), name));
}

Point PuzzleTable::GrabBody(TangramPiece* piece) {
    Point press;
    EXPECT_TRUE(solver->BodyPress(piece, &press));
    solver->Press(press);
    // Read after the press, so the grip fits where the piece stands while held: a press at 110,
    // 125 on a corner at 100, 100 gives 10, 25.
    const Point at = TopLeftOf(piece);
    return Point{i16(press.x - at.x), i16(press.y - at.y)};
}

void PuzzleTable::DragTopLeftTo(Point grip, Point to) { solver->Move(Point{i16(to.x + grip.x), i16(to.y + grip.y)}); }

bool HasSelectedColours(const TangramPiece* piece) { return piece->fillColour == 223 && piece->outlineColour == 248; }

bool HasRestColours(const TangramPiece* piece) { return piece->fillColour == 237 && piece->outlineColour == 223; }

Point TopLeftOf(TangramPiece* piece) {
    const Rect& r = *piece->GetBounds();
    return Point{r.left, r.top};
}
