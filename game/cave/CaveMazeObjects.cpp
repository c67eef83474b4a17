// Puzzle objects: the hilite markers the child clicks, the group rules, the object
// falling apart when its groups are solved, and the gem's closing line.
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/model/CaveRules.h"

namespace {

constexpr i16 kMarkerLayer = 42;
constexpr i16 kImageDrop = 15;
constexpr u32 kMarkerSlot = 10;
constexpr u32 kMagicSlot = 15;
constexpr double kSolvedPause = 0.5;
constexpr double kClosingTickSeconds = 1.0 / 12.0;
constexpr double kOpeningSeconds = 2.0;
constexpr u16 kClosingTick = 13;  // the 14th tick acts
constexpr u16 kMagicSound = 3008;
constexpr u32 kMaxLookAhead = 4;
constexpr const char* kMagicNames[] = {"CV_Green_Magic.amc", "CV_Yellow_Magic.amc", "CV_Orange_Magic.amc",
                                       "CV_Red_Magic.amc"};
constexpr const char* kClosingLines[] = {"CVOnPath2", "CVOnPath1", "CVOnPath3"};

// The steps are the pixels a piece moves on each tick, x then y, and only the first count rows are
// used. The distance measured on one piece sets the number of ticks for all of them.
struct PieceRow {
    i16 steps[3][2];
    u32 count;
    u32 measured;  // the piece whose size gives the distance
    bool byWidth;
};
// By the door's shape k; back faces take the row of k - 4 mirrored.
constexpr PieceRow kPieceRows[4] = {
    {{{8, -8}, {-8, 0}, {8, 8}}, 3, 2, true},
    {{{0, -8}, {0, 8}, {0, 0}}, 2, 0, false},
    {{{0, 8}, {0, -8}, {0, 0}}, 2, 1, false},
    {{{-8, 0}, {8, 0}, {0, 0}}, 2, 1, true},
};

void HideIfShown(Sprite* s) {
    if (s->IsShown()) s->Hide(false);
}

// Kinds 2 and 3 share a sound, except in cave 26, where the first group has its own.
u16 MarkerSound(u8 kind, u32 cave, bool firstGroup) {
    if (kind == 2 || kind == 3) return cave == 26 && firstGroup ? 3001 : 3002;
    return kind == 1 ? 3003 : 3007;
}

u16 OpeningSound(u8 kind) {
    switch (kind) {
        case 0:
            return 3021;
        case 1:
            return 3019;
        case 2:
            return 3022;
        default:
            return 3020;
    }
}

}  // namespace

// Several sprites can share one image, as the markers do, and the image holds the place of
// whichever sprite used it last. The rect is therefore read only after this sprite has set the
// image up. A missing image or frame gives an empty rect.
Rect ShownFrameRect(AnimSprite* sprite) {
    AnimationBase* image = sprite->GetImage();
    if (!image) return Rect{0, 0, 0, 0};
    sprite->GetBounds();  // puts the image on the sprite's frame and place
    const Rect* r = image->GetFrameRect(-1);
    return r ? *r : Rect{0, 0, 0, 0};
}

void CaveMazeScreen::RemoveMarkers() {
    for (AnimSprite* m : markers) {
        if (stage) stage->RemoveDrawable(m, 1);
    }
    // The markers were handed over to the stage when they were added, so only the pointers are
    // dropped here.
    markers.clear();
}

void CaveMazeScreen::BuildHiliteMarkers() {
    RemoveMarkers();
    if (maze.groupCount == 0 || maze.hiliteNumber == kCaveNoHilite || !stage) return;
    char name[32];
    // The remainder keeps the number within two digits: 7 gives CV_Hilite07.amc.
    std::snprintf(name, sizeof name, "CV_Hilite%02u.amc", maze.hiliteNumber % 100);
    auto* image = new AnimatedImage(FourCC("ANMC"), name);
    image->SetPaletteSlot(kMarkerSlot);
    const u32 count = image->GetFrameCount();
    // With no frames there is no sprite to take the image over, so it has to be deleted here.
    if (count == 0) {
        delete image;
        return;
    }
    for (u32 n = 0; n < count; ++n) {
        // All the markers share one image and only the first owns it. A marker's place in the list
        // equals its frame, and the numbers in a puzzle group index this list. Each one stays
        // hidden until it is taken.
        auto* marker = new AnimSprite(image, n == 0, nullptr, kMarkerLayer);
        marker->SetFrame(n);
        marker->MoveBy(0, kImageDrop);
        marker->Hide(false);
        stage->AddDrawable(marker, 1);
        markers.push_back(marker);
    }
}

void CaveMazeScreen::HideMarkers() {
    for (AnimSprite* m : markers) HideIfShown(m);
}

