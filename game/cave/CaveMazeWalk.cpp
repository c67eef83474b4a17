// Walking the maze: steps, quarter turns and the stairs between floors. Every move
// runs to its end in busy waits that keep the stage ticking.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/Display.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/cave/CaveMap.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/StepFrame.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/HelpButton.h"

namespace {

constexpr u16 kBumpSound = 3000;
constexpr u16 kStairsDownSound = 3005;
constexpr u16 kFootstepSound = 3030;  // + 2r, then + 2r + 1
constexpr u32 kFootsteps = 5;
constexpr double kStepSeconds = 0.1;
constexpr double kFadeFrameSeconds = 1.0 / 32.0;
constexpr u32 kFadeFrames = 8;
constexpr i32 kFadeStep = 4;
constexpr i16 kTurnWidth = 640;
constexpr i16 kConnectorShift = 320;
constexpr i16 kConnectorLayer = 150;
// Live view sprites have to stay on layers 0 to 99, so that their copies land on 100 to 199 and a
// turn can scroll the two sets apart.
constexpr i16 kCopyLayerShift = 100;
constexpr i16 kScrollSteps = 4;
constexpr i16 kScrollRate = 15;
constexpr u32 kFacingWordFrames = 20;
constexpr Rect kWholeScreen{0, 0, 640, 480};
// Indexed by facing, clockwise from north, since a right turn adds 1.
constexpr const char* kFacingWords[4] = {"north", "east", "south", "west"};

// Walls, the way out and stairs stop a turn's connector.
bool ClosesTheView(u8 code) {
    return code == kSideWall || code == kSideWayOut || code == kSideStairsUp || code == kSideStairsDown;
}

}  // namespace

// The code of the side ahead picks the outcome; a closed side only plays the bump sound and leaves
// the position alone.
void CaveMazeScreen::StepForward() {
    const u8 code = maze.SideAhead();
    if (code == kSideWayOut) {
        LeaveMaze();
    } else if (code == kSideStairsDown || code == kSideStairsUp) {
        TakeStairs(code == kSideStairsDown ? 1 : -1);
    } else if (IsOpenSide(code)) {
        EndObjectOpening();
        PresentStep(maze.facing, false);
    } else {
        PlaySound(kBumpSound);
    }
}

void CaveMazeScreen::StepBack() {
    // The facing stays as it is while the child backs up: facing north (0), the side tested and
    // the move made are both south (2).
    const i16 behind = TurnDirection(maze.facing, 2);
    const u8 code = GetCellSide(maze.grid, maze.x, maze.y, behind, 0, behind);
    if (code == kSideWayOut) {
        LeaveMaze();
    } else if (code == kSideStairsDown || code == kSideStairsUp) {
        TakeStairs(code == kSideStairsDown ? 1 : -1);
    } else if (IsOpenSide(code)) {
        PresentStep(behind, true);
    } else {
        PlaySound(kBumpSound);
    }
}

void CaveMazeScreen::TakeStairs(i16 delta) {
    if (delta > 0) PlaySound(kStairsDownSound);
    StairsFadeOut();
    // The new floor may set another facing, so the old one is kept for the needle's sweep in
    // StairsFadeIn.
    const i16 before = maze.facing;
    maze.TakeStairs(delta);
    // Builds the new floor's markers, clues and view while the darkness from StairsFadeOut still
    // covers the stage.
    FloorLoaded();
    StairsFadeIn(before, maze.facing);
}

// A step forward draws the step picture before the move, a step back after it.
void CaveMazeScreen::PresentStep(i16 dirOfMove, bool viewFirst) {
    auto move = [&] {
        Point p{maze.x, maze.y};
        StepDirection(p, dirOfMove);
        maze.x = p.x;
        maze.y = p.y;
        DrawCaveView();
    };
    if (viewFirst) move();
    // One draw picks a matching pair of sounds: r = 3 plays 3036 as the step starts and 3037 as it
    // ends.
    const u32 r = RandomBelow(kFootsteps);
    PlaySound(u16(kFootstepSound + 2 * r));
    if (view) DrawStepFrame(*view, StepOverlays());
    // The deadline is set before a forward move redraws the view, so that work counts towards the
    // 0.1 seconds instead of lengthening the step.
    const double t = GetSeconds() + kStepSeconds;
    if (!viewFirst) move();
    stage->Refresh(0);
    WaitUntil(t);
    if (Display* display = AppDisplay()) display->UpdateRect(0, 0, 640, 480);
    PlaySound(u16(kFootstepSound + 2 * r + 1));
}

std::vector<Drawable*> CaveMazeScreen::StepOverlays() {
    std::vector<Drawable*> overlays{visor, map};
    for (DrawableSprite* s : clueLines) overlays.push_back(s);
    for (AnimSprite* s : visorLines) overlays.push_back(s);
    if (needle) overlays.push_back(needle);
    for (DrawableSprite* s : compassLetters) {
        if (s) overlays.push_back(s);
    }
    if (backItem) overlays.push_back(backItem);
    if (helpButton) overlays.push_back(helpButton);
    // Pointers added unchecked above, such as the map or a clue line, may be null; they are
    // dropped here so the caller gets only real drawables.
    overlays.erase(std::remove(overlays.begin(), overlays.end(), nullptr), overlays.end());
    return overlays;
}

