/*
 * Builds a puzzle's starting set from constant descriptions. MakeStartPieces walks them in a fixed
 * order, and Make constructs each piece at its start point and then gives it its first turn. The
 * caller owns the pieces.
 */
#include "game/puzzle/model/StartPieces.h"

namespace {

enum class Turn { kNone, kClockwise, kCounterClockwise };

struct StartPiece {
    PieceKind kind;
    u8 sizeOrForm;
    u16 grabTolerance;
    Point start;
    Turn firstTurn;
};

// The start point is the top-left of the shape before its first turn, so the turned piece's bounds
// begin elsewhere. Pieces of equal size start 5 pixels apart on both axes.
constexpr StartPiece kTriangles[] = {
    {PieceKind::kTriangle, 1, 10, {72, 328}, Turn::kClockwise},
    {PieceKind::kTriangle, 1, 10, {77, 333}, Turn::kClockwise},
    {PieceKind::kTriangle, 2, 20, {67, 219}, Turn::kClockwise},
    {PieceKind::kTriangle, 4, 25, {97, 67}, Turn::kClockwise},
    {PieceKind::kTriangle, 4, 25, {102, 72}, Turn::kClockwise},
};
constexpr StartPiece kParallelogramForm1{PieceKind::kParallelogram, 1, 12, {472, 350}, Turn::kClockwise};
// One step counter-clockwise sets the rotation to -45, which shows the base shape turned 90 - 45 =
// 45 degrees clockwise.
constexpr StartPiece kParallelogramForm2{PieceKind::kParallelogram, 2, 12, {510, 229}, Turn::kCounterClockwise};
constexpr StartPiece kSquareStart{PieceKind::kSquare, 0, 15, {480, 67}, Turn::kNone};

std::unique_ptr<TangramPiece> Make(const StartPiece& s) {
    std::unique_ptr<TangramPiece> piece;
    const u8 fill = kPieceFillColour;
    const u8 outline = kPieceOutlineColour;
    switch (s.kind) {
        case PieceKind::kTriangle:
            piece = std::make_unique<TrianglePiece>(&s.start, s.sizeOrForm, fill, true, outline, s.grabTolerance);
            break;
        case PieceKind::kSquare:
            piece = std::make_unique<SquarePiece>(&s.start, fill, true, outline, s.grabTolerance);
            break;
        case PieceKind::kParallelogram:
            piece = std::make_unique<ParallelogramPiece>(&s.start, s.sizeOrForm, fill, true, outline, s.grabTolerance);
            break;
    }
    // Done after construction so that the virtual call reaches the shape's own stepping and
    // turning.
    if (s.firstTurn != Turn::kNone) piece->RotateStep(s.firstTurn == Turn::kClockwise);
    return piece;
}

}  // namespace

std::vector<std::unique_ptr<TangramPiece>> MakeStartPieces(const char* puzzleName) {
    std::vector<std::unique_ptr<TangramPiece>> pieces;
    for (const StartPiece& s : kTriangles) pieces.push_back(Make(s));
    // A null name gets the first form, and so does a capital 'T'.
    const bool secondForm = puzzleName && puzzleName[0] == 't';
    pieces.push_back(Make(secondForm ? kParallelogramForm2 : kParallelogramForm1));
    pieces.push_back(Make(kSquareStart));
    return pieces;
}
