#pragma once
// The puzzle view of one puzzle, opened on the test set, with the solver's input at
// hand and the sounds the screen asks for counted from a mark.
#include <string>
#include <vector>

#include "game/puzzle/model/TangramPiece.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"
#include "tests/support/PuzzleSolver.h"

class PuzzleTable {
  public:
    explicit PuzzleTable(const PuzzleSetup& setup = {}, u32 puzzle = 0);

    // Opens the puzzle from the thumbnail view and waits for the view to settle.
    void Open(u32 puzzle);
    // The piece of the start row (0 small triangle ... 6 square), as first laid out.
    TangramPiece* Row(u32 row) const { return solver->PieceOfRow(row); }
    // The pile's order, top first.
    std::vector<TangramPiece*> Pile() const;

    // From here on Sounds counts the play-list ids asked for.
    void Mark() { mark_ = run.lookups.asked.size(); }
    int Sounds(u16 id) const;

    // Presses the piece away from its corners, moves the pointer so that the piece's
    // top-left corner would go to `to`, one pass, and keeps holding it.
    Point GrabBody(TangramPiece* piece);
    void DragTopLeftTo(Point grip, Point to);

    PuzzleScreenRun run;
    TNScreen* screen = nullptr;
    std::unique_ptr<PuzzleSolver> solver;

  private:
    size_t mark_ = 0;
};

bool HasSelectedColours(const TangramPiece* piece);
bool HasRestColours(const TangramPiece* piece);
Point TopLeftOf(TangramPiece* piece);
