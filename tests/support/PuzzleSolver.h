#pragma once
// Lays the puzzle shown on the puzzle screen's puzzle view by mouse input alone, as a
// child would: each piece is turned by circling one of its corners until it looks as
// the solution lays it, then pressed away from its corners and dragged next to its
// place, where the outline pulls it in, and let go. The solutions come from the data
// recipe's table, so the laid pieces cover the outline.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "tools/data/puzzle/PuzzleSolutions.h"

class ProgramDriver;
class PuzzleOutline;
class TangramPiece;
class TNScreen;

class PuzzleSolver {
  public:
    // The screen must show a freshly laid-out puzzle: its pieces are told apart by the
    // order of their first layers.
    PuzzleSolver(ProgramDriver& driver, TNScreen& screen);

    // The solution of the screen's current puzzle; null when the table has none.
    const PuzzleSolution* Solution() const { return solution_; }
    // The screen's piece of the start row (0 to 6).
    TangramPiece* PieceOfRow(u32 row) const;

    // Lays the solution's pieces from `first` on, `count` of them; false (with a
    // test failure) when a piece could not be laid.
    bool Lay(u32 first = 0, u32 count = kStartPieceCount);
    bool LayOne(const PieceLay& lay);
    // Turns the piece by its corners until it has the look of the laid piece.
    bool TurnToLook(TangramPiece* piece, const TangramPiece& wanted);
    // Drags the piece until its top-left corner is at the place, and lets go.
    bool MoveToPlace(TangramPiece* piece, Point place);

    // Where a press would grab the piece by a corner, and where it would grab it to
    // move it; false when there is no such point.
    bool CornerPress(TangramPiece* piece, Point* at) const;
    bool BodyPress(TangramPiece* piece, Point* at) const;
    // The offset of `by` pixels on each axis from the place toward the middle of the
    // outline's picture.
    Point Approach(TangramPiece* piece, Point place, i16 by) const;
    // The piece the screen would take for a press there: the topmost by its pixels,
    // else the first of the pile near a corner.
    TangramPiece* WouldGrab(Point at) const;

    // Presses a corner of the piece; false (with a test failure) when none is free.
    bool GrabCorner(TangramPiece* piece);
    // Swings the pointer on around the grabbed piece, far enough for one step.
    void Swing(TangramPiece* piece);

    // Input at a screen point, one pass of the program each.
    void Press(Point at);
    void Move(Point at);
    void Release(Point at);
    Point Pointer() const { return pointer_; }

    // Runs after each drag's last move, before the button is let go.
    std::function<void()> beforeLetGo;

  private:
    ProgramDriver& driver_;
    TNScreen& screen_;
    const PuzzleSolution* solution_ = nullptr;
    std::vector<TangramPiece*> rows_;
    std::vector<std::unique_ptr<TangramPiece>> laid_;
    Point pointer_{0, 0};
    double swingAngle_ = 0;
    double swingRadius_ = 0;
};

// Where the outline's picture stands on the screen.
Rect OutlinePicture(const PuzzleOutline& outline);
