#pragma once
// The three tangram shapes: right isosceles triangles of three sizes, the square and
// the parallelogram in two mirror forms. Each constructor lays its base shape out
// with its bounds at the position; none turns the piece.
#include "game/puzzle/model/TangramPiece.h"

class TrianglePiece : public TangramPiece {
  public:
    // Size 1 legs of 50, 2 of 70, 4 of 100; any other size counts as 1.
    TrianglePiece(const Point* position, u8 size, u8 fillColour, bool outlined, u8 outlineColour, u16 grabTolerance);
    // Turned about the box centre; the truncated centre stays where it was.
    void Rotate(double radians) override;
    PieceKind GetKind() const override { return PieceKind::kTriangle; }

    u8 size;
};

class SquarePiece : public TangramPiece {
  public:
    SquarePiece(const Point* position, u8 fillColour, bool outlined, u8 outlineColour, u16 grabTolerance);
    PieceKind GetKind() const override { return PieceKind::kSquare; }
    // Turns when the cursor has moved a sixteenth of a turn from the grabbed corner,
    // passing the grab to the next corner once it is past an eighth.
    i8 TurnForDrag(Point cursor) override;
    // 0 and 45 in turn, whatever the direction.
    void RotateStep(bool clockwise) override;
};

class ParallelogramPiece : public TangramPiece {
  public:
    // Form 1 or 2; any other form gives four corners at (0, 0).
    ParallelogramPiece(const Point* position, u8 form, u8 fillColour, bool outlined, u8 outlineColour,
                       u16 grabTolerance);
    void Rotate(double radians) override;
    PieceKind GetKind() const override { return PieceKind::kParallelogram; }
    // Kept within -135 to 135: a half turn looks the same, so it becomes 0 and the
    // grabbed corner moves to the one that now stands where it stood.
    void RotateStep(bool clockwise) override;

    u8 form;
};
