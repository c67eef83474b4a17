/*
 * Turns the player's place and facing into pictures, working outwards from the nearest depth. Draw
 * first undoes what the last drawing left on the sprites, then reads one side code per depth until
 * something blocks the view, and empties the depths beyond. The gem comes last because it is shown
 * only where a depth has received a picture. Each redraw stops the repeating bob timer and starts
 * it again only if the gem is in view.
 */
#include "game/cave/CaveView.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "game/cave/FrameSprite.h"

namespace {

constexpr Point kPieceOffset{0, 15};
constexpr Point kStairsOffset{-15, 30};
constexpr Point kInPlace{0, 0};
constexpr i16 kGemCentreX = 332;
constexpr i16 kGemBottom = 248;
constexpr i16 kBobHighest = 186;
constexpr i16 kBobRise = 8;
constexpr i16 kBobTravel = 14;
constexpr double kBobSeconds = 1.0 / 9.0;

void HideSprite(Sprite* s) {
    if (s && s->IsShown()) s->Hide(false);
}

void ShowSprite(Sprite* s) {
    if (s && !s->IsShown()) s->Show(true);
}

template <class List>
void HideAll(const List& list) {
    for (Sprite* s : list) HideSprite(s);
}

template <class List>
void ShowAll(const List& list) {
    for (Sprite* s : list) ShowSprite(s);
}

void ClearOverride(FrameSprite* s) {
    s->paletteFrame = -1;
    s->overrideSlot = -1;
    s->alternateImage = nullptr;
}

TimerQueue* Timers() { return gApplication ? gApplication->timerQueue : nullptr; }

}  // namespace

// The maze is held by reference and has to outlive the view; the two tables are copied, but the
// sprites and images they point to are not.
CaveView::CaveView(CaveMaze& m, const CavePieces& p, const CaveViewSprites& s, EventHandler* target)
    : maze(m), pieces(p), sprites(s), bobTarget(target) {}

// The timer repeats without end and its event names this view, so it has to stop here.
CaveView::~CaveView() { StopBobbing(); }

void CaveView::Draw() {
    HideAll(sprites.markers);
    HideAll(sprites.lizards);
    HideAll(sprites.spiders);
    for (FrameSprite* s : sprites.pieces) ClearOverride(s);
    if (CaveCell* here = maze.PlayerCell()) here->visited = 1;
    bool inDarkness = false;
    i16 d = 0;
    while (d < i16(kCaveDepths)) {
        const u8 code = GetCellSide(maze.grid, maze.x, maze.y, maze.facing, d, maze.facing);
        const CaveCell* cell = CellAhead(maze.grid, maze.x, maze.y, maze.facing, d);
        MarkCellSeen(maze.grid, maze.x, maze.y, maze.facing, d);
        const bool stops = DrawDepth(d, code, cell, inDarkness);
        ++d;
        if (stops) break;
    }
    // A stop at depth 1 leaves d at 2, so depths 2 and 3 are emptied.
    for (; d < i16(kCaveDepths); ++d) ClearDepth(d);
    PlaceGem();
}

bool CaveView::DrawDepth(i16 d, u8 code, const CaveCell* cell, bool& inDarkness) {
    FrameSprite* piece = sprites.pieces[d];
    const bool dark = cell && cell->dark;
    const bool interior = dark && cell->darkInterior;
    // These codes are compared whole, before the low four bits are read as a shape and the high
    // four as a door.
    if (code == kSideWayOut || code == kSideStairsDown || code == kSideStairsUp) {
        if (code == kSideWayOut) ShowPiece(d, pieces.wayOut, kInPlace);
        if (code == kSideStairsDown) ShowPiece(d, pieces.stairsDown, kStairsOffset);
        if (code == kSideStairsUp) ShowPiece(d, pieces.stairsUp, kStairsOffset);
        sprites.doors[d]->SetImage(nullptr, false);
        return true;
    }
    if (code == kSideWall) {
        if (interior) {
            ShowPiece(d, pieces.darkness, kPieceOffset);
        } else {
            ShowPiece(d, pieces.sideWall, kInPlace);
            if (dark) {
                // ShowPiece has just set the frame to d, and the sprite uses the override slot
                // only while its frame equals paletteFrame.
                piece->paletteFrame = d;
                piece->overrideSlot = kDarkWallSlot;
            }
        }
        sprites.doors[d]->SetImage(nullptr, false);
        return true;
    }
    if (inDarkness || interior) {
        // Stays set for the rest of the drawing, so tunnels behind a dark one are dark too,
        // whatever their own cells say.
        inDarkness = true;
        ShowPiece(d, pieces.darkness, kPieceOffset);
    } else {
        ShowTunnel(d, code & 0x0F, dark);
    }
    if (code >> 4) {
        ShowDoor(d, code);
        return true;
    }
    sprites.doors[d]->SetImage(nullptr, false);
    return false;
}

void CaveView::ShowPiece(i16 d, AnimatedImage* image, Point offset) {
    FrameSprite* piece = sprites.pieces[d];
    // One image can serve several depths in the same drawing, as darkness does, so an image needs
    // the same offset at every call; only the frame, kept by the sprite, differs.
    if (image) image->MoveTo(i16(image->GetPlacementX() + offset.x), i16(image->GetPlacementY() + offset.y));
    piece->SetImage(image, false);
    piece->SetFrame(u16(d));
}

void CaveView::ShowTunnel(i16 d, u32 shape, bool mouth) {
    if (shape < 1 || shape > 10) {
        ShowPiece(d, nullptr, kInPlace);
        return;
    }
    const bool mirrored = shape > 5;
    // Shape 8 is mirrored with index 2, so as a dark mouth it draws through slot 62.
    const u32 index = mirrored ? shape - 6 : shape - 1;
    ShowPiece(d, mirrored ? pieces.mirroredTunnels[index] : pieces.tunnels[index], kPieceOffset);
    if (!mouth) return;
    FrameSprite* piece = sprites.pieces[d];
    piece->paletteFrame = d;
    piece->overrideSlot = kDarkTunnelSlot + i32(index);
    if (mirrored) piece->alternateImage = pieces.tunnels[index];
}

