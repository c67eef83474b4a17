// The hub: the sky, drifting clouds, the city and its foreground, the six activity
// buttons at their home points, the power-up, beam and scan, the passing ships, the
// exit face and Telvo with his overlay, and the hub's sounds and music.
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

struct ActivityButton {
    const char* prefix;
    const char* label;
    Rect at;  // the home point and the face's size
    Scheme scheme;
};
// None of the rectangles overlap, and a new or moved button should keep it so: the cave button
// ends at y 130 and the music button below it starts at 140.
constexpr ActivityButton kButtons[] = {
    {"MU", "Music", {60, 140, 220, 270}, kPurple}, {"TR", "Rhythm", {205, 0, 355, 130}, kOrange},
    {"CV", "Cave", {10, 10, 190, 130}, kBlue},     {"AB", "Sentences", {420, 200, 590, 320}, kGreen},
    {"RA", "Race", {230, 210, 400, 330}, kYellow}, {"TN", "Shape Puzzle", {370, 70, 520, 190}, kGold},
};
// Telvo stands below the buttons, between the race and the sentence buttons.
constexpr Rect kTelvo{250, 336, 390, 480};

void AddScenery(DataBuild& data, const DataPalette& background) {
    Canvas sky(640, 480);
    sky.Gradient(sky.Bounds(), SkyColours());
    data.AddBitmap("BMPC", "AS_Sky.bmc", sky, background);
    // Clouds that tile: each cloud lies wholly inside the strip.
    Canvas clouds(640, 90);
    // x takes 10, 160, 310 and 460, so the last cloud ends at 570 and the lowest at y 80, inside
    // the 640 x 90 strip. A cloud crossing the side would be cut off where the strip repeats.
    for (i16 x = 10; x < 600; x += 150) {
        clouds.Oval({x, i16(20 + x % 30), i16(x + 110), i16(70 + x % 20)}, kLight);
        clouds.Oval({i16(x + 30), i16(5 + x % 25), i16(x + 90), i16(50 + x % 25)}, kLight);
    }
    data.AddBitmap("BMPC", "AS_Clouds.bmc", clouds, background, 0, 30);
    Canvas city(640, 200);
    // Sixteen blocks with 6-pixel gaps. The tops run through 60, 80, 100, 120 and 140 and then
    // repeat: x 40 gives 520 % 100 = 20, so 80.
    for (i16 x = 0; x < 640; x += 40) city.Fill({x, i16(60 + (x * 13) % 100), i16(x + 34), 200}, kShadow);
    city.Label(data.LabelFont("Label16.fnt"), "City", {0, 170, 640, 200}, kLight);
    data.AddBitmap("BMPC", "AS_City.bmc", city, background, 0, 280);
    Canvas ground = LabelledBox(data, 640, 60, kBody, "Foreground");
    data.AddBitmap("BMPC", "AS_Background.bmc", ground, background, 0, 420);
}

// Frames 0 normal, 1 highlighted, 2 pressed, standing at the button's home point.
void AddButtons(DataBuild& data) {
    for (const ActivityButton& b : kButtons) {
        const DataPalette palette = MakePalette(std::string("AS_") + b.prefix + "_Button.act", b.scheme);
        data.AddPalette(palette);
        const i16 w = i16(b.at.right - b.at.left), h = i16(b.at.bottom - b.at.top);
        std::vector<AnimFrame> frames;
        for (int state = 0; state < 3; ++state) {
            Canvas c = LabelledBox(data, w, h, state == 2 ? kShadow : kBody, b.label, true);
            if (state == 1) c.Glow(c.Bounds(), {kAccent, kAccent, kLight});
            frames.push_back({c, b.at.left, b.at.top});
        }
        data.AddAnimation(std::string("AS_") + b.prefix + "_Button.amc", frames, palette);
    }
}

