#pragma once
// The puzzle model's world: the drawables' application, display and packed resources,
// with the resource manager made the application's, and outlines built from pieces
// laid out on the screen.
#include <memory>
#include <string>
#include <vector>

#include "game/puzzle/model/OutlineShape.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramShapes.h"
#include "tests/drawables/DrawablesFixture.h"

class PuzzleTest : public DrawablesTest {
  protected:
    PuzzleTest();
    ~PuzzleTest() override;

    // Stores "<picture>_o.bmc" and "<points>.pts" made from the pieces; returns the
    // shape they were made from.
    OutlineShape AddOutline(const std::string& picture, const std::vector<TangramPiece*>& pieces,
                            const std::string& points = "");
    // Moves a piece from where it lay when the outline was made to the same place over
    // the outline (whose picture starts at `origin` on the screen).
    static void MoveOntoOutline(TangramPiece* piece, const OutlineShape& shape, Point origin);
};

// Pieces with a plain fill and outline, for fixtures.
std::unique_ptr<SquarePiece> Square(Point at, u16 tolerance = 15);
std::unique_ptr<TrianglePiece> Triangle(Point at, u8 size, u16 tolerance = 10);
std::unique_ptr<ParallelogramPiece> Parallelogram(Point at, u8 form, u16 tolerance = 12);

// Steps clockwise for positive counts, counter-clockwise for negative ones.
void Step(TangramPiece& piece, int steps);

// The corners of a piece relative to its bounds' top-left corner.
std::vector<Point> ShapeOf(const TangramPiece& piece);
