// The hub's establishing scene: the tower and ships over the panned planet, then the
// city where Telvo comes in and speaks. The city, its ships, its foreground and
// Telvo's intro figure serve the certificate screen too.
#include "tools/data/recipes/ShellArt.h"

namespace {

// Telvo in the city: 0 a glint before he comes, 1-5 his entrance, 6 rest, 7-8 a
// gesture, 9-19 the mouths laid over his face (9 closed).
constexpr Rect kTelvo{440, 220, 600, 440};

void AddTelvoIntro(DataBuild& data, const DataPalette& telvo) {
    const i16 w = i16(kTelvo.right - kTelvo.left), h = i16(kTelvo.bottom - kTelvo.top);
    std::vector<AnimFrame> frames;
    frames.push_back(
        {LabelledBox(data, 16, 16, kAccent, "", true), i16(kTelvo.left + w / 2 - 8), i16(kTelvo.bottom - 16)});
    for (u32 i = 1; i <= 5; ++i) {
        Canvas c = MentorFigure(data, w, h, {0, true, 0}, "Telvo");
        c.Clear({0, 0, w, i16(h - h * i32(i) / 5)});
        frames.push_back({c, kTelvo.left, kTelvo.top});
    }
    for (u8 arm : {0, 1, 2})
        frames.push_back({MentorFigure(data, w, h, {0, true, arm}, "Telvo"), kTelvo.left, kTelvo.top});
    // The mouth sits where MentorFigure draws it: low in the head.
    const i16 head = i16(std::min(w * 3 / 5, h * 2 / 5));
    const Rect mouth{i16(w / 2 - 16), i16(head * 3 / 5), i16(w / 2 + 16), i16(head * 3 / 5 + 20)};
    for (u8 m = 0; m < 11; ++m) {
        Canvas c{u32(mouth.right - mouth.left), u32(mouth.bottom - mouth.top)};
        c.Fill(c.Bounds(), kSkin);
        const i16 open = i16(1 + (m % 6) * 3);
        c.Oval({i16(8 - m % 4), i16(10 - open / 2), i16(24 + m % 4), i16(11 + open / 2)}, kInk);
        frames.push_back({c, i16(kTelvo.left + mouth.left), i16(kTelvo.top + mouth.top)});
    }
    data.AddAnimation("AS_Telvo_Intro.amc", frames, telvo);
}

// Ships pass the city: one across frames 10-32 (mid-screen at 21), one across 46-68
// (at 57); the other frames show a far ship drifting.
void AddIntroShips(DataBuild& data, const DataPalette& ships) {
    const Canvas near = LabelledBox(data, 120, 44, kBody, "Ship", true);
    const Canvas far = LabelledBox(data, 24, 10, kLight, "", true);
    std::vector<AnimFrame> frames;
    for (i32 i = 0; i < 99; ++i) {
        if (i >= 10 && i <= 32) {
            frames.push_back({near, i16(-120 + (i - 10) * 40), 120});
        } else if (i >= 46 && i <= 68) {
            frames.push_back({near, i16(760 - (i - 46) * 40), 160});
        } else {
            frames.push_back({far, i16(100 + i * 4), 60});
        }
    }
    data.AddAnimation("AS_Intro_Ships.amc", frames, ships);
}

}  // namespace

void BuildHubSceneData(DataBuild& data) {
    const DataPalette talmere = MakePalette("AS_EST_Talmere.act", kBlue);
    const DataPalette background = MakePalette("AS_Background.act", kBlue);
    const DataPalette ships = MakePalette("AS_Ships.act", kOrange);
    data.AddPalette(MakePalette("AS_Intro_Background.act", kGreen));
    // The tower and the ships stand over the planet, which the scene pans.
    data.AddBitmap("BMPC", "AS_EST_Tower.bmc", LabelledBox(data, 110, 300, kBody, "Tower"), talmere, 700, 180);
    data.AddAnimation("AS_Establish_Ships.amc",
                      MovingFrames(LabelledBox(data, 60, 20, kLight, "", true), 8, {620, 120}, {760, 100}), ships);
    Canvas city(640, 420);
    city.Gradient(city.Bounds(), SkyColours());
    for (i16 x = 0; x < 640; x += 56) city.Fill({x, i16(200 + (x * 7) % 90), i16(x + 48), 420}, kShadow);
    city.Label(data.LabelFont("Label16.fnt"), "Talmere city", {0, 340, 640, 380}, kLight);
    data.AddBitmap("BMPC", "AS_Intro_City.bmc", city, background, 0, 0);
    data.AddBitmap("BMPC", "AS_Intro_Background.bmc", LabelledBox(data, 640, 80, kBody, "Foreground"), background, 0,
                   400);
    AddIntroShips(data, ships);
    AddTelvoIntro(data, MakePalette("AS_Telvo.act", kGreen));
    data.PreviewScene("hub_scene", {{"AS_Intro_City.bmc"},
                                    {"AS_Intro_Ships.amc", 21},
                                    {"AS_Intro_Background.bmc"},
                                    {"AS_Telvo_Intro.amc", 6},
                                    {"AS_Telvo_Intro.amc", 12}});
}
