// The title screen: the star field (the shape puzzle's scene too), the logo, the main
// picture with the player list's frame, the six menu buttons, the intro, flair and
// exit animations, the panels and sweeps that open the four dialogs, the dialogs'
// pictures and item lists, and the title's keys, sounds and music.
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

// One menu button, its face in screen coordinates. AddMenu sizes and places the animation by it,
// and BuildTitleData sets the preview's caption into the same rectangle. The table's order counts:
// AddMenu takes entry 4, New Player, by index for the glow ring.
struct MenuButton {
    const char* name;
    Rect face;
    bool playPalette;
    u32 caption;  // string and font of the caption the program writes on it
    u32 font;
};
// Faces without words: the program writes the captions on them.
constexpr MenuButton kMenu[] = {
    {"TS_M_CR_button.amc", {400, 150, 580, 190}, false, 123, 11},
    {"TS_M_Options_button.amc", {400, 196, 580, 236}, false, 124, 11},
    {"TS_M_PlayGame_button.amc", {400, 242, 580, 286}, true, 177, 11},
    {"TS_M_Quit_button.amc", {400, 292, 580, 332}, false, 125, 11},
    {"TS_M_NewPl_button.amc", {400, 338, 580, 390}, false, 163, 12},
    {"TS_M_RM_button.amc", {400, 396, 580, 448}, false, 164, 12},
};
// These four are in screen coordinates. AddMenu moves the last three by the panel's origin before
// drawing them into its picture, so kList's left edge of 78 lands at 78 - 40 = 38.
constexpr Rect kMainPanel{40, 140, 600, 470};
constexpr Rect kList{78, 228, 361, 348};
constexpr Rect kHeader{108, 172, 297, 202};
constexpr Rect kTrack{324, 208, 361, 358};

// A dialog's still picture and the panel animation that opens to the same rectangle. A null
// picture leaves out the bitmap alone; the panel is still built.
struct Dialog {
    const char* picture;
    const char* panel;
    Rect at;
};
constexpr Dialog kDialogs[] = {
    {"TS_NP_BG.bmc", "TS_R_New_Player.amc", {120, 115, 520, 345}},
    {"TS_ReMo_BG.bmc", "TS_R_Remove_Player.amc", {120, 115, 520, 345}},
    {"TS_Options_BG.bmc", "TS_R_Options.amc", {110, 90, 530, 345}},
    {nullptr, "TS_R_Quit.amc", {150, 130, 490, 350}},  // the quit dialog's picture is the framework's
};

// The sums are ints after promotion and braces refuse to narrow them, hence the casts. A result
// outside i16 would be cut without a warning.
Rect Shifted(const Rect& r, i16 dx, i16 dy) {
    return {i16(r.left + dx), i16(r.top + dy), i16(r.right + dx), i16(r.bottom + dy)};
}

void AddStars(DataBuild& data) {
    const DataPalette stars = MakePalette("TS_Stars.act", kBlue);
    data.AddPalette(stars);
    Canvas c(640, 480);
    c.Fill(c.Bounds(), kShadow);
    // The fixed seed gives the same stars on every build.
    u32 seed = 12345;
    for (int i = 0; i < 220; ++i) {
        // The product wraps in u32, which the generator relies on. Its low bits repeat after short
        // runs, so x is taken from bit 8 up and y from bit 20 up.
        seed = seed * 1103515245u + 12345u;
        const i16 x = i16((seed >> 8) % 640), y = i16((seed >> 20) % 480);
        // Odd stars are 2 pixels square and even ones 1. Every seventh, from 0 to 217, takes the
        // accent colour: 32 of the 220.
        c.Fill({x, y, i16(x + 1 + i % 2), i16(y + 1 + i % 2)}, i % 7 ? kLight : kAccent);
    }
    data.AddBitmap("BMPC", "TS_Stars.bmc", c, stars);
}