// Handles one click on the object ahead, which must stand on the side the player faces. A hit
// shows one marker; the hit that solves a group clears the markers, and the object opens once
// neither group is left to solve.
void CaveMazeScreen::ActOnObjectAhead(Point click) {
    CaveCell* cell = maze.PlayerCell();
    if (!IsObjectSide(maze.SideAhead()) || !cell || cell->objectKind == kNoObject || cell->objectSide != maze.facing) {
        return;
    }
    const bool firstOpen = cell->firstGroup >= 0 && u32(cell->firstGroup) < maze.groupCount;
    const bool onFirst = firstOpen && !maze.groups[cell->firstGroup].solved;
    // The second group gets its turn when the first is solved or its index is out of range.
    const i8 g = onFirst ? cell->firstGroup : cell->secondGroup;
    if (g < 0 || u32(g) >= maze.groupCount) return;
    // The test passed to TakeMarker only says whether a marker lies under the click. It works on
    // hidden markers too, because their rect comes from the image.
    PuzzleGroup& group = maze.groups[g];
    // A marker number without a sprite can never be under the click.
    const i32 taken = TakeMarker(group, [&](u8 marker) {
        if (marker >= markers.size()) return false;
        const Rect r = ShownFrameRect(markers[marker]);
        return PointInRect(&click, &r);
    });
    if (taken < 0) return;
    PlaySound(MarkerSound(cell->objectKind, maze.caveNumber, g == cell->firstGroup));
    markers[group.markers[taken]]->Show(true);
    stage->Refresh(1);
    if (!group.solved) return;
    // Leaves the last marker on show for half a second before all of them are hidden.
    Wait(kSolvedPause);
    HideMarkers();
    // A group index out of range counts as solved. With a first group of 0 just solved and a
    // second of -1, the object opens at once; with a second group still open, the markers vanish
    // and the next clicks go to that group.
    const bool firstSolved =
        cell->firstGroup < 0 || u32(cell->firstGroup) >= maze.groupCount || maze.groups[cell->firstGroup].solved;
    const bool secondDone =
        cell->secondGroup < 0 || u32(cell->secondGroup) >= maze.groupCount || maze.groups[cell->secondGroup].solved;
    if (firstSolved && secondDone) OpenObject();
}

// Walks up to four cells ahead and stops at the path's end, then asks whether that end is the very
// next cell. With the end one cell ahead, p and next agree; with it two cells ahead, or under the
// player, they differ and the answer is no.
bool CaveMazeScreen::GuardsTheGem() {
    Point p{maze.x, maze.y};
    for (u32 n = 0; n < kMaxLookAhead && !maze.OnPathEnd(p); ++n) StepDirection(p, maze.facing);
    Point next{maze.x, maze.y};
    StepDirection(next, maze.facing);
    return maze.OnPathEnd(p) && p == next;
}

void CaveMazeScreen::MakeGemMagic() {
    // The view stops drawing what is deleted here.
    for (FrameSprite* s : pieceSprites) {
        AnimatedImage* image = s->GetImage();
        if (image && (image == wayOut || image == stairsUp || image == stairsDown)) s->SetImage(nullptr, false);
    }
    delete wayOut;
    delete stairsUp;
    delete stairsDown;
    // Pieces() copies these pointers for the next drawing, so they must not keep pointing at
    // deleted images.
    wayOut = stairsUp = stairsDown = nullptr;
    // A difficulty outside the four colours falls back to the first, as in LoadVisitArt.
    const u32 door = difficulty < 4 ? difficulty : 0;
    auto* magic = new AnimatedImage(FourCC("ANMC"), kMagicNames[door]);
    magic->SetPaletteSlot(kMagicSlot);
    magic->MoveBy(0, kImageDrop);
    gemMagic = new AnimSprite(magic, true, nullptr, 0);
    gemMagic->Hide(false);
    stage->AddDrawable(gemMagic, 1);
    // No wandering remarks are wanted from here on, since the closing line is to follow.
    CancelTimer(&wanderTimer);
}

void CaveMazeScreen::OpenObject() {
    const u8 code = maze.SideAhead();
    if (!IsObjectSide(code)) return;
    // Done before the redraw, because DrawCaveView hands gemMagic to the view.
    if (GuardsTheGem() && !gemMagic) MakeGemMagic();
    // The layer, the picture and the creatures' visibility are all read before the redraw below,
    // which may change them once the side is open.
    const i16 layer = doorSprites[0]->GetLayer();
    AnimatedImage* picture = doorSprites[0]->GetImage();
    lizardsWereShown = lizards[0]->IsShown() ? 1 : 0;
    spidersWereShown = spiders[0]->IsShown() ? 1 : 0;
    openingCell = Point{maze.x, maze.y};
    // Clears the upper four bits, which hold the object's shape, and keeps the lower four: 0x25
    // becomes 0x05. The old code is still needed by StartPieces.
    SetCellSide(maze.grid, maze.x, maze.y, maze.facing, 0, u8(code & 0x0F));
    DrawCaveView();
    const CaveCell* cell = maze.PlayerCell();
    PlaySound(OpeningSound(cell ? cell->objectKind : 0xFF));
    StartPieces(picture, layer, code);
}

