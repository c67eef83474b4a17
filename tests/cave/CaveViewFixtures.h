#pragma once
// The view's world: plain pieces packed by the tools into a bare headless stage, one
// frame per depth, each a ring between the depth's rectangle and the next one's so
// that the depths behind show through; doors fill the opening. Every piece draws its
// own colour index through its own palette slot, so a pixel tells what drew it.
#include <memory>
#include <string>
#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Stage.h"
#include "game/cave/CaveView.h"
#include "game/cave/FillRect.h"
#include "game/cave/FrameSprite.h"
#include "tests/cave/CaveFloorFixtures.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/RgbPng.h"

// Colour indices of the pieces.
constexpr u8 kTunnelIndex = 10;  // + shape 1-5
constexpr u8 kWallIndex = 20;
constexpr u8 kDarkIndex = 2;
constexpr u8 kStairsUpIndex = 30;
constexpr u8 kStairsDownIndex = 31;
constexpr u8 kWayOutIndex = 32;
constexpr u8 kDoorIndex = 40;  // + kind 0-3
constexpr u8 kGemIndex = 50;
constexpr u8 kBackgroundIndex = 247;

// Palette slots as the maze screen fills them.
constexpr u32 kTunnelSlot = 16;  // + shape
constexpr u32 kDarknessSlot = 12;
constexpr u32 kWallSlot = 25;
constexpr u32 kDoorSlot = 26;
constexpr u32 kGemSlot = 16;
constexpr u32 kCreatureSlot = 22;

// The rectangle a depth's piece spans (d = 4 is the opening of depth 3).
Rect DepthRect(int d);

class CaveViewWorld : public DrawablesTest {
  protected:
    explicit CaveViewWorld(bool green6, u16 gemHeight = 30);
    ~CaveViewWorld() override;

    // Loads the floor at seed 1 and makes the view over it.
    void Load(const CaveFloorFile& file, u32 seed = 1);
    // The stage drawn whole into a fresh 640 x 480 picture.
    std::vector<u16> Picture();
    u16 PixelOf(u32 slot, u8 index);
    u16 PictureAt(const std::vector<u16>& picture, int x, int y) { return picture[size_t(y) * 640 + x]; }
    RgbPicture ToRgb(const std::vector<u16>& picture);

    AnimatedImage* Piece(const std::string& name, u8 index, u32 slot, bool ring, int firstDepth = 0);

    CaveMaze maze;
    CavePieces pieces;
    CaveViewSprites sprites;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<CaveView> view;
    EventLog bobs;
    std::vector<std::unique_ptr<AnimatedImage>> art;
    std::vector<std::unique_ptr<Sprite>> owned;
    bool green6;
};
