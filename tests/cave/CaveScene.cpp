/*
 * Makes a test world for the cave view in two halves. The first draws plain images, packs them
 * into animations and hands them out as named entries with matching palettes. The second,
 * CaveScene, loads those animations by the same names and hangs sprites for them on a stage, so
 * the entries must be available as resources before a scene is built. DepthRect is the geometry
 * the pieces share.
 */
#include "tests/cave/CaveScene.h"

#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "game/cave/FillRect.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/MirroredImage.h"
#include "tools/lib/AnimationPacker.h"

namespace {

// Distinct colours for the indices, at the given brightness.
std::vector<PaletteEntry> Colours(double level) {
    // Each channel lies between 40 and 239 before scaling, so it fits a byte for levels up to 1.
    // Index 10 at full brightness gives 210, 210, 150.
    std::vector<PaletteEntry> colours(256);
    for (int i = 0; i < 256; ++i) {
        colours[i] = PaletteEntry{u8(((i * 97) % 200 + 40) * level), u8(((i * 57) % 200 + 40) * level),
                                  u8(((i * 31) % 200 + 40) * level), 0};
    }
    return colours;
}

IndexImage RingImage(int d, u8 index, bool ring, int notch) {
    const Rect outer = DepthRect(d);
    const Rect inner = DepthRect(d + 1);
    IndexImage image(u32(outer.right - outer.left), u32(outer.bottom - outer.top), index);
    // Plain pieces must leave before inner is used: doors reach d = 4, where the next rectangle is
    // inside out, with left 340 and right 300.
    if (!ring) return image;
    // The hole is given in screen coordinates and shifted into the image. At depth 0 it covers x
    // 40 to 319 and y 32 to 287 of a 360 by 320 image.
    for (int y = inner.top; y < inner.bottom; ++y) {
        for (int x = inner.left; x < inner.right; ++x) image.At(u32(x - outer.left), u32(y - outer.top)) = 0;
    }
    // A notch on the left makes left and right tell apart.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < notch; ++x) image.At(u32(x), u32(y)) = 0;
    }
    return image;
}

CaveArtEntry Packed(const std::string& name, const AnimationSpec& spec) {
    PackedAnimation packed = PackAnimation(spec);
    return CaveArtEntry{packed.type, name + ".amc", std::move(packed.bytes)};
}

// One frame per depth from firstDepth on, placed so that the view's move of (0, 15)
// puts frame d on the depth's rectangle.
CaveArtEntry Piece(const std::string& name, u8 index, bool ring, int firstDepth = 0) {
    AnimationSpec spec;
    // Tunnel shapes 1 to 5 get notches 4 to 20 pixels wide, which stay inside the ring's 40 pixel
    // border.
    const int notch = ring ? 4 * (index - kTunnelIndex) : 0;
    // Four frames in any case: with firstDepth 1, frame 0 belongs to depth 1 and frame 3 to depth
    // 4.
    for (int d = firstDepth; d < firstDepth + 4; ++d) {
        AnimationFrameSpec f;
        f.image = RingImage(d, index, ring, notch);
        f.format = 4;
        f.x = DepthRect(d).left;
        f.y = i16(DepthRect(d).top - 15);
        spec.frames.push_back(f);
    }
    return Packed(name, spec);
}

// Small squares in a row, one per frame.
CaveArtEntry Row(const std::string& name, u32 count, u8 index, i16 top) {
    AnimationSpec spec;
    for (u32 i = 0; i < count; ++i) {
        AnimationFrameSpec f;
        f.image = IndexImage(8, 8, index);
        f.format = 4;
        f.x = i16(10 * i);
        spec.frames.push_back(f);
    }
    spec.x = 250;
    spec.y = top;
    return Packed(name, spec);
}

}  // namespace

// Each depth moves in by 40 pixels left and right and 32 above and below. Depth 0 is 360 by 320
// and depth 4 is 40 by 64; beyond that the rectangle turns inside out.
Rect DepthRect(int d) { return Rect{i16(140 + 40 * d), i16(70 + 32 * d), i16(500 - 40 * d), i16(390 - 32 * d)}; }

std::vector<CaveArtEntry> CaveSceneArt(u16 gemHeight) {
    std::vector<CaveArtEntry> art;
    for (int k = 1; k <= 5; ++k) art.push_back(Piece("CV_Tunnel" + std::to_string(k), u8(kTunnelIndex + k), true));
    // Doors start at depth 1 because that rectangle is exactly the hole in the depth 0 ring.
    for (int k = 0; k < 4; ++k) art.push_back(Piece("CV_Door" + std::to_string(k + 1), u8(kDoorIndex + k), false, 1));
    art.push_back(Piece("CV_SideWall", kWallIndex, false));
    art.push_back(Piece("CV_BlackCave", kDarkIndex, false));
    art.push_back(Piece("CV_Stairs_Up", kStairsUpIndex, false));
    art.push_back(Piece("CV_Stairs_Down", kStairsDownIndex, false));
    art.push_back(Piece("CV_Entrance", kWayOutIndex, false));
    AnimationSpec gems;
    for (int level = 0; level < 10; ++level) {
        AnimationFrameSpec f;
        f.image = IndexImage(20, gemHeight, kGemIndex);
        f.format = 4;
        gems.frames.push_back(f);
    }
    art.push_back(Packed("CV_Green_Gems", gems));
    // The frame counts here must match those CaveScene passes to AddRow, which shows one frame per
    // sprite.
    art.push_back(Row("CV_LizardsAndBugs", 9, 60, 200));
    art.push_back(Row("CV_Spiders", 10, 70, 220));
    art.push_back(Row("CV_Hilite01", 4, 80, 240));
    return art;
}

