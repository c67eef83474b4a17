/*
 * Sets up palettes, art and a scene in a headless world, puts a view over a loaded floor, and
 * turns the drawn stage into 16-bit or RGB pixels for tests to compare. Load must come before any
 * use of the view, which is empty until then.
 */
#include "tests/cave/CaveViewFixtures.h"

#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"

namespace {
constexpr Rect kScreen{0, 0, 640, 480};
}

CaveScene* CaveViewWorld::MakeScene(CaveViewWorld& world, u16 gemHeight) {
    InstallCavePalettes(world.display->GetPaletteManager());
    for (CaveArtEntry& entry : CaveSceneArt(gemHeight)) world.AddResource(entry.type, entry.name, entry.bytes);
    return new CaveScene();
}

// Pieces, sprites and stage are taken out of the scene, so the scene has to stay declared ahead of
// them in the class.
CaveViewWorld::CaveViewWorld(bool g6, u16 gemHeight)
    : DrawablesTest(g6),
      scene(MakeScene(*this, gemHeight)),
      pieces(scene->pieces),
      sprites(scene->sprites),
      stage(scene->stage.get()),
      green6(g6) {}

CaveViewWorld::~CaveViewWorld() {
    // The view was built on the scene's pieces and sprites, so it goes first.
    view.reset();
    scene.reset();
}

void CaveViewWorld::Load(const CaveFloorFile& file, u32 seed) {
    LoadFile(maze, file, seed);
    view = std::make_unique<CaveView>(maze, pieces, sprites, &bobs);
}

std::vector<u16> CaveViewWorld::Picture() {
    Canvas canvas(640, 480, 16);
    stage->DrawLayers(canvas.Port(), &kScreen, kStageMinLayer, kStageMaxLayer);
    std::vector<u16> out;
    for (u32 v : canvas.Area(kScreen)) out.push_back(u16(v));
    return out;
}

u16 CaveViewWorld::PixelOf(u32 slot, u8 index) {
    return display->GetPaletteManager()->GetPalette(slot)->table16[index];
}

RgbPicture CaveViewWorld::ToRgb(const std::vector<u16>& picture) {
    RgbPicture rgb{640, 480, {}};
    for (u16 p : picture) {
        const u8 r = u8((p >> (green6 ? 11 : 10)) & 31), b = u8(p & 31);
        const u8 g = green6 ? u8((p >> 5) & 63) : u8((p >> 5) & 31);
        // Copying the top bits into the low ones maps full 31 to 255, where a bare shift would
        // stop at 248.
        rgb.rgb.push_back(u8(r << 3 | r >> 2));
        rgb.rgb.push_back(green6 ? u8(g << 2 | g >> 4) : u8(g << 3 | g >> 2));
        rgb.rgb.push_back(u8(b << 3 | b >> 2));
    }
    return rgb;
}
