#include "tests/cave/CaveViewFixtures.h"

#include "engine/display/PaletteManager.h"
#include "engine/display/Palette.h"
#include "engine/resources/TypeCode.h"
#include "game/cave/MirroredImage.h"

namespace {

constexpr Rect kScreen{0, 0, 640, 480};

// Distinct colours for the indices; the dark mouths' slots at 40 per cent.
std::vector<PaletteEntry> Colours(double level) {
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
    if (!ring) return image;
    for (int y = inner.top; y < inner.bottom; ++y) {
        for (int x = inner.left; x < inner.right; ++x) image.At(u32(x - outer.left), u32(y - outer.top)) = 0;
    }
    // A notch on the left makes left and right tell apart.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < notch; ++x) image.At(u32(x), u32(y)) = 0;
    }
    return image;
}

}  // namespace

Rect DepthRect(int d) { return Rect{i16(140 + 40 * d), i16(70 + 32 * d), i16(500 - 40 * d), i16(390 - 32 * d)}; }

CaveViewWorld::CaveViewWorld(bool g6, u16 gemHeight) : DrawablesTest(g6), green6(g6) {
    PaletteManager* palettes = display->GetPaletteManager();
    const std::vector<PaletteEntry> bright = Colours(1.0), dim = Colours(0.4);
    for (u32 slot = 0; slot < 100; ++slot) {
        palettes->SetPalette(slot, 0, 256, (slot >= 60 && slot <= 65 ? dim : bright).data());
    }
    for (u32 k = 0; k < 5; ++k) {
        pieces.tunnels[k] = Piece("CV_Tunnel" + std::to_string(k + 1), u8(kTunnelIndex + k + 1), kTunnelSlot + k + 1,
                                  true);
        art.emplace_back(MakeMirroredAnimation(pieces.tunnels[k], 0));
        pieces.mirroredTunnels[k] = art.back().get();
    }
    for (u32 k = 0; k < 4; ++k) {
        pieces.doors[k] = Piece("CV_Door" + std::to_string(k + 1), u8(kDoorIndex + k), kDoorSlot, false, 1);
        art.emplace_back(MakeMirroredAnimation(pieces.doors[k], 0));
        pieces.mirroredDoors[k] = art.back().get();
    }
    pieces.sideWall = Piece("CV_SideWall", kWallIndex, kWallSlot, false);
    pieces.darkness = Piece("CV_BlackCave", kDarkIndex, kDarknessSlot, false);
    pieces.stairsUp = Piece("CV_Stairs_Up", kStairsUpIndex, 66, false);
    pieces.stairsDown = Piece("CV_Stairs_Down", kStairsDownIndex, 67, false);
    pieces.wayOut = Piece("CV_Entrance", kWayOutIndex, 68, false);
    AnimationSpec gems;
    for (int level = 0; level < 10; ++level) {
        AnimationFrameSpec f;
        f.image = IndexImage(20, gemHeight, kGemIndex);
        f.format = 4;
        gems.frames.push_back(f);
    }
    PackedAnimation packed = PackAnimation(gems);
    AddResource(packed.type, "CV_Green_Gems.amc", packed.bytes);
    art.emplace_back(new AnimatedImage(FourCC("ANMC"), "CV_Green_Gems.amc"));
    pieces.gems = art.back().get();
    pieces.gems->SetPaletteSlot(kGemSlot);

    stage = std::make_unique<Stage>(12, nullptr);
    stage->SetBackground(new FillRect(Rect{0, 160, 640, 345}, kBackgroundIndex), 1, 0);
    sprites.stage = stage.get();
    for (int d = 0; d < 4; ++d) {
        sprites.pieces[d] = new FrameSprite(nullptr, false, nullptr, i16(43 - 10 * d));
        sprites.doors[d] = new FrameSprite(nullptr, false, nullptr, i16(40 - 10 * d));
        stage->AddDrawable(sprites.pieces[d], 1);
        stage->AddDrawable(sprites.doors[d], 1);
    }
    sprites.gem = new FrameSprite(nullptr, false, nullptr, 0);
    stage->AddDrawable(sprites.gem, 1);
    sprites.pedestal = new BoxSprite(Rect{300, 250, 364, 270}, 35, 0x1234);
    sprites.pedestal->Hide(false);
    stage->AddDrawable(sprites.pedestal, 1);
    // Creatures and markers: one small square per frame, in a row.
    auto row = [&](const char* name, u32 count, u8 index, i16 top, i16 layer, std::vector<AnimSprite*>& out) {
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
        PackedAnimation p = PackAnimation(spec);
        AddResource(p.type, name, p.bytes);
        auto* image = new AnimatedImage(FourCC("ANMC"), name);
        image->SetPaletteSlot(kCreatureSlot);
        for (u32 i = 0; i < count; ++i) {
            auto* s = new AnimSprite(image, i == 0, nullptr, layer);
            s->SetFrame(i);
            s->Hide(false);
            stage->AddDrawable(s, 1);
            out.push_back(s);
        }
    };
    row("CV_LizardsAndBugs.amc", 9, 60, 200, 41, sprites.lizards);
    row("CV_Spiders.amc", 10, 70, 220, 41, sprites.spiders);
    row("CV_Hilite01.amc", 4, 80, 240, 42, sprites.markers);
    stage->ResumeUpdates();
}

CaveViewWorld::~CaveViewWorld() {
    view.reset();
    stage.reset();
    art.clear();
}

AnimatedImage* CaveViewWorld::Piece(const std::string& name, u8 index, u32 slot, bool ring, int firstDepth) {
    AnimationSpec spec;
    const int notch = index - kTunnelIndex;
    for (int d = firstDepth; d < firstDepth + 4; ++d) {
        AnimationFrameSpec f;
        f.image = RingImage(d, index, ring, ring ? 4 * notch : 0);
        f.format = 4;
        f.x = DepthRect(d).left;
        f.y = i16(DepthRect(d).top - 15);
        spec.frames.push_back(f);
    }
    PackedAnimation packed = PackAnimation(spec);
    EXPECT_TRUE(packed.error.empty()) << packed.error;
    AddResource(packed.type, name + ".amc", packed.bytes);
    art.emplace_back(new AnimatedImage(FourCC("ANMC"), (name + ".amc").c_str()));
    art.back()->SetPaletteSlot(slot);
    return art.back().get();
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
        rgb.rgb.push_back(u8(r << 3 | r >> 2));
        rgb.rgb.push_back(green6 ? u8(g << 2 | g >> 4) : u8(g << 3 | g >> 2));
        rgb.rgb.push_back(u8(b << 3 | b >> 2));
    }
    return rgb;
}