void CaveMazeScreen::WaitUntil(double t) {
    const double now = GetSeconds();
    // A deadline already past returns at once, so Wait never gets a negative time.
    if (t > now) Wait(t - now);
}

// Copies of the old view and the redrawn live sprites are laid side by side and scrolled together
// by one screen width. The copies must be taken before the facing changes, because DrawCaveView
// reuses the live sprites.
void CaveMazeScreen::Turn(u16 code) {
    EndObjectOpening();
    const bool right = code == 7;
    const i16 newFacing = TurnDirection(maze.facing, right ? 1 : -1);
    // Both the old and the new direction must be free of walls, stairs and the way out for the
    // connector to appear.
    const bool needsConnector = !ClosesTheView(maze.SideAhead()) &&
                                !ClosesTheView(GetCellSide(maze.grid, maze.x, maze.y, newFacing, 0, newFacing));
    std::vector<FrameSprite*> copies = CopyView();
    if (needsConnector) {
        auto* bridge = new FrameSprite(connector, false, nullptr, kConnectorLayer);
        bridge->SetFrame(0);
        bridge->SetClip(kWholeScreen);
        // Half a screen towards the new view puts the connector across the seam between the two;
        // its layer, 150, makes it scroll with the copies.
        bridge->MoveBy(right ? kConnectorShift : i16(-kConnectorShift), 0);
        stage->AddDrawable(bridge, 0);
        copies.push_back(bridge);
    }
    if (maze.mazeLoaded && needle) {
        // The needle has two frames per quarter turn. Right from west (3) plays 6 to 8; left from
        // north (0) gives a new facing of 3 and plays the same frames backwards, so neither
        // crosses a wrap.
        const u32 from = u32(2 * (right ? maze.facing : newFacing));
        PlayNeedle(from, from + 2, right);
    }
    maze.facing = newFacing;
    DrawCaveView();
    const i16 dx = right ? kTurnWidth : i16(-kTurnWidth);
    // Only layers 0 to 99 move here, placing the new view just off screen. For a right turn it
    // starts at 640, the animation takes it by -512 to 128, and the last jump of -128 brings it to
    // 0 while the copies end at -640.
    stage->ScrollBy(dx, 0, 0, 0, 99);
    stage->AnimateScroll(i16(-(4 * dx / 5)), 0, kScrollSteps, kScrollRate, 0, 0, 199);
    stage->ScrollBy(i16(-(dx / 5)), 0, 0, 0, 199);
    // The copies and the connector belong to this turn: each leaves the stage before it is
    // deleted.
    for (FrameSprite* s : copies) {
        stage->RemoveDrawable(s, 1);
        delete s;
    }
    stage->Refresh(1);
    ShowFacingWord();
    hasTurned = 1;
}

// The piece and door sprites of every depth must exist, as they are read unchecked. The caller
// owns the returned copies, which are already on the stage.
std::vector<FrameSprite*> CaveMazeScreen::CopyView() {
    std::vector<FrameSprite*> copies;
    for (u32 d = 0; d < kCaveDepths; ++d) {
        for (FrameSprite* live : {pieceSprites[d], doorSprites[d]}) {
            auto* copy = new FrameSprite(live->GetImage(), false, nullptr, i16(live->GetLayer() + kCopyLayerShift));
            // Each depth uses the picture frame of its own index.
            copy->SetFrame(u16(d));
            copy->SetClip(kWholeScreen);
            if (live == pieceSprites[d]) {
                copy->paletteFrame = live->paletteFrame;
                copy->overrideSlot = live->overrideSlot;
            }
            stage->AddDrawable(copy, 0);
            copies.push_back(copy);
        }
    }
    return copies;
}

void CaveMazeScreen::PlayNeedle(u32 first, u32 last, bool forward) {
    needle->Play(first, last, 0, forward ? kPlayOnce : kPlayBackwardOnce);
}

void CaveMazeScreen::ShowFacingWord() { SetVisorLine(2, kFacingWords[maze.facing & 3], kFacingWordFrames); }

void CaveMazeScreen::FadeFrames() {
    // Eight frames of 1/32 second make a fade of at least a quarter of a second.
    for (u32 i = 0; i < kFadeFrames; ++i) {
        const double t = GetSeconds() + kFadeFrameSeconds;
        stage->Refresh(1);
        WaitUntil(t);
    }
}

// Leaves the darkness on the stage; StairsFadeIn must follow to take it off again.
void CaveMazeScreen::StairsFadeOut() {
    darknessGlow->SetFrame(0);
    stage->AddDrawable(darknessGlow, 0);
    darknessGlow->RunFromLow(kFadeStep);
    FadeFrames();
}

void CaveMazeScreen::StairsFadeIn(i16 oldFacing, i16 newFacing) {
    if (maze.mazeLoaded && needle) {
        // The lower frame always goes first and the flag gives the direction: from west (3) to
        // east (1) the needle plays 2 to 6 backwards.
        const bool forward = oldFacing <= newFacing;
        const u32 a = u32(2 * oldFacing);
        const u32 b = u32(2 * newFacing);
        PlayNeedle(forward ? a : b, forward ? b : a, forward);
    }
    darknessGlow->RunFromHigh(-kFadeStep);
    FadeFrames();
    darknessGlow->Hide(false);
    stage->RemoveDrawable(darknessGlow, 1);
    ShowFacingWord();
}
