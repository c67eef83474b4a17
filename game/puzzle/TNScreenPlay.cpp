// The mouse on the puzzle view: grabbing, dragging, turning and dropping the pieces,
// the hover highlight and the rotate cursor, and the solving of a puzzle.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramPiece.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u16 kGrabbedLayer = 31800;
constexpr u16 kTopRestingLayer = kGrabbedLayer - 1;

constexpr u8 kRestFill = 237;
constexpr u8 kRestOutline = 223;
constexpr u8 kSelectedFill = 223;
constexpr u8 kSelectedOutline = 248;

constexpr u16 kPlacedSound = 1200;
constexpr u16 kTurnSound = 1201;
constexpr u16 kSnapSound = 1202;
constexpr u16 kDroppedSound = 1203;
constexpr u16 kHoverSound = 1204;
constexpr u16 kSolvedSounds[] = {1220, 1221};

// The pieces stay clear of the puzzle view's frame by this much.
constexpr i16 kPlayMarginX = 20;
constexpr i16 kPlayMarginY = 10;
// A fitted piece ignores pulls up to this far on both axes.
constexpr i16 kFitHold = 10;

// Any key but the help key ends a help line and help mode; this one is no command.
constexpr u16 kEndHelpKey = 83;
constexpr double kCertificateDelay = 6.0;

// The registered keyed 8-bit blitter every piece at rest draws through.
constexpr u32 kKeyedBlitter = 1;

constexpr u8 kTurning = 2;
constexpr u8 kMoving = 1;

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

// x placed so that [x, x + size) lies within [low, high), the low edge winning.
i16 KeepWithin(i16 x, i16 size, i16 low, i16 high) {
    if (x < low) return low;
    if (x + size > high) return i16(high - size);
    return x;
}

// The fill first, then the outline, each drawn again on its own.
void SetPieceColours(TangramPiece* piece, u8 fill, u8 outline) {
    piece->fillColour = fill;
    piece->RenderImage();
    piece->SetChangeFlags(kSpriteLookChanged);
    piece->outlineColour = outline;
    piece->RenderImage();
    piece->SetChangeFlags(kSpriteLookChanged);
}

void SetPieceBlitter(TangramPiece* piece, Blitter* blitter) {
    piece->blitter = blitter;
    if (piece->image) piece->image->SetBlitter(blitter);
}

}  // namespace

bool TNScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    if (view == kTNThumbnailView) ChooseLevelAt(*where);
    if (view == kTNSolvedView) ClickOnPicture(where);
    if (view != kTNPuzzleView) return false;
    return PressOnPuzzle(*where);
}

bool TNScreen::PressOnPuzzle(Point where) {
    if (!inputEnabled || IsPuzzleSolved() || IsBusy()) return true;
    dragMode = 0;
    grabPoint = where;
    if (TangramPiece* piece = PieceAt(where, kGrabbedLayer)) {
        childActed = 1;
        Grab(piece, where);
        return true;
    }
    TangramPiece* piece = PieceNearCorner(where, false);
    if (!piece) return false;
    Grab(piece, where);
    return true;
}

void TNScreen::Grab(TangramPiece* piece, Point where) {
    grabbed = piece;
    Select(piece);
    dragMode = piece->GrabVertexAt(where) ? kTurning : kMoving;
    SetPieceBlitter(piece, dragBlitter);
    if (piece->placed && outline) outline->RemovePiece(piece);
    const Rect& r = *piece->GetBounds();
    grabOffset = Point{i16(where.x - r.left), i16(where.y - r.top)};
    piece->SetLayer(i16(kGrabbedLayer));
}

TangramPiece* TNScreen::PieceAt(Point where, u16 topLayer) const {
    if (!stage) return nullptr;
    return dynamic_cast<TangramPiece*>(stage->FindDrawableAt(&where, kFirstPieceLayer, topLayer));
}

// The pile is walked from the top, so the upper of two near pieces wins. A grab also
// records the corner and the pointer's bearing on the piece.
TangramPiece* TNScreen::PieceNearCorner(Point where, bool grab) {
    for (TangramPiece* piece : pieces) {
        if (grab ? piece->GrabVertexAt(where) : piece->IsNearVertex(where)) return piece;
    }
    return nullptr;
}

void TNScreen::Select(TangramPiece* piece) {
    if (piece == selected) return;
    if (selected) SetPieceColours(selected, kRestFill, kRestOutline);
    selected = piece;
    SetPieceColours(piece, kSelectedFill, kSelectedOutline);
}

void TNScreen::Deselect() {
    if (selected) SetPieceColours(selected, kRestFill, kRestOutline);
    selected = nullptr;
}

void TNScreen::MouseUp(Point*) {
    if (!inputEnabled || IsPuzzleSolved()) return;
    if (grabbed) {
        grabbed->grabbedVertex = -1;
        DropPiece();
    }
    grabbed = nullptr;
    dragMode = 0;
}

void TNScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    if (grabbed && dragMode == kMoving) {
        DragPiece(*where);
        return;
    }
    if (grabbed && dragMode == kTurning) {
        TurnPiece(*where);
        return;
    }
    if (!outline || IsPuzzleSolved() || !inputEnabled) {
        if (IsPuzzleSolved() && GetAppCursor() == rotateCursor) {
            Deselect();
            SetAppCursor(NormalCursor);
        }
        return;
    }
    HoverAt(*where);
}

