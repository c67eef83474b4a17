// The start-up logo's three variants: the maker's logo turning, the battle scene and
// Bolbo's close-up; Bolbo and the battle are the rhythm game's too.
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

// The logo turning: an oval that widens from edge-on to full face over 12 frames.
std::vector<AnimFrame> TurningLogo(DataBuild& data, const std::string& label) {
    std::vector<AnimFrame> frames;
    constexpr i16 kW = 240, kH = 160;
    for (u32 i = 0; i < 12; ++i) {
        const i16 w = i16(16 + (kW - 16) * i32(i) / 11);
        Canvas c = LabelledBox(data, w, kH, i % 2 ? kBody : kLight, i == 11 ? label : "", true);
        frames.push_back({c, i16(320 - w / 2), 160});
    }
    return frames;
}

void AddBattle(DataBuild& data) {
    const DataPalette palette = MakePalette("TR_Battle_Est.act", kOrange);
    data.AddPalette(palette);
    Canvas ship = LabelledBox(data, 140, 60, kBody, "Battle ship", true);
    data.AddAnimation("TR_Battle_establish.amc", MovingFrames(ship, 18, {-20, 300}, {520, 60}), palette);
}

// Bolbo's close-up, drawn to stand on the screen once moved 130 pixels down: 0-11 the
// entrance, 12 the held pose, 13 the extra (a waving hand), 14-24 more poses, 25-26
// the head, 27-35 the mouths of the talk table (27 closed).
void AddBolbo(DataBuild& data) {
    const DataPalette palette = MakePalette("TR_Bolbo.act", kGreen);
    data.AddPalette(palette);
    constexpr i16 kX = 220, kTop = 120, kW = 200, kH = 220;
    std::vector<AnimFrame> frames;
    for (u32 i = 0; i <= 12; ++i) {
        const i16 y = i16(kTop + (i < 12 ? (11 - i32(i)) * 20 : 0));
        frames.push_back({MentorFigure(data, kW, kH, {0, true, u8(i == 12 ? 1 : 0)}, "Bolbo"), kX, y});
    }
    frames.push_back({LabelledBox(data, 60, 60, kSkin, "Hand", true), 410, 170});
    for (u32 i = 14; i <= 24; ++i)
        frames.push_back({MentorFigure(data, kW, kH, {0, true, u8(i % 3)}, "Bolbo"), kX, kTop});
    const Rect head{kX + 40, kTop, kX + 160, kTop + 88};
    for (bool eyes : {false, true}) {
        Canvas c{u32(head.right - head.left), u32(head.bottom - head.top)};
        c.Figure({c.Bounds(), kSkin, kInk, 0, eyes});
        frames.push_back({c, head.left, head.top});
    }
    for (u8 m = 0; m < 9; ++m) {
        Canvas mouth(40, 22);
        mouth.Fill(mouth.Bounds(), kSkin);
        const i16 open = i16(2 + m * 2);
        mouth.Oval({i16(20 - 6 - m), i16(11 - open / 2), i16(20 + 6 + m), i16(11 + open / 2 + 1)}, kInk);
        frames.push_back({mouth, i16(head.left + 40), i16(head.top + 58)});
    }
    data.AddAnimation("TR_BO_Close.amc", frames, palette);
}

}  // namespace

void BuildLogoData(DataBuild& data) {
    const DataPalette logo = MakePalette("TS_Logo_3D.act", kGold);
    data.AddPalette(logo);
    data.AddAnimation("TS_Logo_3D.amc", TurningLogo(data, "Maker logo"), logo);
    data.AddAnimation("TS_Logo_3D_2.amc", TurningLogo(data, "Maker logo 2"), logo);
    AddBattle(data);
    AddBolbo(data);
    data.AddSound("TS_LogoShip.afc", SynthTune({{392.0, 0.15}, {523.25, 0.15}, {659.25, 0.3}}));
    data.AddSound("TS_ORVLogo.afc", SynthTune({{329.63, 0.15}, {440.0, 0.15}, {554.37, 0.3}}));
    data.AddSound("TR_ServokPopup.afc", SynthTune({{220.0, 0.1}, {0, 0.05}, {330.0, 0.1}, {440.0, 0.2}}));
}
