/*
 * Solves a puzzle in a closed loop: each mouse event is followed by a pass of the program, and the
 * piece's own state then decides the next event. The constructor looks up the solution by name,
 * orders the pieces by layer and builds the laid pieces they are compared with. LayOne turns a
 * piece before it drags it, since a turn changes the bounds that the drag is measured by. Press,
 * Move and Release keep pointer_ at the last point sent, and the drag steers from it.
 */
#include "tests/support/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramPiece.h"
#include "tests/support/ProgramDriver.h"

namespace {

constexpr u16 kFirstPieceLayerUsed = 899;
constexpr u16 kGrabbedPieceLayer = 31800;
// Each swing of the pointer around the piece is wide enough for one step.
constexpr double kSwing = 55 * 3.141592654 / 180;
constexpr double kMinSwingRadius = 40;
// 48 swings of 55 degrees are 2640 degrees, over seven full turns, so a look that never comes
// still ends the loop.
constexpr int kMaxSwings = 48;
// The drag goes in moves of at most this much on each axis.
constexpr int kDragStep = 24;
// How far from its place the piece is let go of to the outline's pull.
constexpr i16 kApproach = 3;
constexpr int kMaxNudges = 8;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The corners as seen from the top-left of the bounds, in a fixed order.
std::vector<Point> LookOf(const TangramPiece& piece) {
    const Rect& r = *const_cast<TangramPiece&>(piece).GetBounds();
    std::vector<Point> look;
    for (const Point& v : piece.vertices) look.push_back(Point{i16(v.x - r.left), i16(v.y - r.top)});
    // Sorting drops the corners' order, so a piece that looks the same after a turn matches
    // whatever its rotation says: a square turned by a quarter gives the same list.
    std::sort(look.begin(), look.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return look;
}

bool SameLook(const TangramPiece& a, const TangramPiece& b) { return LookOf(a) == LookOf(b); }

Point OnScreen(double x, double y) {
    return Point{i16(std::clamp(int(std::lround(x)), 0, kScreenWidth - 1)),
                 i16(std::clamp(int(std::lround(y)), 0, kScreenHeight - 1))};
}

Point TopLeft(TangramPiece* piece) {
    const Rect& r = *piece->GetBounds();
    return Point{r.left, r.top};
}

int StepToward(int from, int to) { return from + std::clamp(to - from, -kDragStep, kDragStep); }

// Offsets from a corner, nearest first, strictly inside the tolerance.
std::vector<Point> OffsetsWithin(u16 tolerance) {
    std::vector<Point> offsets;
    // A tolerance of 3 gives offsets from -2 to 2 on each axis, 25 in all, with (0,0) first; a
    // tolerance of 0 gives none.
    const int reach = int(tolerance) - 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) offsets.push_back(Point{i16(dx), i16(dy)});
    }
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](Point a, Point b) { return std::abs(a.x) + std::abs(a.y) < std::abs(b.x) + std::abs(b.y); });
    return offsets;
}

}  // namespace

PuzzleSolver::PuzzleSolver(ProgramDriver& driver, TNScreen& screen) : driver_(driver), screen_(screen) {
    const std::string name = screen.PuzzleName(screen.current);
    for (const PuzzleSolution& s : PuzzleSolutions) {
        if (name == s.name) solution_ = &s;
    }
    rows_.assign(screen.pieces.begin(), screen.pieces.end());
    // The order is fixed here, before a grab can change a layer. As u16, a layer with its top bit
    // set sorts last and not as a negative number.
    std::sort(rows_.begin(), rows_.end(),
              [](TangramPiece* a, TangramPiece* b) { return u16(a->GetLayer()) < u16(b->GetLayer()); });
    if (solution_) laid_ = LaySolution(*solution_);
}

TangramPiece* PuzzleSolver::PieceOfRow(u32 row) const { return row < rows_.size() ? rows_[row] : nullptr; }