void AddMenu(DataBuild& data, const DataPalette& main, const DataPalette& play) {
    Canvas title = LabelledBox(data, 360, 96, kBody, "Vintrel title logo", true);
    // Stored at x 0. The preview moves it by 140, which is (640 - 360) / 2 and centres it.
    data.AddBitmap("BMPC", "TS_Title.bmc", title, MakePalette("TS_Title.act", kGold), 0, 12);
    Canvas panel = PanelPicture(kMainPanel);
    // The track overlaps the list from x 324 to 361 and comes last, so its fill and frame stay
    // whole.
    for (const Rect& r : {kList, kHeader, kTrack}) {
        const Rect local = Shifted(r, i16(-kMainPanel.left), i16(-kMainPanel.top));
        panel.Fill(local, kInk);
        panel.Frame(local, kLight);
    }
    data.AddBitmap("BMPC", "TS_Main.bmc", panel, main, kMainPanel.left, kMainPanel.top);
    // ButtonFrames takes a drawing callback; this one adds nothing to the face.
    auto plain = [](Canvas&, int) {};
    for (const MenuButton& b : kMenu) {
        data.AddAnimation(b.name,
                          ButtonFrames(b.face.left, b.face.top, i16(b.face.right - b.face.left),
                                       i16(b.face.bottom - b.face.top), plain),
                          b.playPalette ? play : main);
    }
    // Frame 0 rings the New Player button, frame 1 the player list.
    data.AddAnimation("TS_Glows.amc", {GlowRing(kMenu[4].face, 6), GlowRing(kList, 6)},
                      MakePalette("Intro_Glows.act", kGold));
}

void AddIntroAnimations(DataBuild& data, const DataPalette& ship) {
    // One picture serves both the intro and the first 17 frames of the exit.
    Canvas shipPicture = LabelledBox(data, 120, 50, kBody, "Ship", true);
    // Drawn for the (20, 50) the program moves it by.
    data.AddAnimation("TS_Intro.amc", MovingFrames(shipPicture, 14, {-20, 300}, {240, 120}), ship);
    const DataPalette flair = MakePalette("TS_Flair.act", kYellow);
    data.AddAnimation(
        "TS_Flair.amc",
        DrawnFrames(
            6, 420, 130,
            [](Canvas& c, u32 i) {
                // Frame i shows i + 1 lozenges, 70 pixels apart and alternately high and low. In
                // frame 5 the last one has x 370 and y 90, so its tips at 410 and 130 just fit the
                // 420 by 130 canvas.
                for (u32 s = 0; s <= i; ++s) {
                    const i16 x = i16(20 + s * 70), y = i16(20 + (s % 2) * 70);
                    c.Polygon(
                        {{x, i16(y + 20)}, {i16(x + 20), y}, {i16(x + 40), i16(y + 20)}, {i16(x + 20), i16(y + 40)}},
                        kAccent);
                }
            },
            [](u32) {
                // The place is the same for each frame; 110 centres the 420 pixels on a 640 wide
                // screen.
                return Point{110, 0};
            }),
        flair);
    // The ship leaves: 0-16 it lifts past the menu, 17-22 it turns, 23-24 it is gone.
    std::vector<AnimFrame> exit = MovingFrames(shipPicture, 17, {100, 380}, {420, 200});
    // The parts must be appended in this order and with these counts, 17 + 6 + 2 = 25, for the
    // frame ranges above to hold. The box shrinks from 120 by 50 to 80 by 36 and then 20 by 10 as
    // the ship goes.
    for (const AnimFrame& f : MovingFrames(LabelledBox(data, 80, 36, kLight, "Ship", true), 6, {460, 170}, {560, 90})) {
        exit.push_back(f);
    }
    for (const AnimFrame& f : MovingFrames(LabelledBox(data, 20, 10, kLight, "", true), 2, {600, 70}, {625, 60})) {
        exit.push_back(f);
    }
    data.AddAnimation("TS_Exit.amc", exit, ship);
}

