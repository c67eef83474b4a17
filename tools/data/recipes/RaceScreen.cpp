// The race screen's own art around the track: the grass, the panel along the bottom
// with the level tabs, the Go buttons and the race arrows, the announcer's mouth, the
// two riders, their flag bearers and heads, the finish banner and the glows, with
// the palettes of their slots and the screen palette.
#include <string>
#include <utility>
#include <vector>

#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Looks.h"
#include "tools/data/recipes/RaceMaps.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

constexpr Rect kPanel{0, kRaceTrackBottom, 640, 480};
constexpr Rect kGoButton{470, 432, 550, 472};
constexpr Rect kPrevious{90, 436, 134, 472};
constexpr Rect kNext{140, 436, 184, 472};
constexpr Rect kMouth{572, 430, 620, 474};
constexpr Rect kFinishBanner{250, 6, 390, 32};
constexpr Rect kHead{20, 150, 120, 270};
constexpr Rect kBearer{586, 300, 636, 400};
constexpr i16 kTabLeft = 312, kTabTop = 440, kTabWidth = 34, kTabHeight = 28, kTabGap = 4;
// The Ny rider's frames stand with this point on the track, as the screen anchors them.
constexpr Point kNyFoot{308, 270};
constexpr i16 kRiderWidth = 24, kRiderHeight = 28;
constexpr u32 kNyFrames = 79, kBOFrames = 65;
constexpr u32 kBearerFrames = 41;

// The palettes of the screen's slots, and the screen palette.
const std::pair<const char*, const Scheme*> kPalettes[] = {
    {"RA_Interface.act", &kGold},    {"RA_Levels.act", &kOrange},         {"RA_Select.act", &kPurple},
    {"RA_Level glow.act", &kYellow}, {"RA_Mouth.act", &kOrange},          {"RA_Grass.act", &kGreen},
    {"RA_Grallat.act", &kBlue},      {"RA_Rumbo.act", &kOrange},          {"RA_BO_Flag.act", &kOrange},
    {"RA_Ny_Flag.act", &kBlue},      {"RA_FinishLine.act", &kBlue},       {"RA_BO_Talk.act", &kOrange},
    {"RA_Ny_Talk.act", &kBlue},      {"RA_Level_Selected.act", &kYellow}, {"RA_Palette.pal", &kGreen},
};

DataPalette Palette(const std::string& name) {
    for (const auto& [n, scheme] : kPalettes) {
        if (name == n) return MakePalette(n, *scheme);
    }
    throw DataError(name + ": not a race screen palette");
}

Rect Tab(u32 level) {
    const i16 left = i16(kTabLeft + level * (kTabWidth + kTabGap));
    return {left, kTabTop, i16(left + kTabWidth), i16(kTabTop + kTabHeight)};
}

i16 W(const Rect& r) { return i16(r.right - r.left); }
i16 H(const Rect& r) { return i16(r.bottom - r.top); }

std::vector<AnimFrame> Numbered(DataBuild& data, const Rect& at, u32 count, const std::string& label, bool oval) {
    std::vector<AnimFrame> frames;
    for (u32 i = 0; i < count; ++i) {
        const u8 fill = i % 3 == 0 ? kBody : (i % 3 == 1 ? kLight : kAccent);
        frames.push_back(
            {LabelledBox(data, W(at), H(at), fill, label + " " + std::to_string(i), oval), at.left, at.top});
    }
    return frames;
}

std::vector<AnimFrame> Button(DataBuild& data, const Rect& r, const std::string& label) {
    return ButtonFrames(r.left, r.top, W(r), H(r), [&](Canvas& face, int) {
        face.Label(data.LabelFont("Label12.fnt"), label, face.Bounds(), kInk);
    });
}