void AddEffects(DataBuild& data, const DataPalette& ships) {
    // BuildHubData adds the palette of this name, and those of the beam and the scan, from calls
    // of its own. Name and scheme must agree in both places, or the animation would be made with
    // other colours than the palette stored for it.
    const DataPalette power = MakePalette("AS_PowerUp.act", kYellow);
    data.AddAnimation("AS_PowerUp.amc",
                      DrawnFrames(
                          10, 400, 300,
                          [](Canvas& c, u32 i) {
                              // The radius grows from 20 to 182 over the ten frames. The last glow
                              // spans 18 to 382 across and 14 to 286 down, just inside the 400 x
                              // 300 canvas, so more frames or a bigger step need a larger canvas.
                              const i16 r = i16(20 + i * 18);
                              c.Glow({i16(200 - r), i16(150 - r * 3 / 4), i16(200 + r), i16(150 + r * 3 / 4)},
                                     {kAccent, kLight, kRamp});
                          },
                          [](u32) {
                              return Point{120, 20};
                          }),
                      power);
    data.AddAnimation("AS_Beam_Loop.amc",
                      DrawnFrames(
                          6, 40, 330,
                          [](Canvas& c, u32 i) {
                              // The width runs 12, 14, 16 twice over the six frames. The beam's
                              // middle, x 20 on a canvas placed at 300, is screen x 320, which is
                              // also the centre of kTelvo.
                              c.Fill({i16(14 - i % 3), 0, i16(26 + i % 3), 330}, kLight);
                              c.Fill({18, 0, 22, 330}, kAccent);
                          },
                          [](u32) {
                              return Point{300, 0};
                          }),
                      MakePalette("AS_Beam_Loop.act", kBlue));
    data.AddAnimation("AS_Scan.amc",
                      DrawnFrames(
                          12, 640, 10, [](Canvas& c, u32) { c.Fill(c.Bounds(), kLight); },
                          [](u32 i) {
                              return Point{0, i16(i * 36)};
                          }),
                      MakePalette("AS_Scan.act", kGreen));
    Canvas small = LabelledBox(data, 40, 14, kBody, "", true);
    data.AddAnimation("AS_Ships_Line1.amc", MovingFrames(small, 16, {0, 262}, {600, 250}), ships);
    data.AddAnimation("AS_Ships_Line2.amc", MovingFrames(small, 16, {600, 285}, {0, 292}), ships);
    // Starts and ends just out of sight: the 170-pixel ship at x -170 ends at the screen's left
    // edge, and at 640 it begins at the right one. Each frame moves it 54 pixels across and 2 up.
    data.AddAnimation("AS_Ship_Close.amc",
                      MovingFrames(LabelledBox(data, 170, 60, kBody, "Close ship", true), 16, {-170, 330}, {640, 300}),
                      ships);
}

// Telvo: 0-2 entrance, 3 rest, 4-13 mouths, 14 the overlay's open eyes, 15-16 the
// blink, 17-41 rest poses, 42-68 the idle and click records.
void AddTelvo(DataBuild& data, const DataPalette& telvo) {
    const i16 w = i16(kTelvo.right - kTelvo.left), h = i16(kTelvo.bottom - kTelvo.top);
    std::vector<AnimFrame> frames;
    // Appends one frame, so the order of the steps below decides the frame numbers. The hub
    // preview picks frames 3 and 14 by number.
    auto pose = [&](const Pose& p) {
        frames.push_back({MentorFigure(data, w, h, p, "Telvo"), kTelvo.left, kTelvo.top});
    };
    for (u8 i = 0; i < 3; ++i) {
        // Appearing from his feet up.
        Canvas c = MentorFigure(data, w, h, {0, true, 0}, "Telvo");
        // Clears the top 104, 64 and then 24 of the 144 rows, leaving 40, 80 and 120 showing.
        c.Clear({0, 0, w, i16(h - 40 * (i + 1))});
        frames.push_back({c, kTelvo.left, kTelvo.top});
    }
    pose({0, true, 0});
    // Mouths 1 to 5 twice over: frame 4 has mouth 1, frame 8 mouth 5 and frame 9 mouth 1 again.
    for (u8 m = 0; m < 10; ++m) pose({u8(m % 5 + 1), true, 0});
    // The overlay's eyes: open (14), half shut and shut (15-16), over the face.
    const i16 head = i16(std::min(w * 3 / 5, h * 2 / 5));
    // Rests on the same head size as MentorFigure works out, here 57, so a change there must be
    // made here too or the overlay slips off the face. The patch is 48 x 13 and stands at (296,
    // 352) on the screen.
    const Rect eyes{i16(w / 2 - head / 2 + 4), i16(head * 2 / 5 - 6), i16(w / 2 + head / 2 - 4), i16(head * 2 / 5 + 7)};
    for (u8 i = 0; i < 3; ++i) {
        Canvas c{u32(eyes.right - eyes.left), u32(eyes.bottom - eyes.top)};
        // Skin colour hides the eyes of the pose underneath, which would otherwise show around a
        // half-shut or shut pair.
        c.Fill(c.Bounds(), kSkin);
        const i16 cw = i16(c.Width());
        for (i16 cx : {i16(cw * 3 / 10), i16(cw * 7 / 10)}) {
            // How far the oval reaches from the eye's middle row: 4 gives a top of 2 and a bottom
            // of 11, 2 gives 4 and 9, and 0 selects the flat line instead.
            const i16 half = i16(i == 0 ? 4 : i == 1 ? 2 : 0);
            if (half) {
                c.Oval({i16(cx - 4), i16(6 - half), i16(cx + 5), i16(7 + half)}, kInk);
            } else {
                c.Line({i16(cx - 4), 6}, {i16(cx + 4), 6}, kInk);
            }
        }
        frames.push_back({c, i16(kTelvo.left + eyes.left), i16(kTelvo.top + eyes.top)});
    }
    // Twenty-five equal rest poses fill places 17 to 41, so that the records start at 42.
    for (u32 i = 17; i < 42; ++i) pose({0, true, 0});
    // Varied by frame number: 44 raises the arms high, while 45 has mouth 1, arms down and the
    // eyes flag off, as it also is in 52, 59 and 66.
    for (u32 i = 42; i < 69; ++i) pose({u8(i % 3 == 0 ? 1 : 0), i % 7 != 3, u8(i % 3)});
    data.AddAnimation("AS_Telvo.amc", frames, telvo);
}

