// The rhythm game: the playfield over a landscape three views wide, the defences and
// Bolbo beside each, the drums and the woodpecker, the level panel and the tally, the
// robot strips in 4-bit frames (the march lies in their offsets), the establishing
// scene, the drums' sounds, the level, key and sound lists and the voice lines.
#include "game/rhythm/model/RhythmTables.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/RhythmPlaces.h"
#include "tools/data/recipes/ShellArt.h"
#include "tools/lib/AiffWriter.h"

namespace {

// Registers the group's palettes by file name. Several functions below call MakePalette again with
// the same name and scheme for their own art, so a scheme changed here has to change there too, or
// the registered palette and the one handed over with the picture would differ.
void AddPalettes(DataBuild& data) {
    // Slot 9, Bolbo's, is the start-up logo's.
    const std::pair<const char*, const Scheme*> palettes[] = {
        {"TR_BrownBG.act", &kOrange},    {"TR_Interface_Palette.act", &kGold},
        {"TR_WX.act", &kPurple},         {"TR_GreenBG.act", &kGreen},
        {"TR_Watertrap.act", &kBlue},    {"TR_Interface_Elements.act", &kGold},
        {"TR_BattleServok.act", &kBlue}, {"TR_Slingshot.act", &kOrange},
        {"TR_Drums.act", &kOrange},      {"TR_DrumGlow.act", &kYellow},
        {"TR_Beat.act", &kYellow},       {"TR_Net.act", &kGreen},
        {"TR_Woodpecker.act", &kPurple}, {"TR_Sparks.act", &kYellow},
        {"TR_Selected.act", &kGold},     {"TR_Establish.act", &kGreen},
        {"TR_Palette.pal", &kOrange},
    };
    for (const auto& [name, scheme] : palettes) data.AddPalette(MakePalette(name, *scheme));
}

// Draws the two backdrops that all three views look into. Both are kFieldWidth wide, so a view's
// left edge from kViewLeft is also a column in these pictures.
void AddLandscape(DataBuild& data) {
    Canvas brown(kFieldWidth, 480);
    brown.Gradient({0, 0, i16(kFieldWidth), 480}, SkyColours());
    // The ground begins at row 300, above the row 374 where the robots' feet stand, so the whole
    // march passes over it.
    brown.Fill({0, 300, i16(kFieldWidth), 480}, kShadow);
    for (i16 view = 0; view < 3; ++view) {
        // Labels are 192 pixels wide and the views begin 208 apart, so they stay clear of each
        // other: columns 8 to 200, 216 to 408 and 424 to 616.
        const i16 x = kViewLeft[view];
        brown.Label(data.LabelFont("Label16.fnt"), "View " + std::to_string(view), {i16(x + 8), 60, i16(x + 200), 80},
                    kInk, 0);
    }
    data.AddBitmap("BMPC", "TR_BrownBG.bmc", brown, MakePalette("TR_BrownBG.act", kOrange));
    Canvas green(kFieldWidth, 120);
    // Ovals 160 wide at every 96 pixels overlap by 64, which leaves no gap in the ridge. They
    // reach down to row 220 of a picture 120 high, so what shows is their upper half.
    for (i16 x = 0; x < i16(kFieldWidth); x += 96) green.Oval({x, 20, i16(x + 160), 220}, kBody);
    green.Label(data.LabelFont("Label12.fnt"), "Far hills", {8, 90, 120, 110}, kInk, 0);
    // At row 180 with a height of 120 the hills end at row 300, exactly where the brown backdrop's
    // ground begins. Moving one means moving the other.
    data.AddBitmap("BMPC", "TR_GreenBG.bmc", green, MakePalette("TR_GreenBG.act", kGreen), 0, 180);
}

// A defence's frames: frame `ready` its resting face, the others numbered so a strip
// shows the firing and resetting.
void AddDefence(DataBuild& data, u32 defence, const char* name, const char* label, u32 count, const Scheme& scheme,
                const char* palette) {
    // The place gives both the size of the box and its offset, so every frame of the strip covers
    // the same rectangle.
    const Rect at = kDefencePlaces[defence];
    const i16 w = i16(at.right - at.left), h = i16(at.bottom - at.top);
    std::vector<AnimFrame> frames;
    for (u32 i = 0; i < count; ++i) {
        // The resting frame is picked by number and not by position: the net rests on frame 6,
        // which gets the body colour, while its frames 5 and 7 are light and 4 and 8 accent.
        const u8 fill = i == kDefenceReadyFrames[defence] ? kBody : (i % 2 ? kLight : kAccent);
        frames.push_back(
            {LabelledBox(data, w, h, fill, std::string(label) + " " + std::to_string(i)), at.left, at.top});
    }
    data.AddAnimation(name, frames, MakePalette(palette, scheme));
}

// The counts are the lengths of the strips. A defence's entry in kDefenceReadyFrames has to stay
// below its count, or no frame would get the resting colour.
void AddDefences(DataBuild& data) {
    AddDefence(data, kBridge, "TR_Bridge.amc", "Bridge", 14, kOrange, "TR_Bridge.act");
    AddDefence(data, kWaterTrap, "TR_WaterTrap.amc", "Water", 37, kBlue, "TR_Watertrap.act");
    AddDefence(data, kNet, "TR_Net.amc", "Net", 36, kGreen, "TR_Net.act");
    // The screen moves the slingshot right by its own amount; the art stands before it.
    std::vector<AnimFrame> sling;
    const Rect at = kDefencePlaces[kSlingshot];
    // The left edge goes in as 860 - 48 = 812, so that the screen's move brings it back to the 860
    // of kDefencePlaces. That shift is why AddDefence isn't used here. Frame 0 alone has the body
    // colour, matching the slingshot's ready frame.
    for (u32 i = 0; i < 27; ++i) {
        sling.push_back({LabelledBox(data, i16(at.right - at.left), i16(at.bottom - at.top), i ? kLight : kBody,
                                     "Sling " + std::to_string(i)),
                         i16(at.left - kSlingshotMove), at.top});
    }
    data.AddAnimation("TR_Slingshot.amc", sling, MakePalette("TR_Slingshot.act", kOrange));
}

// Bolbo at each defence: every frame a pose of his with the mouth moving, standing
// beside his defence.
void AddBolboFigures(DataBuild& data) {
    const DataPalette palette = MakePalette("TR_Bolbo.act", kGreen);
    // One strip length per defence, in the order of kBoPlaces; the loop below reads both by the
    // same index.
    constexpr u32 kFrames[kDefenceCount] = {37, 43, 54, 42};
    for (u32 d = 0; d < kDefenceCount; ++d) {
        const Rect at = kBoPlaces[d];
        std::vector<AnimFrame> frames;
        for (u32 i = 0; i < kFrames[d]; ++i) {
            // The three values run in cycles of 6, 9 and 3 frames, so a whole pose comes back
            // after 18. Frame 8, for example, gives 2, false and 2.
            const Pose pose{u8(i % 6), i % 9 != 8, u8(i % 3)};
            frames.push_back(
                {MentorFigure(data, i16(at.right - at.left), i16(at.bottom - at.top), pose, "Bolbo"), at.left, at.top});
        }
        // These strips are numbered from 1, so defence 0 is TR_BO1 and defence 2 is TR_BO3; the
        // drums' strips below are numbered from 0.
        data.AddAnimation("TR_BO" + std::to_string(d + 1) + ".amc", frames, palette);
    }
}

// Three frames of a labelled shape at (x, y): rest, struck, glowing.
std::vector<AnimFrame> ThreeStates(DataBuild& data, i16 x, i16 y, i16 w, i16 h, const std::string& label, bool oval) {
    std::vector<AnimFrame> frames;
    // The order of the fills is the order of the frames, so it can't be changed without changing
    // which state a frame number shows. All three share one offset, so a change of state doesn't
    // move the shape.
    for (u8 fill : {kBody, kLight, kAccent}) frames.push_back({LabelledBox(data, w, h, fill, label, oval), x, y});
    return frames;
}

void AddDrums(DataBuild& data) {
    const DataPalette drums = MakePalette("TR_Drums.act", kOrange);
    for (u32 i = 0; i < kDrumCount; ++i) {
        const Rect at = kDrumPlaces[i];
        // The strip stands kDrumMove to the right of where the drum is seen: drum 0 is stored at
        // 240 + 190 = 430 and comes back to 240 when the screen moves it left. The file name
        // counts from 0, the label from 1.
        data.AddAnimation("TR_Drum" + std::to_string(i) + ".amc",
                          ThreeStates(data, i16(at.left + kDrumMove), at.top, i16(at.right - at.left),
                                      i16(at.bottom - at.top), "Drum " + std::to_string(i + 1), true),
                          drums);
    }
    // Taking the left top of drum 0 and the right bottom of drum 2 gives the rectangle around all
    // three only while they stand in one row from left to right: here (240, 392) to (440, 440).
    const Rect all{kDrumPlaces[0].left, kDrumPlaces[0].top, kDrumPlaces[2].right, kDrumPlaces[2].bottom};
    // The glow has a margin of 8 pixels on each side, so it is 216 by 64 and is placed 8 up and
    // left, at (232, 384). It uses the drums' shown place, without kDrumMove.
    Canvas glow(u32(all.right - all.left + 16), u32(all.bottom - all.top + 16));
    glow.Glow(glow.Bounds(), RampColours(8));
    data.AddBitmap("BMPC", "TR_DrumGlow.bmc", glow, MakePalette("TR_DrumGlow.act", kYellow), i16(all.left - 8),
                   i16(all.top - 8));
    data.AddAnimation("TR_Woodpecker.amc", ThreeStates(data, 560, 150, 60, 70, "Woodpecker", false),
                      MakePalette("TR_Woodpecker.act", kPurple));
}

// One frame per level, each a labelled box in its own part of the strip `at`, so that
// every level's selector (and the marker over it) has a place of its own to click.
std::vector<AnimFrame> LevelFrames(DataBuild& data, Rect at, const std::string& label) {
    std::vector<AnimFrame> frames;
    // The division drops any remainder, so a few columns at the right end of the strip can stay
    // unused, but no box runs past it.
    const i16 width = i16((at.right - at.left) / kRhythmLevelCount);
    for (u32 i = 0; i < kRhythmLevelCount; ++i) {
        // Boxes are 2 pixels narrower than their share, which leaves a gap between neighbours. The
        // frame's own offset carries the level's place.
        frames.push_back({LabelledBox(data, i16(width - 2), i16(at.bottom - at.top), i % 2 ? kLight : kBody,
                                      label + std::to_string(i + 1), false),
                          i16(at.left + i * width), at.top});
    }
    return frames;
}

void AddLevelPanel(DataBuild& data) {
    const DataPalette panel = MakePalette("TR_Interface_Palette.act", kGold);
    const DataPalette elements = MakePalette("TR_Interface_Elements.act", kGold);
    data.AddBitmap("BMPC", "TR_GameSel.bmc", PanelPicture(kLevelPanel), panel, kLevelPanel.left, kLevelPanel.top);
    // Selectors and markers come from the same LevelFrames call with the same strip, so marker
    // frame n lies exactly over selector frame n.
    data.AddAnimation("TR_Level_Select.amc", LevelFrames(data, kLevelSelector, "L"), elements);
    data.AddAnimation("TR_Level_Selected.amc", LevelFrames(data, kLevelSelector, "*"),
                      MakePalette("TR_Selected.act", kGold));
    // One button strip for each level, all at the same place and differing in the number drawn on
    // them. The fixed 0 in the name gives two digits for levels up to 9.
    for (u32 level = 0; level < kRhythmLevelCount; ++level) {
        const Rect b = kStartButton;
        data.AddAnimation("TR_Level_0" + std::to_string(level + 1) + ".amc",
                          ButtonFrames(b.left, b.top, i16(b.right - b.left), i16(b.bottom - b.top),
                                       [&](Canvas& c, int) {
                                           c.Label(data.LabelFont("Label16.fnt"), std::to_string(level + 1), c.Bounds(),
                                                   kInk);
                                       }),
                          elements);
    }
    // GlowRing works out the ring's offset along with its picture, so the still picture is added
    // with ring.x and ring.y and not with the button's own corner.
    AnimFrame ring = GlowRing(kStartButton, 6);
    data.AddBitmap("BMPC", "TR_CircleGlow.bmc", ring.picture, elements, ring.x, ring.y);
    auto arrow = [](bool left) {
        // The inner function keeps its own copy of left, because the parameter is gone by the time
        // ButtonFrames calls it.
        return [left](Canvas& c, int) {
            const i16 w = i16(c.Width()), h = i16(c.Height());
            // Both arrows are one triangle mirrored. On a 36 by 30 face the left one has its tip
            // at (8, 15) and its base at column 28, the right one its tip at (28, 15) and its base
            // at column 8.
            if (left)
                c.Polygon({{8, i16(h / 2)}, {i16(w - 8), 6}, {i16(w - 8), i16(h - 6)}}, kAccent);
            else
                c.Polygon({{i16(w - 8), i16(h / 2)}, {8, 6}, {8, i16(h - 6)}}, kAccent);
        };
    };
    // The two arrow buttons cover columns 12 to 48 and 70 to 106 of the level panel, clear of the
    // start button, which begins at column 160.
    data.AddAnimation("TR_Previous.amc", ButtonFrames(kPreviousButton.x, kPreviousButton.y, 36, 30, arrow(true)),
                      elements);
    data.AddAnimation("TR_Next.amc", ButtonFrames(kNextButton.x, kNextButton.y, 36, 30, arrow(false)), elements);
}

void AddTallyAndGlows(DataBuild& data) {
    const DataPalette elements = MakePalette("TR_Interface_Elements.act", kGold);
    for (const auto& [name, label] : {std::pair{"TR_Battle_Icon.amc", "B"}, std::pair{"TR_Destroyer_Icon.amc", "D"}}) {
        std::vector<AnimFrame> icons;
        // The fills set the frame numbers: 0 light, 1 accent, 2 dim. The icons have the offset (0,
        // 0), so unlike the panel's art they carry no place of their own.
        for (u8 fill : {kLight, kAccent, kDim}) icons.push_back({LabelledBox(data, 18, 18, fill, label, true), 0, 0});
        data.AddAnimation(name, icons, elements);
    }
    std::vector<AnimFrame> brackets;
    // Frame 0 is the opening bracket and frame 1 the closing one. The bars at top and bottom are
    // the same in both; only the upright stroke changes, from columns 0 to 3 to columns 3 to 6.
    for (int side = 0; side < 2; ++side) {
        Canvas c(6, 24);
        c.Fill({0, 0, 6, 3}, kInk);
        c.Fill({0, 21, 6, 24}, kInk);
        c.Fill({i16(side ? 3 : 0), 0, i16(side ? 6 : 3), 24}, kInk);
        brackets.push_back({c, 0, 0});
    }
    data.AddAnimation("TR_Bracket.amc", brackets, elements);
    // The introduction points at the drums (0) and the level panel (1); the shared
    // glows follow as 2 (back) and 3 (help).
    const Rect drums{kDrumPlaces[0].left, kDrumPlaces[0].top, kDrumPlaces[2].right, kDrumPlaces[2].bottom};
    // The order in this list gives the glows their frame numbers. The ring round the drums uses
    // their shown place, without kDrumMove.
    data.AddAnimation("TR_Intro_Glows.amc", {GlowRing(drums, 6), GlowRing(kLevelPanel, 6)},
                      MakePalette("Intro_Glows.act", kGold));
}

// A robot group's frame: its body with the legs of step `step`, in 4-bit values.
Canvas RobotFrame(const Canvas& body, u32 step, u8 legs) {
    // Works on a copy, so the legs of one step don't stay behind in the next frame's picture.
    Canvas c(body);
    const i16 w = i16(c.Width()), h = i16(c.Height());
    // The swing goes 0, 3, 6, 9 and starts again, and the legs move towards each other. At a width
    // of 90 they stand at columns 4 to 12 and 76 to 84 on step 0, and at 13 to 21 and 67 to 75 on
    // step 3.
    const i16 swing = i16((step % 4) * 3);
    c.Fill({i16(4 + swing), i16(h - 12), i16(12 + swing), h}, legs);
    c.Fill({i16(w - 14 - swing), i16(h - 12), i16(w - 6 - swing), h}, legs);
    return c;
}

// A robot strip, its frames cut into parts where the given first frames begin.
void AddRobotStrips(DataBuild& data, u32 kind, const std::string& stem, const std::vector<u32>& partStarts,
                    const char* label, const Scheme& scheme, const char* palette) {
    const DataPalette colours = MakePalette(palette, scheme);
    const RobotPath& path = kRobotPaths[kind];
    // The body is drawn once and shared by all frames of the kind; RobotFrame adds what changes.
    Canvas standing(u32(path.size.x), u32(path.size.y));
    standing.Shadow({0, i16(path.size.y - 10), path.size.x, path.size.y}, false);
    standing.Shadow({10, i16(path.size.y - 7), i16(path.size.x - 10), i16(path.size.y - 1)}, true);
    // The body ends 12 rows above the bottom, which leaves room for the 12 rows of legs that
    // RobotFrame fills in.
    const Rect body{0, 0, path.size.x, i16(path.size.y - 12)};
    // The larger ink oval goes first and the body oval, 2 pixels smaller on each side, over it;
    // what is left of the first is the outline.
    standing.Oval(body, kInk);
    standing.Oval({2, 2, i16(body.right - 2), i16(body.bottom - 2)}, kBody);
    standing.Label(data.LabelFont("Label12.fnt"), label, body, kInk);
    for (size_t part = 0; part < partStarts.size(); ++part) {
        // A part runs up to the next part's start and the last one to the end of the path, so the
        // starts must ascend and begin with 0 for every frame to be used. The battle robots' parts
        // are 0 to 193, 194 to 399, 400 to 615 and 616 to 660.
        const u32 end = part + 1 < partStarts.size() ? partStarts[part + 1] : path.frames;
        std::vector<AnimFrame> frames;
        for (u32 f = partStarts[part]; f < end; ++f) {
            // Takes the frame's number in the whole march, not in its part, so place and step run
            // on across a cut. Battle robots' frame 0 has its centre at -100 and its left edge at
            // -145, outside the field.
            const Point at = RobotPlace(kind, f);
            frames.push_back({RobotFrame(standing, f, kShadow), at.x, at.y});
        }
        data.AddAnimation(stem + std::to_string(part + 1) + ".amc", frames, colours, 5);
    }
    std::vector<AnimFrame> sparks;
    for (u32 i = 0; i < 4; ++i) {
        Canvas c(40, 40);
        // Four rays from the centre, going left and right in turn. Their ends move down 5 rows
        // with each frame and reach row 33 at most, inside the 40-pixel box.
        for (i16 r = 0; r < 4; ++r) c.Line({20, 20}, {i16(20 + (r % 2 ? 18 : -18)), i16(i * 5 + r * 6)}, kAccent);
        sparks.push_back({c, i16(kDefencePlaces[kSlingshot].left), i16(kDefencePlaces[kSlingshot].top - 40)});
    }
    data.AddAnimation(kind == kBattleRobots ? "TR_KX_Sparks.amc" : "TR_WX_Sparks.amc", sparks,
                      MakePalette("TR_Sparks.act", kYellow));
}

void AddRobots(DataBuild& data) {
    // The parts begin where the march's legs do.
    AddRobotStrips(data, kBattleRobots, "TR_BattleServok_", {0, 194, 400, 616}, "Robots", kBlue, "TR_BattleServok.act");
    // Each start after 0 is one past a way point in kRobotPaths: 193, 399 and 615 for the battle
    // robots, 131, 292, 393 and 561 for the destroyer. A changed march needs new starts here. The
    // last part of each kind holds the stopped frames.
    AddRobotStrips(data, kDestroyer, "TR_WX_", {0, 132, 293, 394, 562}, "Destroyer", kPurple, "TR_WX.act");
}

void AddEstablishingScene(DataBuild& data) {
    const DataPalette palette = MakePalette("TR_Establish.act", kGreen);
    Canvas c(1024, 480);
    c.Gradient({0, 0, 1024, 480}, SkyColours());
    c.Fill({0, 340, 1024, 480}, kShadow);
    c.Label(data.LabelFont("Label16.fnt"), "Robots march to the valley", {40, 40, 600, 70}, kInk, 0);
    data.AddBitmap("BMPX", "TR_Establish.bmc", c, palette, 0, 0);
    Canvas tree = LabelledBox(data, 90, 160, kBody, "Tree", true);
    // The tree sways 10 pixels to the right over its 6 frames, all made from one picture.
    data.AddAnimation("TR_Tree.amc", MovingFrames(tree, 6, {480, 200}, {490, 200}), palette);
}

void AddSounds(DataBuild& data) {
    // The drum, beat and silence sounds are stored as raw AIFF data, while the .afc sounds further
    // down go through AddSound.
    auto aiff = [&](const char* name, const PcmSound& sound) { data.AddRaw("SOUN", name, EncodeAiff(sound, {})); };
    aiff("TR_Drum0.aif", SynthTone(110.0, 0.3, 0.7));
    aiff("TR_Drum1.aif", SynthTone(196.0, 0.25, 0.7));
    aiff("TR_Drum2.aif", SynthClick("TR_Drum2.aif", 0.2));
    aiff("TR_Beat.aif", SynthClick("TR_Beat.aif", 0.04));
    aiff("TR_Silence.aif", SynthSilence(1.0));
    // Four notes of 0.33 seconds, 1.32 in all.
    data.AddSound("YV_Music.afc", SynthTune({{261.63, 0.33}, {329.63, 0.33}, {392.0, 0.33}, {329.63, 0.33}}), true);
    // The play list's own sounds: defences, sparks, Bolbo's moves and the ambience.
    const char* const effects[] = {"TR_Bridge_Reset", "TR_Bridge_Miss",  "TR_Bridge_Fire", "TR_Water_Reset",
                                   "TR_Water_Miss",   "TR_Water_Fire",   "TR_Net_Reset",   "TR_Net_Miss",
                                   "TR_Net_Fire",     "TR_Sling_Reset",  "TR_Sling_Miss",  "TR_Sling_Fire",
                                   "TR_Sparks",       "TR_Ambient_1",    "TR_Ambient_2",   "TR_Ambient_3",
                                   "TR_Start",        "TR_Level_Change", "TR_Ship"};
    // The list holds bare names: the click is made from the name without its ending, and the
    // ending is added for the file.
    for (const char* name : effects) data.AddSound(std::string(name) + ".afc", SynthClick(name, 0.15));
    data.AddText("SND#", "TR_Sounds.txt");
    data.AddText("KEYS", "TR_Keys.txt");
    data.AddText("TRAP", "TR_Levels.txt");
}

}  // namespace

