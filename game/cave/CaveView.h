#pragma once
// The first-person picture of the tunnel ahead: for each of four depths it chooses
// the animation and frame that a piece sprite and a door sprite show, darkness in
// dark stretches, the creatures of the door right ahead, the done markers of the clue
// being worked on and, at the end of the main path, the pedestal and the bobbing
// gem. The sprites and animations are the caller's; the view only sets them.
#include <vector>

#include "engine/core/Types.h"
#include "game/cave/model/CaveMaze.h"

class AnimatedImage;
class AnimSprite;
class EventHandler;
class FrameSprite;
class Sprite;
class Stage;

constexpr u32 kCaveBobEvent = 203;
constexpr u32 kCaveDepths = 4;

// Not owned.
struct CavePieces {
    AnimatedImage* tunnels[5] = {};
    AnimatedImage* mirroredTunnels[5] = {};
    AnimatedImage* doors[4] = {};  // object kinds 0-3; their backs, kinds 4-7, are mirrored
    AnimatedImage* mirroredDoors[4] = {};
    AnimatedImage* sideWall = nullptr;
    AnimatedImage* darkness = nullptr;
    AnimatedImage* stairsUp = nullptr;
    AnimatedImage* stairsDown = nullptr;
    AnimatedImage* wayOut = nullptr;
    AnimatedImage* gems = nullptr;  // one frame per level
};

// Not owned; any of the single sprites may be missing.
struct CaveViewSprites {
    Stage* stage = nullptr;  // whose background the step frame draws
    FrameSprite* pieces[kCaveDepths] = {};
    FrameSprite* doors[kCaveDepths] = {};
    FrameSprite* gem = nullptr;
    Sprite* pedestal = nullptr;
    AnimSprite* gemMagic = nullptr;
    std::vector<AnimSprite*> markers;  // marker n shows frame n
    std::vector<AnimSprite*> lizards;  // on doors of kinds 0 and 4
    std::vector<AnimSprite*> spiders;  // on doors of kinds 1 and 5
};

// Palette slots of dark mouths: tunnel shapes 1-5, then the side wall.
constexpr i32 kDarkTunnelSlot = 60;
constexpr i32 kDarkWallSlot = 65;

class CaveView {
  public:
    // Bobbing ticks go to bobTarget as event 203, which hands them to Bob.
    CaveView(CaveMaze& maze, const CavePieces& pieces, const CaveViewSprites& sprites, EventHandler* bobTarget);
    ~CaveView();
    CaveView(const CaveView&) = delete;
    CaveView& operator=(const CaveView&) = delete;

    // Chooses every sprite's picture for the player's place and facing, marking the
    // cells in view seen and the player's cell visited.
    void Draw();
    // One tick of the gem's bobbing.
    void Bob();
    void StopBobbing();

    CaveMaze& maze;
    CavePieces pieces;
    CaveViewSprites sprites;
    EventHandler* bobTarget;
    u32 level = 0;  // the gem's frame
    i16 bobStep = -1;
    i16 bobTop = 0;
    i16 bobBottom = 0;
    u16 bobTimer = 0;

  private:
    // The depth's piece and door for one side code; true when the view stops there.
    bool DrawDepth(i16 d, u8 code, const CaveCell* cell, bool& inDarkness);
    void ShowPiece(i16 d, AnimatedImage* image, Point offset);
    void ShowTunnel(i16 d, u32 shape, bool mouth);
    void ShowDoor(i16 d, u8 code);
    void ShowDoneMarkers();
    void ClearDepth(i16 d);
    void PlaceGem();
    void ShowGem(i16 n);
    void StartBobbing();
};