// Three frames, top right and clear of the buttons (the program moves it by (17, 2)).
void AddExit(DataBuild& data) {
    // Moved by (17, 2), the 56-pixel face runs from x 577 to 633 and still fits the 640-pixel
    // screen.
    data.AddAnimation(
        "AS_Exit.amc",
        ButtonFrames(560, 8, 56, 44,
                     [](Canvas& c, int) {
                         c.Polygon({{10, 22}, {26, 8}, {26, 16}, {46, 16}, {46, 28}, {26, 28}, {26, 36}}, kAccent);
                     }),
        MakePalette("XX_Button.act", kBlue));
}

void AddSounds(DataBuild& data) {
    data.AddSound("AS_TelvoIn.afc", SynthTune({{392.0, 0.1}, {587.33, 0.15}}));
    data.AddSound("AS_Press.afc", SynthClick("AS_Press.afc"));
    data.AddSound("AS_ShipPassA.afc", SynthClick("AS_ShipPassA.afc", 0.6));
    data.AddSound("AS_ShipPassB.afc", SynthClick("AS_ShipPassB.afc", 0.6));
    data.AddSound("AS_PowerUp.afc", SynthTune({{261.63, 0.1}, {329.63, 0.1}, {392.0, 0.1}, {523.25, 0.3}}));
    data.AddSound("AS_ExitClick.afc", SynthClick("AS_ExitClick.afc"));
    data.AddSound("AS_CertClick.afc", SynthClick("AS_CertClick.afc"));
    // The music loops; "#1" marks its second half, where the hub may start it.
    const PcmSound music = SynthTune({{392.0, 0.3},
                                      {493.88, 0.3},
                                      {587.33, 0.3},
                                      {493.88, 0.3},
                                      {440.0, 0.3},
                                      {523.25, 0.3},
                                      {659.25, 0.3},
                                      {523.25, 0.3}},
                                     0.25);
    // The eight notes are equally long, so the mark falls at about the start of the fifth. It is
    // taken from the finished sound's length and moves along when the tune changes.
    data.AddSound("AS_Music.afc", music, true, {{"#1", music.Frames() / 2}});
    data.AddText("SND#", "AS_Sounds.txt");
}

}  // namespace

void BuildHubData(DataBuild& data) {
    const DataPalette background = MakePalette("AS_Background.act", kBlue);
    const DataPalette ships = MakePalette("AS_Ships.act", kOrange);
    const DataPalette telvo = MakePalette("AS_Telvo.act", kGreen);
    for (const DataPalette& p :
         {background, MakePalette("AS_Buttons.act", kBlue), MakePalette("AS_Background_Old.act", kPurple), telvo, ships,
          MakePalette("AS_PowerUp.act", kYellow), MakePalette("AS_Scan.act", kGreen),
          MakePalette("AS_Beam_Loop.act", kBlue)}) {
        data.AddPalette(p);
    }
    AddScenery(data, background);
    AddButtons(data);
    AddEffects(data, ships);
    AddTelvo(data, telvo);
    AddExit(data);
    AddSounds(data);
    // Listed from back to front: the ships come before the foreground, and the open eyes, frame
    // 14, follow the resting Telvo they lie on.
    std::vector<DataBuild::ScenePart> hub = {{"AS_Sky.bmc"},        {"AS_Clouds.bmc"},
                                             {"AS_City.bmc"},       {"AS_Ships_Line1.amc", 4},
                                             {"AS_Background.bmc"}, {"AS_Beam_Loop.amc"}};
    for (const ActivityButton& b : kButtons) hub.push_back({std::string("AS_") + b.prefix + "_Button.amc"});
    hub.push_back({"AS_Telvo.amc", 3});
    hub.push_back({"AS_Telvo.amc", 14});
    hub.push_back({"AS_Exit.amc", 0, 17, 2});
    data.PreviewScene("hub", hub);
}