void TNScreen::HoverAt(Point where) {
    TangramPiece* piece = PieceAt(where, kTopRestingLayer);
    if (!piece) piece = PieceNearCorner(where, true);
    if (piece && piece != selected) {
        PlaySound(kHoverSound);
        Select(piece);
    } else if (!piece) {
        Deselect();
    }
    SetAppCursor(piece && piece->GrabVertexAt(where) ? rotateCursor : NormalCursor);
}

void TNScreen::DragPiece(Point where) {
    const Rect& back = *puzzleBackground->GetBounds();
    const Rect area{i16(back.left + kPlayMarginX), i16(back.top + kPlayMarginY), i16(back.right - kPlayMarginX),
                    i16(back.bottom - kPlayMarginY)};
    const Rect now = *grabbed->GetBounds();
    const i16 w = Width(now);
    const i16 h = Height(now);
    i16 x = KeepWithin(i16(where.x - grabOffset.x), w, area.left, area.right);
    i16 y = KeepWithin(i16(where.y - grabOffset.y), h, area.top, area.bottom);
    const Rect& button = *puzzleIndexButton->GetBounds();
    const Rect piece{x, y, i16(x + w), i16(y + h)};
    Rect overlap;
    if (IntersectRect(&piece, &button, &overlap)) {
        // Out sideways or upward, whichever is shorter; sideways on a tie.
        const i16 dx = overlap.left > piece.left ? i16(overlap.left - piece.right) : i16(button.right - overlap.left);
        const i16 dy = piece.bottom > button.top ? i16(button.top - piece.bottom) : i16(0);
        if (std::abs(dx) <= std::abs(dy)) {
            x = i16(x + dx);
        } else {
            y = i16(y + dy);
        }
    }
    if (x == now.left && y == now.top) return;
    Point snap{0, 0};
    // The snap is sought where the piece lies, before this move.
    if (outline && outline->FindSnap(grabbed, &snap)) {
        if (snap.x != 0 || snap.y != 0) {
            grabbed->MoveBy(snap.x, snap.y);
            PlaySound(kSnapSound);
            return;
        }
        if (std::abs(x - now.left) <= kFitHold && std::abs(y - now.top) <= kFitHold) return;
    }
    if (grabbed->VerticesInside(puzzleBackground, x, y)) grabbed->MoveTo(x, y);
}

void TNScreen::TurnPiece(Point where) {
    const i8 turn = grabbed->TurnForDrag(where);
    if (turn != 0) {
        PlaySound(kTurnSound);
        grabbed->RotateStep(turn == 1);
    }
    KeepPieceOnStage();
}

void TNScreen::KeepPieceOnStage() {
    const Rect& s = *stage->GetBounds();
    const Rect r = *grabbed->GetBounds();
    const i16 x = KeepWithin(r.left, Width(r), s.left, s.right);
    const i16 y = KeepWithin(r.top, Height(r), s.top, s.bottom);
    if (x != r.left || y != r.top) grabbed->MoveTo(x, y);
}

void TNScreen::DropPiece() {
    SetPieceBlitter(grabbed, GetBlitter(kKeyedBlitter));
    grabbed->SetLayer(i16(nextLayer));
    ++nextLayer;
    if (nextLayer >= kGrabbedLayer) RenumberPieces();
    if (outline && RectsOverlap(outline->GetBounds(), grabbed->GetBounds())) outline->PlacePiece(grabbed);
    if (grabbed->placed) {
        PlaySound(kPlacedSound);
        MaybeEncourage();
    } else if (dragMode != kTurning) {
        PlaySound(kDroppedSound);
    }
    pieces.Resort(pieces.Find(grabbed));
    grabbed = nullptr;
    dragMode = 0;
    if (IsPuzzleSolved()) SolvePuzzle();
}

void TNScreen::SolvePuzzle() {
    // The highlight goes; selected still names the piece until the puzzle is cleared.
    if (selected) SetPieceColours(selected, kRestFill, kRestOutline);
    for (u16 sound : kSolvedSounds) PlaySound(sound);
    progress.SetSolved(current);
    KeyDown(kEndHelpKey, 0);
    if (AllPuzzlesSolved() && !certificateButton) {
        CreateCertificateButton();
        PostToSelf(this, kScreenCertificatePressed, kCertificateDelay);
    }
    u8 bytes[PuzzleProgress::kSize];
    progress.Write(bytes);
    if (PlayerDataFile* player = TheApp()->playerFile) player->Put(PuzzleProgress::kKey, bytes, sizeof bytes);
    ShowView(kTNSolvedView);
}

bool TNScreen::IsPuzzleSolved() const { return outline && outline->IsSolved(); }

void TNScreen::RenumberPieces() {
    std::vector<TangramPiece*> pile(pieces.begin(), pieces.end());
    std::stable_sort(pile.begin(), pile.end(),
                     [](TangramPiece* a, TangramPiece* b) { return u16(a->GetLayer()) < u16(b->GetLayer()); });
    nextLayer = kFirstPieceLayer;
    for (TangramPiece* piece : pile) piece->SetLayer(i16(nextLayer++));
}