// The preview comes last because it names pictures by the file names that the calls before it add.
void BuildRhythmGroup(DataBuild& data) {
    AddPalettes(data);
    AddLandscape(data);
    AddDefences(data);
    AddBolboFigures(data);
    AddDrums(data);
    AddLevelPanel(data);
    AddTallyAndGlows(data);
    AddRobots(data);
    AddEstablishingScene(data);
    AddSounds(data);
    data.AddVoices("rhythm");
    // Shows view 0, so the water trap and the slingshot, which belong to view 2, are left out. The
    // net stands at its ready frame 6, the drums are moved back by kDrumMove as the screen does
    // it, and frame 193 has the robots arriving at the bridge.
    data.PreviewScene("rhythm_view0", {{"TR_BrownBG.bmc"},
                                       {"TR_GreenBG.bmc"},
                                       {"TR_Bridge.amc"},
                                       {"TR_Net.amc", 6},
                                       {"TR_BO1.amc"},
                                       {"TR_BO3.amc"},
                                       {"TR_Drum0.amc", 0, -kDrumMove},
                                       {"TR_Drum1.amc", 0, -kDrumMove},
                                       {"TR_Drum2.amc", 0, -kDrumMove},
                                       {"TR_GameSel.bmc"},
                                       {"TR_Level_Select.amc"},
                                       {"TR_Level_01.amc"},
                                       {"TR_Previous.amc"},
                                       {"TR_Next.amc"},
                                       {"TR_BattleServok_1.amc", 193}});
}