bool PuzzleSolver::Lay(u32 first, u32 count) {
    if (!solution_) {
        ADD_FAILURE() << "no solution for " << screen_.PuzzleName(screen_.current);
        return false;
    }
    for (u32 i = first; i < first + count && i < kStartPieceCount; ++i) {
        if (!LayOne(solution_->pieces[i])) return false;
    }
    return true;
}

bool PuzzleSolver::LayOne(const PieceLay& lay) {
    TangramPiece* piece = PieceOfRow(lay.row);
    // laid_ is indexed by start row, not by the order of laying, and is empty without a solution.
    if (!piece || lay.row >= laid_.size()) {
        ADD_FAILURE() << "no piece of row " << int(lay.row);
        return false;
    }
    SCOPED_TRACE("piece of row " + std::to_string(lay.row));
    return TurnToLook(piece, *laid_[lay.row]) && MoveToPlace(piece, lay.place);
}

TangramPiece* PuzzleSolver::WouldGrab(Point at) const {
    // A drawable that is no piece makes the cast null, and the search goes on to the corners.
    if (auto* hit =
            dynamic_cast<TangramPiece*>(screen_.stage->FindDrawableAt(&at, kFirstPieceLayerUsed, kGrabbedPieceLayer))) {
        return hit;
    }
    for (TangramPiece* piece : screen_.pieces) {
        if (piece->IsNearVertex(at)) return piece;
    }
    return nullptr;
}

bool PuzzleSolver::CornerPress(TangramPiece* piece, Point* at) const {
    const std::vector<Point> offsets = OffsetsWithin(piece->grabTolerance);
    for (const Point& corner : piece->vertices) {
        for (const Point& d : offsets) {
            const Point p{i16(corner.x + d.x), i16(corner.y + d.y)};
            if (p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight) continue;
            // Both tests are needed: another piece on top could take the press, and a press on
            // this piece away from its corners would move it instead of turning it.
            if (WouldGrab(p) == piece && piece->IsNearVertex(p)) {
                *at = p;
                return true;
            }
        }
    }
    return false;
}

bool PuzzleSolver::BodyPress(TangramPiece* piece, Point* at) const {
    const Rect r = *piece->GetBounds();
    const Point centre{i16(std::trunc(piece->centreX)), i16(std::trunc(piece->centreY))};
    // The centre is tried first, but another piece can cover it; then every second pixel on each
    // axis of the bounds is tried.
    std::vector<Point> candidates{centre};
    for (i16 y = r.top; y < r.bottom; y = i16(y + 2)) {
        for (i16 x = r.left; x < r.right; x = i16(x + 2)) candidates.push_back(Point{x, y});
    }
    for (const Point& p : candidates) {
        if (WouldGrab(p) == piece && !piece->IsNearVertex(p) && piece->HitTest(&p)) {
            *at = p;
            return true;
        }
    }
    return false;
}

bool PuzzleSolver::GrabCorner(TangramPiece* piece) {
    Point press;
    if (!CornerPress(piece, &press)) {
        ADD_FAILURE() << "no corner of the piece can be grabbed";
        return false;
    }
    Press(press);
    swingAngle_ = std::atan2(press.y - piece->centreY, press.x - piece->centreX);
    // A corner near the centre would make the swings too short, so the pointer moves out to at
    // least 40 pixels, where 55 degrees carry it about 37 pixels.
    swingRadius_ = std::max(kMinSwingRadius, std::hypot(press.x - piece->centreX, press.y - piece->centreY));
    return true;
}

void PuzzleSolver::Swing(TangramPiece* piece) {
    swingAngle_ += kSwing;
    Move(OnScreen(piece->centreX + swingRadius_ * std::cos(swingAngle_),
                  piece->centreY + swingRadius_ * std::sin(swingAngle_)));
}

