#pragma once
// The view's world without the test framework, for the tests and the benchmarks:
// plain pieces packed by the tools, one frame per depth, each a ring between the
// depth's rectangle and the next one's so that the depths behind show through; doors
// fill the opening. Every piece draws its own colour index through its own palette
// slot, so a pixel tells what drew it. The sprites stand on a bare stage.
#include <memory>
#include <string>
#include <vector>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Stage.h"
#include "game/cave/CaveView.h"

class PaletteManager;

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

struct CaveArtEntry {
    u32 type;
    std::string name;
    std::vector<u8> bytes;
};

// Every animation the scene loads; the gem's frames are gemHeight tall.
std::vector<CaveArtEntry> CaveSceneArt(u16 gemHeight);
// Slots 0-99 in distinct colours, the dark mouths' slots 60-65 at 40 per cent.
void InstallCavePalettes(PaletteManager* palettes);

// Loads the art (already among the resources) and builds the sprites on a stage.
class CaveScene {
  public:
    CaveScene();
    ~CaveScene();

    CavePieces pieces;
    CaveViewSprites sprites;
    std::unique_ptr<Stage> stage;

  private:
    AnimatedImage* Load(const std::string& name, u32 slot);
    void AddRow(const char* name, u32 count, i16 layer, std::vector<AnimSprite*>& out);

    std::vector<std::unique_ptr<AnimatedImage>> art_;
};
