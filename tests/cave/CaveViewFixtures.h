#pragma once
// The view's scene in the drawables tests' headless world, in either 16-bit layout.
#include <memory>
#include <vector>

#include "game/cave/FillRect.h"
#include "game/cave/FrameSprite.h"
#include "tests/cave/CaveFloorFixtures.h"
#include "tests/cave/CaveScene.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/RgbPng.h"

class CaveViewWorld : public DrawablesTest {
  protected:
    explicit CaveViewWorld(bool green6, u16 gemHeight = 30);
    ~CaveViewWorld() override;

    // Loads the floor at the seed and makes the view over it.
    void Load(const CaveFloorFile& file, u32 seed = 1);
    // The stage drawn whole into a fresh 640 x 480 picture.
    std::vector<u16> Picture();
    u16 PixelOf(u32 slot, u8 index);
    u16 PictureAt(const std::vector<u16>& picture, int x, int y) { return picture[size_t(y) * 640 + x]; }
    RgbPicture ToRgb(const std::vector<u16>& picture);

    CaveMaze maze;
    std::unique_ptr<CaveScene> scene;
    CavePieces& pieces;
    CaveViewSprites& sprites;
    Stage* stage;
    std::unique_ptr<CaveView> view;
    EventLog bobs;
    bool green6;

  private:
    static CaveScene* MakeScene(CaveViewWorld& world, u16 gemHeight);
};