// A sweep comes in from the left edge: frame 0 stands at x 0, the frames' x offsets
// carry it, so the program can mirror it to the right edge.
void AddSweeps(DataBuild& data, const DataPalette& ship) {
    struct Sweep {
        const char* name;
        u32 frames;
        i16 y;
    } sweeps[] = {{"TS_Sweep01.amc", 10, 180},
                  {"TS_Sweep02.amc", 6, 240},
                  {"TS_Sweep_03.amc", 9, 300},
                  {"TS_Sweep_04.amc", 5, 210}};
    for (const Sweep& s : sweeps) {
        Canvas streak(160, 50);
        streak.Polygon({{0, 20}, {130, 0}, {160, 25}, {130, 50}, {0, 30}}, kLight);
        // Drawn second and inside the light shape, so that a light rim is left round it.
        streak.Polygon({{40, 22}, {130, 10}, {145, 25}, {130, 40}, {40, 28}}, kAccent);
        // Each sweep rises 40 pixels on its way to x 460, where the streak's right end is at 620.
        // TS_Sweep01 goes from y 180 to 140.
        data.AddAnimation(s.name, MovingFrames(streak, s.frames, {0, s.y}, {460, i16(s.y - 40)}), ship);
    }
}

void AddDialogs(DataBuild& data, const DataPalette& main) {
    const DataPalette dialogs = MakePalette("TS_Dialogs.act", kPurple);
    for (const Dialog& d : kDialogs) {
        // The still picture is coded with the dialogs' palette, the opening panel with the main
        // one.
        if (d.picture) data.AddBitmap("BMPC", d.picture, PanelPicture(d.at), dialogs, d.at.left, d.at.top);
        // The panel opens from the middle of the dialog's place to all of it.
        std::vector<AnimFrame> frames;
        // Each side moves out from the middle by i sixths of its own distance. For {120, 115, 520,
        // 345} the middle is (320, 230): i = 1 gives {287, 211, 353, 249} and i = 6 the whole
        // rectangle. Multiplying before dividing makes the last step exact, and starting at 1
        // avoids an empty picture.
        const i16 cx = i16((d.at.left + d.at.right) / 2), cy = i16((d.at.top + d.at.bottom) / 2);
        for (i16 i = 1; i <= 6; ++i) {
            const Rect r{i16(cx - (cx - d.at.left) * i / 6), i16(cy - (cy - d.at.top) * i / 6),
                         i16(cx + (d.at.right - cx) * i / 6), i16(cy + (d.at.bottom - cy) * i / 6)};
            frames.push_back({PanelPicture(r), r.left, r.top});
        }
        data.AddAnimation(d.panel, frames, main);
    }
    std::vector<AnimFrame> box;
    // Frame 0 is the empty box, frame 1 the ticked one.
    for (bool ticked : {false, true}) {
        Canvas c(20, 20);
        c.Fill(c.Bounds(), kInk);
        c.Fill({2, 2, 18, 18}, kLight);
        if (ticked) c.Polygon({{4, 10}, {8, 16}, {16, 4}, {9, 12}}, kInk);
        box.push_back({c, 0, 0});
    }
    data.AddAnimation("TS_Options_Check.amc", box, dialogs);
    for (const char* list : {"TS_NewPlayer.txt", "TS_Remove.txt", "XX_Options.txt"}) data.AddText("ITM#", list);
}