void CaveMazeScreen::StartPieces(AnimatedImage* picture, i16 layer, u8 code) {
    // The upper four bits count shapes from 1: 0x20 gives k = 1, the second row. 0x60 gives k = 5,
    // the same row with its x steps mirrored.
    const u32 k = (code >> 4) - 1u;
    const PieceRow& row = kPieceRows[k % 4];
    const bool back = k >= 4;
    pieceCount = i16(row.count);
    for (u32 n = 0; n < row.count; ++n) {
        auto* piece = new FrameSprite(picture, false, nullptr, layer);
        piece->SetFrame(u16(n + 4));
        // Added without giving it to the stage, so EndObjectOpening has to delete the piece.
        stage->AddDrawable(piece, 0);
        pieces[n] = CaveOpeningPiece{piece, i16(back ? -row.steps[n][0] : row.steps[n][0]), row.steps[n][1]};
    }
    const Rect r = *pieces[row.measured].sprite->GetBounds();
    const i32 distance = (row.byWidth ? r.right - r.left : r.bottom - r.top) + 20;
    // Rounds up, since a tick moves a piece 8 pixels: a size of 100 gives a distance of 120 and 15
    // ticks, and 101 gives 121 and 16 ticks. The whole flight takes two seconds whatever its
    // length.
    openingTicks = (distance + 7) / 8;
    TimerQueue* timers = gApplication ? gApplication->timerQueue : nullptr;
    if (!timers || openingTicks <= 0) return;
    const Event tick = MakeEvent(this, this, kCaveOpeningTick);
    openingTimer = timers->PostEvent(kOpeningSeconds / openingTicks, 0, &tick, this);
}

void CaveMazeScreen::OpeningTick() {
    // Counted down before the test, so 15 ticks give 15 moves and the 16th call ends the opening.
    --openingTicks;
    if (openingTicks >= 0 && openingCell == Point{maze.x, maze.y} && pieceCount > 0) {
        for (i16 n = 0; n < pieceCount; ++n) pieces[n].sprite->MoveBy(pieces[n].dx, pieces[n].dy);
        return;
    }
    // The last tick, or the child walked off: the closing ticks follow.
    EndObjectOpening();
    // The closing ticks reuse openingTimer, so the repeating opening timer must be cancelled
    // before its number is overwritten.
    CancelTimer(&openingTimer);
    closingCounter = 0;
    openingCell = Point{kCaveNoOpening, kCaveNoOpening};
    if (TimerQueue* timers = gApplication ? gApplication->timerQueue : nullptr) {
        const Event tick = MakeEvent(this, this, kCaveOpeningEnd);
        openingTimer = timers->PostEvent(kClosingTickSeconds, 0, &tick, this);
    }
    if (gemMagic && gemMagic->IsShown()) PlaySound(kMagicSound);
}

// Does nothing when no pieces are flying, so both OpeningTick and Leave may call it.
void CaveMazeScreen::EndObjectOpening() {
    if (pieceCount > 0) {
        for (i16 n = 0; n < pieceCount; ++n) {
            if (stage) stage->RemoveDrawable(pieces[n].sprite, 1);
            delete pieces[n].sprite;
            pieces[n] = CaveOpeningPiece{};
        }
        pieceCount = 0;
        // The creatures that sat on the object go with it: the lizards if they were on show when
        // it opened, otherwise the spiders.
        if (lizardsWereShown) {
            for (AnimSprite* s : lizards) HideIfShown(s);
        } else if (spidersWereShown) {
            for (AnimSprite* s : spiders) HideIfShown(s);
        }
    }
}

void CaveMazeScreen::ClosingTick() {
    // Calls that find the counter at 0 to 12 only count. The one that finds 13 acts and cancels
    // the timer, a little over a second after the opening ended.
    const bool acts = closingCounter >= kClosingTick;
    ++closingCounter;
    if (!acts) return;
    if (soundManager && !soundManager->IsSoundPlaying(0)) soundManager->ReleaseSound(0);
    if (gemMagic && gemMagic->IsShown()) {
        // VoiceEnded sees this step when the line is over and then leaves the maze.
        voiceStep = kCaveVoiceClosing;
        Say(kClosingLines[RandomBelow(3)], CaptionPosition(0));
    }
    CancelTimer(&openingTimer);
}
