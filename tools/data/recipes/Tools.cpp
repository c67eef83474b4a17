// A small group that exercises every drawing and coding path of the generator, with
// previews checked in: a change in the generator's output shows here first.
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/Recipes.h"

namespace {

// Palette indices. The glow takes six in a row, 40 to 45, so another colour must stay clear of
// those.
constexpr u8 kInk = 10, kSkin = 20, kFill = 30, kGlow = 40;  // kGlow .. kGlow + 5

DataPalette ToolsPalette() {
    DataPalette p("TL_Tools.act");
    p.Set(kInk, {20, 20, 40});
    p.Set(kSkin, {240, 200, 160});
    p.Set(kFill, {60, 120, 200});
    p.Ramp(kGlow, 6, {255, 240, 120}, {255, 120, 0});
    return p;
}

// Just the mouth and eyes vary; the size and margin are fixed, so the frames below can share one
// position.
Canvas Face(u8 mouth, bool eyes) {
    Canvas c(40, 40);
    c.Figure({{4, 4, 36, 36}, kSkin, kInk, mouth, eyes});
    return c;
}

}  // namespace

void BuildToolsGroup(DataBuild& data) {
    const DataPalette palette = ToolsPalette();
    data.AddPalette(palette);

    Canvas shapes(96, 48);
    shapes.Fill({2, 2, 30, 20}, kFill);
    shapes.Frame({34, 2, 62, 20}, kInk);
    shapes.Oval({66, 2, 94, 20}, kSkin);
    shapes.Line({2, 46}, {30, 24}, kInk);
    shapes.Polygon({{40, 46}, {48, 24}, {56, 46}}, kFill);
    // These are the six steps of the ramp set in ToolsPalette; the indices after 45 are not set
    // there.
    shapes.Glow({62, 24, 94, 46}, {kGlow, u8(kGlow + 1), u8(kGlow + 2), u8(kGlow + 3), u8(kGlow + 4), u8(kGlow + 5)});
    // The label shares the glow's rectangle and must be drawn after it, or the glow would cover
    // it.
    shapes.Label(data.LabelFont("Label12.fnt"), "Ok", {62, 24, 94, 46}, kInk);
    data.AddBitmap("BMPC", "TL_Shapes.bmc", shapes, palette);

    std::vector<AnimFrame> frames;
    frames.push_back({Face(0, true), 100, 50});
    frames.push_back({Face(3, true), 100, 50});
    frames.push_back({Face(0, false), 100, 50});
    // The same picture as the first frame, given again with an explicit last value.
    frames.push_back({Face(0, true), 100, 50, 0});
    data.AddAnimation("TL_Face.amc", frames, palette);

    data.AddSound("TL_Tune.afc", SynthTune({{523.25, 0.1}, {0, 0.05}, {659.25, 0.1}, {783.99, 0.2}}));
    data.AddSound("TL_Click.afc", SynthClick("TL_Click.afc"));
}