void AddSounds(DataBuild& data) {
    data.AddSound("TS_Click.afc", SynthClick("TS_Click.afc"));
    // The New and Options tunes rise in pitch, the Quit and Remove tunes fall.
    data.AddSound("TS_PanelNew.afc", SynthTune({{523.25, 0.08}, {659.25, 0.12}}));
    data.AddSound("TS_PanelOptions.afc", SynthTune({{587.33, 0.08}, {739.99, 0.12}}));
    data.AddSound("TS_PanelQuit.afc", SynthTune({{440.0, 0.08}, {349.23, 0.12}}));
    data.AddSound("TS_PanelRemove.afc", SynthTune({{493.88, 0.08}, {392.0, 0.12}}));
    data.AddSound("TS_SweepLeft.afc", SynthClick("TS_SweepLeft.afc", 0.25));
    data.AddSound("TS_SweepRight.afc", SynthClick("TS_SweepRight.afc", 0.25));
    data.AddSound("TS_IntroShip.afc", SynthTune({{196.0, 0.3}, {261.63, 0.3}, {392.0, 0.4}}));
    data.AddSound("TS_Launch.afc", SynthTune({{261.63, 0.1}, {392.0, 0.1}, {523.25, 0.1}, {783.99, 0.3}}));
    data.AddSound("TS_Slider.afc", SynthClick("TS_Slider.afc", 0.04));
    data.AddSound("TS_Music.afc",
                  SynthTune({{523.25, 0.3},
                             {659.25, 0.3},
                             {783.99, 0.3},
                             {659.25, 0.3},
                             {587.33, 0.3},
                             {698.46, 0.3},
                             {880.0, 0.3},
                             {698.46, 0.3}},
                            0.25),
                  true);
    data.AddText("SND#", "TS_Sounds.txt");
    data.AddText("KEYS", "TS_Keys.txt");
}

}  // namespace

// Adds the listed palettes once and hands three of them to the helpers that code pictures with
// them. The title and flair palettes are made again in AddMenu and AddIntroAnimations, so a change
// of name or colour belongs in both places.
void BuildTitleData(DataBuild& data) {
    AddStars(data);
    const DataPalette main = MakePalette("TS_Main.act", kPurple);
    const DataPalette ship = MakePalette("TS_Ship.act", kBlue);
    const DataPalette play = MakePalette("TS_Playgame_button.act", kGreen);
    for (const DataPalette& p : {MakePalette("TS_Title.act", kGold), main, ship, MakePalette("TS_Flair.act", kYellow),
                                 play, MakePalette("PU_Palette.pal", kPurple)}) {
        data.AddPalette(p);
    }
    AddMenu(data, main, play);
    AddIntroAnimations(data, ship);
    AddSweeps(data, ship);
    AddDialogs(data, main);
    AddSounds(data);
    // Listed from back to front: the stars fill the whole 640 by 480 screen and would hide parts
    // drawn before them.
    std::vector<DataBuild::ScenePart> menu = {{"TS_Stars.bmc"}, {"TS_Title.bmc", 0, 140, 0}, {"TS_Main.bmc"}};
    for (const MenuButton& b : kMenu) menu.push_back({b.name});
    menu.push_back({"TS_Glows.amc", 1});
    // The texts the program writes, in the colours of "Text.act".
    constexpr Rgb kCaption{255, 255, 200}, kName{230, 235, 255}, kSelected{255, 230, 120}, kCorner{255, 255, 255};
    std::vector<DataBuild::SceneText> texts;
    // Text and font come from the button table, so the wording is not repeated here.
    for (const MenuButton& b : kMenu)
        texts.push_back({data.SourceString("Strings", b.caption), b.font, b.face, kCaption});
    texts.push_back({data.SourceString("Strings", 122), 10, kHeader, kCaption});
    // The same string stands in both top corners, in boxes 84 wide that mirror each other: 0 to 84
    // and 556 to 640.
    texts.push_back({data.SourceString("Strings", 168), 58, {0, 60, 84, 110}, kCorner});
    texts.push_back({data.SourceString("Strings", 168), 58, {556, 60, 640, 110}, kCorner});
    // Sample players in rows 22 pixels high, inside kList and ending at x 320, short of the track
    // at 324. The first is coloured as the selected one.
    texts.push_back({"Alex", 16, {84, 230, 320, 252}, kSelected, 0});
    texts.push_back({"Sam", 16, {84, 252, 320, 274}, kName, 0});
    data.PreviewScene("title_menu", menu, texts);
}
