// The race's establishing scene: a tall landscape that climbs into view with a bird
// and waterfalls, then the start line with both riders and a waterfall.
#include <utility>

#include "tools/data/lib/Looks.h"
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

// Taller than the screen, so that a fast machine has something to scroll: its bottom
// starts 176 pixels below the screen's and the bird takes off 32 pixels into the climb.
constexpr i16 kLandscapeHeight = 720;
constexpr u32 kBirdFrames = 12;
constexpr u32 kFallsFrames = 4;
constexpr u32 kRiderFrames = 6;

// The frames share one size and corner, so the picture stays put while its fill switches between
// two colours and its number counts up. Both counts used with it are even, so the colours still
// alternate when the last frame is followed by the first.
std::vector<AnimFrame> Flicker(DataBuild& data, const Rect& at, u32 count, const std::string& label) {
    std::vector<AnimFrame> frames;
    const i16 w = i16(at.right - at.left), h = i16(at.bottom - at.top);
    for (u32 i = 0; i < count; ++i) {
        frames.push_back(
            {LabelledBox(data, w, h, i % 2 ? kLight : kAccent, label + " " + std::to_string(i)), at.left, at.top});
    }
    return frames;
}

}  // namespace

void BuildRaceScene(DataBuild& data) {
    const DataPalette landscapeColours = MakePalette("RA_Establish.act", kGreen);
    data.AddPalette(landscapeColours);
    // The schemes here must match those given to MakePalette again below, or a picture would be
    // drawn for other colours than the palette added under the same name.
    const std::pair<const char*, const Scheme*> others[] = {{"RA_Start_Line.act", &kGreen},
                                                            {"RA_Waterfall.act", &kBlue},
                                                            {"RA_Est_Bird.act", &kBlue},
                                                            {"RA_bo_intro.act", &kOrange},
                                                            {"RA_ny_intro.act", &kBlue}};
    for (const auto& [name, scheme] : others) data.AddPalette(MakePalette(name, *scheme));
    Canvas landscape(640, u32(kLandscapeHeight));
    landscape.Gradient(landscape.Bounds(), SkyColours());
    // The ovals are 120 wide but only 80 apart, so neighbours overlap by 40 and form one ridge;
    // the last starts at 560 and runs over the right edge.
    for (i16 x = 0; x < 640; x += 80) landscape.Oval({x, 420, i16(x + 120), 600}, kShadow);
    landscape.Label(data.LabelFont("Label16.fnt"), "The hills before the race", {0, 620, 640, 660}, kLight);
    data.AddBitmap("BMPX", "RA_Establish.bmc", landscape, landscapeColours);
    // The falls stand in the tall landscape's coordinates, reaching down to y 620, and share its
    // palette instead of having one of their own.
    data.AddAnimation("RA_Est_WaterFalls.amc", Flicker(data, {60, 460, 110, 620}, kFallsFrames, "Falls"),
                      landscapeColours);
    // One picture serves all twelve frames; only its position changes, from the lower left to the
    // upper right.
    data.AddAnimation("RA_Est_Bird.amc",
                      MovingFrames(LabelledBox(data, 30, 14, kInk, "", true), kBirdFrames, {40, 300}, {600, 120}),
                      MakePalette("RA_Est_Bird.act", kBlue));
    Canvas start(640, 480);
    start.Gradient(start.Bounds(), SkyColours());
    // The riders' boxes below end at y 370, inside this strip, so both stand on the line.
    start.Fill({0, 360, 640, 372}, kLight);
    start.Label(data.LabelFont("Label16.fnt"), "The start line", {0, 400, 640, 440}, kInk);
    data.AddBitmap("BMPC", "RA_Start_Line.bmc", start, MakePalette("RA_Start_Line.act", kGreen));
    data.AddAnimation("RA_Waterfall.amc", Flicker(data, {520, 120, 580, 300}, kFallsFrames, "Falls"),
                      MakePalette("RA_Waterfall.act", kBlue));
    data.AddAnimation("RA_bo_intro.amc", Flicker(data, {160, 250, 260, 370}, kRiderFrames, "Bolbo"),
                      MakePalette("RA_bo_intro.act", kOrange));
    data.AddAnimation("RA_ny_intro.amc", Flicker(data, {320, 250, 420, 370}, kRiderFrames, "Nyee"),
                      MakePalette("RA_ny_intro.act", kBlue));
    // Listed from back to front: the backdrop comes first, or it would cover the falls and riders.
    // The names must be those added above.
    data.PreviewScene("race_scene",
                      {{"RA_Start_Line.bmc"}, {"RA_Waterfall.amc", 0}, {"RA_bo_intro.amc", 0}, {"RA_ny_intro.amc", 0}});
}