bool PuzzleSolver::TurnToLook(TangramPiece* piece, const TangramPiece& wanted) {
    if (SameLook(*piece, wanted)) return true;
    if (!GrabCorner(piece)) return false;
    for (int swing = 0; swing < kMaxSwings && !SameLook(*piece, wanted); ++swing) Swing(piece);
    // Let go even when the look was not reached, so that the button isn't held into the next
    // action.
    Release(Pointer());
    EXPECT_TRUE(SameLook(*piece, wanted)) << "rotation " << piece->rotation << ", wanted " << wanted.rotation;
    return SameLook(*piece, wanted);
}

bool PuzzleSolver::MoveToPlace(TangramPiece* piece, Point place) {
    Point press;
    if (!BodyPress(piece, &press)) {
        ADD_FAILURE() << "no pixel of the piece away from its corners can be grabbed";
        return false;
    }
    Press(press);
    const Point from = TopLeft(piece);
    // The grip is the pointer's place on the piece. With top-left (100,200), press (110,215),
    // place (300,120) and side (3,3), the target is (313,138), which puts the top-left at
    // (303,123).
    const Point grip{i16(press.x - from.x), i16(press.y - from.y)};
    const Point side = Approach(piece, place, kApproach);
    const i16 sx = side.x;
    const i16 sy = side.y;
    const Point target{i16(place.x + sx + grip.x), i16(place.y + sy + grip.y)};
    while (Pointer().x != target.x || Pointer().y != target.y) {
        Move(Point{i16(StepToward(Pointer().x, target.x)), i16(StepToward(Pointer().y, target.y))});
    }
    // The pull comes with the first move that would take the piece on from there.
    const Point inward{i16(sx > 0 ? -1 : 1), i16(sy > 0 ? -1 : 1)};
    // The moves alternate between one pixel inward and back, so each is a real change of position:
    // from target (313,138) with side (3,3) they go to (312,137), then (313,138).
    for (int nudge = 0; nudge < kMaxNudges && TopLeft(piece) != place; ++nudge) {
        const i16 d = nudge % 2 == 0 ? i16(1) : i16(0);
        Move(Point{i16(target.x + d * inward.x), i16(target.y + d * inward.y)});
    }
    const bool atPlace = TopLeft(piece) == place;
    EXPECT_TRUE(atPlace) << "left at " << TopLeft(piece).x << "," << TopLeft(piece).y;
    if (beforeLetGo) beforeLetGo();
    Release(Pointer());
    // The last piece solves the puzzle, and the puzzle view takes its pieces away.
    if (!screen_.outline) return atPlace;
    EXPECT_TRUE(piece->placed);
    return atPlace && piece->placed;
}

Rect OutlinePicture(const PuzzleOutline& outline) {
    const Point at = outline.origin;
    if (!outline.picture) return Rect{at.x, at.y, at.x, at.y};
    return Rect{at.x, at.y, i16(at.x + outline.picture->width), i16(at.y + outline.picture->height)};
}

Point PuzzleSolver::Approach(TangramPiece* piece, Point place, i16 by) const {
    const Rect area = OutlinePicture(*screen_.outline);
    const Rect& r = *piece->GetBounds();
    const i16 w = i16(r.right - r.left);
    const i16 h = i16(r.bottom - r.top);
    // The positive side is taken while the piece still fits in the picture there: with right edge
    // 400, place 350 and width 47 the sum is 400 and gives 3; width 48 gives -3.
    return Point{place.x + w + by <= area.right ? by : i16(-by), place.y + h + by <= area.bottom ? by : i16(-by)};
}

void PuzzleSolver::Press(Point at) {
    // The move gets a pass of its own, so the program sees the pointer there before the button
    // goes down; a press therefore takes two passes.
    Move(at);
    driver_.system().PressButton(at.x, at.y);
    driver_.Step();
}

void PuzzleSolver::Move(Point at) {
    pointer_ = at;
    driver_.MoveMouse(at.x, at.y);
    driver_.Step();
}

void PuzzleSolver::Release(Point at) {
    pointer_ = at;
    driver_.system().ReleaseButton(at.x, at.y);
    driver_.Step();
}