void InstallCavePalettes(PaletteManager* palettes) {
    const std::vector<PaletteEntry> bright = Colours(1.0), dim = Colours(0.4);
    for (u32 slot = 0; slot < 100; ++slot) {
        palettes->SetPalette(slot, 0, 256, (slot >= 60 && slot <= 65 ? dim : bright).data());
    }
}

CaveScene::CaveScene() {
    for (u32 k = 0; k < 5; ++k) {
        // Shapes 1 to 5 take slots 17 to 21, which leaves slot 16 to the gems.
        pieces.tunnels[k] = Load("CV_Tunnel" + std::to_string(k + 1), kTunnelSlot + k + 1);
        art_.emplace_back(MakeMirroredAnimation(pieces.tunnels[k], 0));
        // art_ owns the images and pieces only borrows them. The pointers stay good when art_
        // grows, since only the owning pointers move.
        pieces.mirroredTunnels[k] = art_.back().get();
    }
    for (u32 k = 0; k < 4; ++k) {
        // The four doors share one slot and are told apart by their colour indices, 40 to 43.
        pieces.doors[k] = Load("CV_Door" + std::to_string(k + 1), kDoorSlot);
        art_.emplace_back(MakeMirroredAnimation(pieces.doors[k], 0));
        pieces.mirroredDoors[k] = art_.back().get();
    }
    pieces.sideWall = Load("CV_SideWall", kWallSlot);
    pieces.darkness = Load("CV_BlackCave", kDarknessSlot);
    pieces.stairsUp = Load("CV_Stairs_Up", 66);
    pieces.stairsDown = Load("CV_Stairs_Down", 67);
    pieces.wayOut = Load("CV_Entrance", 68);
    pieces.gems = Load("CV_Green_Gems", kGemSlot);

    stage = std::make_unique<Stage>(12, nullptr);
    stage->SetBackground(new FillRect(Rect{0, 160, 640, 345}, kBackgroundIndex), 1, 0);
    sprites.stage = stage.get();
    for (int d = 0; d < 4; ++d) {
        // Pieces take layers 43, 33, 23, 13 and doors 40, 30, 20, 10. The creatures at 41 and the
        // markers at 42 fall between the first piece and its door, and the pedestal at 35 between
        // that door and the second piece.
        sprites.pieces[d] = new FrameSprite(nullptr, false, nullptr, i16(43 - 10 * d));
        sprites.doors[d] = new FrameSprite(nullptr, false, nullptr, i16(40 - 10 * d));
        stage->AddDrawable(sprites.pieces[d], 1);
        stage->AddDrawable(sprites.doors[d], 1);
    }
    sprites.gem = new FrameSprite(nullptr, false, nullptr, 0);
    stage->AddDrawable(sprites.gem, 1);
    auto* pedestal = new AnimSprite(Load("CV_Hilite01", kCreatureSlot), false, nullptr, 35);
    pedestal->Hide(false);
    stage->AddDrawable(pedestal, 1);
    sprites.pedestal = pedestal;
    AddRow("CV_LizardsAndBugs", 9, 41, sprites.lizards);
    AddRow("CV_Spiders", 10, 41, sprites.spiders);
    AddRow("CV_Hilite01", 4, 42, sprites.markers);
    stage->ResumeUpdates();
}

CaveScene::~CaveScene() {
    // The stage must go first, because its sprites use images held by art_. Left to the default
    // order art_ would be destroyed before it, being declared last.
    stage.reset();
    art_.clear();
}

// Every call makes a new image, even for a name loaded before, so each can have its own slot. The
// result is borrowed from art_ and lives as long as the scene.
AnimatedImage* CaveScene::Load(const std::string& name, u32 slot) {
    art_.emplace_back(new AnimatedImage(FourCC("ANMC"), (name + ".amc").c_str()));
    art_.back()->SetPaletteSlot(slot);
    return art_.back().get();
}

// All sprites of a row share one image, and sprite i shows frame i, so the position in out is also
// the frame number. The stage must already exist.
void CaveScene::AddRow(const char* name, u32 count, i16 layer, std::vector<AnimSprite*>& out) {
    AnimatedImage* image = Load(name, kCreatureSlot);
    for (u32 i = 0; i < count; ++i) {
        auto* s = new AnimSprite(image, false, nullptr, layer);
        s->SetFrame(i);
        s->Hide(false);
        stage->AddDrawable(s, 1);
        out.push_back(s);
    }
}