void CaveView::ShowDoor(i16 d, u8 code) {
    // DrawDepth calls this only when the high four bits are not zero, so the subtraction can't
    // wrap. High bits of 6 give kind 5, the mirrored door 1.
    const u32 kind = (code >> 4) - 1u;
    AnimatedImage* door = kind < 4 ? pieces.doors[kind] : kind < 8 ? pieces.mirroredDoors[kind - 4] : nullptr;
    if (door) door->MoveTo(i16(door->GetPlacementX() + kPieceOffset.x), i16(door->GetPlacementY() + kPieceOffset.y));
    sprites.doors[d]->SetImage(door, false);
    sprites.doors[d]->SetFrame(u16(d));
    if (d != 0) return;
    if (kind == 0 || kind == 4) ShowAll(sprites.lizards);
    if (kind == 1 || kind == 5) ShowAll(sprites.spiders);
    ShowDoneMarkers();
}

void CaveView::ShowDoneMarkers() {
    if (maze.currentClue >= maze.clueCount) return;
    const ClueEntry& clue = maze.clues[maze.currentClue];
    if (maze.x != clue.x || maze.y != clue.y || maze.facing != clue.facing) return;
    if (clue.group < 0 || u32(clue.group) >= maze.groupCount) return;
    const PuzzleGroup& group = maze.groups[clue.group];
    if (group.solved) return;
    for (u32 m = 0; m < group.markerCount; ++m) {
        if (group.markerDone[m] && group.markers[m] < sprites.markers.size()) {
            ShowSprite(sprites.markers[group.markers[m]]);
        }
    }
}

void CaveView::ClearDepth(i16 d) {
    sprites.pieces[d]->SetImage(nullptr, false);
    sprites.doors[d]->SetImage(nullptr, false);
}

void CaveView::PlaceGem() {
    if (sprites.gem) sprites.gem->SetImage(nullptr, false);
    HideSprite(sprites.pedestal);
    HideSprite(sprites.gemMagic);
    // Nothing bobs while no gem is in view.
    StopBobbing();
    const Point end = maze.pathEnd;
    if (maze.x != end.x && maze.y != end.y) return;
    Point p{maze.x, maze.y};
    i16 n = 0;
    while (!(p == end) && n < 4) {
        StepDirection(p, maze.facing);
        ++n;
    }
    // The walk stops after one step only on the end itself, since otherwise it goes on to four.
    if (n == 1 && sprites.pedestal) {
        // One less than the magic's 36 and two less than the gem's 37 at this distance.
        sprites.pedestal->SetLayer(35);
        ShowSprite(sprites.pedestal);
    }
    if (p == end && n < 4 && sprites.pieces[n]->GetImage()) ShowGem(n);
}

void CaveView::ShowGem(i16 n) {
    FrameSprite* gem = sprites.gem;
    if (!gem || !pieces.gems) return;
    // The gem is placed afresh on every drawing, so redrawing never moves it.
    gem->MoveTo(0, 0);
    gem->SetFrame(u16(level));
    pieces.gems->SetFrame(level);
    const Rect frame = *pieces.gems->GetFrameRect(-1);
    const i16 width = i16(frame.right - frame.left);
    const i16 height = i16(frame.bottom - frame.top);
    // Measured from where the frame now lies, so a repeat moves it by nothing. A frame 40 wide and
    // 38 high at (100, 50) moves by 332 - 20 - 100 = 212 and 248 - 38 - 50 = 160, which puts its
    // bottom on 248.
    pieces.gems->MoveBy(i16(kGemCentreX - width / 2 - frame.left), i16(kGemBottom - height - frame.top));
    gem->SetImage(pieces.gems, false);
    gem->SetLayer(i16((4 - n) * 10 + 7));
    if (AnimSprite* magic = sprites.gemMagic) {
        magic->SetLayer(i16((4 - n) * 10 + 6));
        ShowSprite(magic);
        magic->Play(0, 1000, 0, kPlayLoop);
    }
    StartBobbing();
}

void CaveView::StartBobbing() {
    StopBobbing();
    bobStep = -1;
    // A gem whose top is at 210 gets the limits 202 and 216; one at 190 gets 186 and 200.
    bobTop = std::max<i16>(i16(sprites.gem->GetVisibleBounds()->top - kBobRise), kBobHighest);
    bobBottom = i16(bobTop + kBobTravel);
    TimerQueue* timers = Timers();
    if (!timers) return;
    const Event tick = MakeEvent(bobTarget, this, kCaveBobEvent);
    bobTimer = timers->PostEvent(kBobSeconds, 0, &tick, bobTarget);
}

void CaveView::StopBobbing() {
    if (bobTimer == 0) return;
    if (TimerQueue* timers = Timers()) timers->CancelEvent(bobTimer);
    bobTimer = 0;
}

void CaveView::Bob() {
    FrameSprite* gem = sprites.gem;
    if (!gem || !gem->GetImage()) return;
    // The step turns before the move is made, so with limits 202 and 216 the top itself runs from
    // 203 to 215.
    const i16 y = i16(gem->GetVisibleBounds()->top + bobStep);
    // Turning on reaching or passing a limit: a tall gem starts above the top one.
    if ((bobStep < 0 && y <= bobTop) || (bobStep > 0 && y >= bobBottom)) bobStep = i16(-bobStep);
    gem->MoveBy(0, bobStep);
}