void AddPanel(DataBuild& data) {
    Canvas grass(640, 480);
    grass.Gradient(grass.Bounds(), SkyColours());
    data.AddBitmap("BMPC", "RA_Grass.bmc", grass, Palette("RA_Grass.act"));
    Canvas panel(u32(W(kPanel)), u32(H(kPanel)));
    panel.Fill(panel.Bounds(), kShadow);
    panel.Frame(panel.Bounds(), kBody);
    data.AddBitmap("BMPC", "RA_Interface.bmc", panel, Palette("RA_Interface.act"), kPanel.left, kPanel.top);
    const DataPalette select = Palette("RA_Select.act");
    std::vector<AnimFrame> tabs, marks;
    for (u32 level = 0; level < 4; ++level) {
        const Rect r = Tab(level);
        Canvas key = ButtonFace(W(r), H(r), 0);
        key.Label(data.LabelFont("Label12.fnt"), std::to_string(level + 1), key.Bounds(), kInk);
        tabs.push_back({key, r.left, r.top});
        marks.push_back(GlowRing(r, 3));
    }
    data.AddAnimation("RA_Level_Selector.amc", tabs, select);
    data.AddAnimation("RA_Level_Selected.amc", marks, Palette("RA_Level_Selected.act"));
    data.AddAnimation("RA_Previous.amc", Button(data, kPrevious, "<"), select);
    data.AddAnimation("RA_Next.amc", Button(data, kNext, ">"), select);
    const DataPalette levels = Palette("RA_Levels.act");
    for (u32 level = 1; level <= 4; ++level) {
        data.AddAnimation("RA_Level_0" + std::to_string(level) + ".amc",
                          ButtonFrames(kGoButton.left, kGoButton.top, W(kGoButton), H(kGoButton), [](Canvas&, int) {}),
                          levels);
    }
    const AnimFrame ring = GlowRing(kGoButton, 6);
    data.AddBitmap("BMPC", "RA_Level_glow.bmc", ring.picture, Palette("RA_Level glow.act"), ring.x, ring.y);
    data.AddAnimation("RA_Mouth.amc", Numbered(data, kMouth, 5, "Mouth", true), Palette("RA_Mouth.act"));
    data.AddAnimation("RA_FinishLine.amc", Numbered(data, kFinishBanner, 2, "Finish", false),
                      Palette("RA_FinishLine.act"));
}

// A rider's frames; the Ny rider's stand off the animation's corner by its foot
// point, which a blank first corner frame keeps in place.
std::vector<AnimFrame> RiderFrames(DataBuild& data, u32 count, Point at, const std::string& name, bool corner) {
    std::vector<AnimFrame> frames =
        Numbered(data, {at.x, at.y, i16(at.x + kRiderWidth), i16(at.y + kRiderHeight)}, count, name, true);
    if (corner) frames.push_back({Canvas(1, 1), 0, 0});
    return frames;
}

void AddRiders(DataBuild& data) {
    const Point nyAt{i16(kNyFoot.x - kRiderWidth / 2), i16(kNyFoot.y - kRiderHeight)};
    data.AddAnimation("RA_Grallat.amc", RiderFrames(data, kNyFrames, nyAt, "Ny", true), Palette("RA_Grallat.act"));
    data.AddAnimation("RA_Rumbo.amc", RiderFrames(data, kBOFrames, {0, 0}, "BO", false), Palette("RA_Rumbo.act"));
    data.AddAnimation("RA_Ny_Flag.amc", Numbered(data, kBearer, kBearerFrames, "Ny flag", false),
                      Palette("RA_Ny_Flag.act"));
    data.AddAnimation("RA_BO_Flag.amc", Numbered(data, kBearer, kBearerFrames, "BO flag", false),
                      Palette("RA_BO_Flag.act"));
    data.AddAnimation("RA_Ny_Talk.amc", Numbered(data, kHead, 16, "Ny", true), Palette("RA_Ny_Talk.act"));
    data.AddAnimation("RA_BO_Talk.amc", Numbered(data, kHead, 18, "BO", true), Palette("RA_BO_Talk.act"));
}

// One glow a thing the introduction points at: the track, the flag bearers and the
// riders' corner. The screen goes on into "UI_Glows.amc" for the back and help
// buttons, so the strip holds these three and no more.
void AddIntroGlows(DataBuild& data) {
    const Rect pointed[] = {{40, 40, 600, 400}, kBearer, {20, 150, 120, 270}};
    std::vector<AnimFrame> glows;
    for (const Rect& r : pointed) glows.push_back(GlowRing(r, 4));
    // "Intro_Glows.act" is the framework's.
    data.AddAnimation("RA_Intro_Glows.amc", glows, MakePalette("Intro_Glows.act", kGold));
}

}  // namespace

void BuildRaceScreen(DataBuild& data) {
    for (const auto& [name, scheme] : kPalettes) data.AddPalette(MakePalette(name, *scheme));
    AddPanel(data);
    AddRiders(data);
    AddIntroGlows(data);
    data.AddVoices("race");
}
