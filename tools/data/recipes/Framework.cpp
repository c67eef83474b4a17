// The shared interface of every screen: palettes of the shared slots, cursors, the
// back and help buttons, the rollover tips, the caption box frame, the dialogs with
// their item lists, the frame-rate picture, fonts, strings, keys, sounds and the
// framework's voice lines.
#include <string>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Looks.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/Recipes.h"

namespace {

void AddPalettes(DataBuild& data) {
    // Text.act: every colour a framework part draws text in, readable on dark boxes.
    DataPalette text("Text.act");
    text.Set(4, {255, 255, 255});    // caption box text
    text.Set(96, {230, 235, 255});   // the title's player names
    text.Set(97, {255, 230, 120});   // dialog captions, the selected player
    text.Set(98, {255, 255, 200});   // the title's list header and button captions
    text.Set(244, {40, 30, 10});     // rollover tip text
    text.Set(246, {255, 255, 255});  // image button captions
    text.Set(18, {40, 40, 60});      // the song's name on the music index
    text.Set(19, {30, 30, 90});      // the song's title while it plays
    text.Set(20, {20, 20, 20});      // the letters on the music staff
    text.Set(25, {255, 250, 220});   // the rhythm game's start buttons
    text.Set(247, {30, 30, 70});     // the name field's background, the printed texts, the staff's bar line
    text.Set(24, {255, 240, 200});   // the level captions of the cave and the race
    text.Set(25, {255, 255, 255});   // the Start caption of the cave, the race's Go captions
    text.Set(245, {255, 255, 255});  // the cave's visor lines
    text.Set(kInk, {16, 16, 24});
    // The sentence activity's texts on light panels: labels 8, bank words 11 and 22,
    // thumbnail titles 14 and 15, highlights 23 (its slots are 247), and greys for the
    // black-and-white thumbnails.
    text.Set(8, {40, 40, 90});
    text.Set(11, {20, 30, 80});
    text.Set(13, {60, 60, 60});
    text.Set(14, {30, 30, 30});
    text.Set(15, {200, 40, 40});
    text.Set(22, {150, 150, 160});
    text.Set(23, {230, 120, 0});
    text.Ramp(100, 8, {0, 0, 0}, {240, 240, 240});
    // The puzzle's book pages; its level label is 8 on a light strip, its printed
    // texts and line art 247.
    text.Set(17, {40, 30, 20});
    data.AddPalette(text);
    const std::pair<const char*, const Scheme*> palettes[] = {
        {"Intro_Glows.act", &kGold},         {"Cursor.act", &kBlue},
        {"XX_Button.act", &kBlue},           {"TS_Dialogs.act", &kPurple},
        {"UI_Cert_Button.act", &kGold},      {"AS_Rollover.act", &kYellow},
        {"UI_Textbox_Green.act", &kGreen},   {"UI_Textbox_Yellow.act", &kYellow},
        {"UI_Textbox_Orange.act", &kOrange}, {"UI_Textbox_Blue.act", &kBlue},
        {"UI_Textbox_Purple.act", &kPurple}, {"AS_EST_Talmere.act", &kBlue},
    };
    for (const auto& [name, scheme] : palettes) data.AddPalette(MakePalette(name, *scheme));
}

void AddCursors(DataBuild& data, const DataPalette& palette) {
    Canvas arrow(32, 32);
    arrow.Polygon({{13, 6}, {13, 28}, {18, 23}, {23, 31}, {26, 29}, {21, 21}, {28, 21}}, kInk);
    arrow.Polygon({{14, 9}, {14, 25}, {18, 21}, {23, 29}, {24, 28}, {19, 20}, {25, 20}}, kLight);
    data.AddBitmap("BMPC", "XX_Cursor.bmc", arrow, palette);
    Canvas help(32, 40);
    help.Oval({5, 4, 27, 26}, kInk);
    help.Oval({7, 6, 25, 24}, kAccent);
    help.Label(data.LabelFont("Label16.fnt"), "?", {7, 6, 25, 24}, kInk);
    help.Polygon({{13, 22}, {13, 38}, {17, 34}, {20, 39}}, kInk);
    data.AddBitmap("BMPC", "XX_HelpCursor.bmc", help, palette);
    Canvas talk(32, 40);
    talk.Oval({2, 4, 30, 24}, kInk);
    talk.Oval({4, 6, 28, 22}, kLight);
    talk.Polygon({{10, 21}, {13, 30}, {17, 21}}, kLight);
    talk.Label(data.LabelFont("Label12.fnt"), "...", {4, 6, 28, 22}, kInk);
    data.AddBitmap("BMPC", "UI_Talk_Cursor.bmc", talk, palette);
}

void AddStandardButtons(DataBuild& data, const DataPalette& buttons, const DataPalette& cert) {
    data.AddAnimation(
        "XX_BackArrow.amc",
        ButtonFrames(0, 0, 48, 40,
                     [](Canvas& c, int) {
                         c.Polygon({{8, 20}, {24, 6}, {24, 14}, {40, 14}, {40, 26}, {24, 26}, {24, 34}}, kAccent);
                     }),
        buttons);
    // The help button: normal and pressed, then whole faces with the mouth closed (2,
    // also the disabled state) to wide open (7), each drawn over frame 0 while it talks.
    std::vector<AnimFrame> help;
    for (u8 frame = 0; frame < 8; ++frame) {
        Canvas face = ButtonFace(44, 44, frame == 1 ? 1 : 0);
        face.Figure({{8, 6, 36, 38}, kSkin, kInk, u8(frame < 2 ? 0 : frame - 2), true});
        help.push_back({face, 590, 5});
    }
    data.AddAnimation("XX_HelpButton.amc", help, buttons);
    data.AddAnimation(
        "UI_Cert_Button.amc",
        ButtonFrames(
            590, 60, 44, 44,
            [](Canvas& c, int) {
                c.Polygon(
                    {{22, 6}, {27, 18}, {38, 18}, {29, 26}, {33, 38}, {22, 30}, {11, 38}, {15, 26}, {6, 18}, {17, 18}},
                    kAccent);
            }),
        cert);
    // Glows around the back button (frame 0) and the help button (frame 1).
    std::vector<AnimFrame> glows;
    for (const Rect& button : {Rect{17, 5, 65, 45}, Rect{590, 5, 634, 49}}) glows.push_back(GlowRing(button, 6));
    data.AddAnimation("UI_Glows.amc", glows, buttons);
}

void AddRollover(DataBuild& data, const DataPalette& palette) {
    Canvas left(10, 24), middle(8, 24), right(10, 24);
    left.Oval({0, 0, 20, 24}, kInk);
    left.Oval({1, 1, 19, 23}, kLight);
    right.Oval({-10, 0, 10, 24}, kInk);
    right.Oval({-9, 1, 9, 23}, kLight);
    middle.Fill({0, 0, 8, 24}, kInk);
    middle.Fill({0, 1, 8, 23}, kLight);
    data.AddBitmap("BMPC", "AS_Rollover_Left.bmc", left, palette);
    data.AddBitmap("BMPC", "AS_Rollover_Middle.bmc", middle, palette);
    data.AddBitmap("BMPC", "AS_Rollover_Right.bmc", right, palette);
}

void AddTextBoxFrame(DataBuild& data, const DataPalette& palette) {
    constexpr i16 k = 12;
    auto piece = [&](const char* name, i16 w, i16 h, Rect line) {
        Canvas c{u32(w), u32(h)};
        c.Fill(line, kBody);
        data.AddBitmap("BMPC", name, c, palette);
    };
    piece("UI_TL_Textbox.bmc", k, k, {4, 4, k, 8});
    piece("UI_ST_Textbox.bmc", k, k, {0, 4, k, 8});
    piece("UI_TR_Textbox.bmc", k, k, {0, 4, 8, 8});
    piece("UI_SR_Textbox.bmc", k, k, {4, 0, 8, k});
    piece("UI_BR_Textbox.bmc", k, k, {0, 4, 8, 8});
    piece("UI_SB_Textbox.bmc", k, k, {0, 4, k, 8});
    piece("UI_BL_Textbox.bmc", k, k, {4, 4, k, 8});
    piece("UI_SL_Textbox.bmc", k, k, {4, 0, 8, k});
}

// A dialog's picture: a framed panel at its place on the screen.
void AddPanel(DataBuild& data, const std::string& type, const char* name, Rect at, const DataPalette& palette) {
    data.AddBitmap(type, name, PanelPicture(at), palette, at.left, at.top);
}

void AddDialogs(DataBuild& data, const DataPalette& dialogs) {
    Canvas backdrop(640, 480);
    backdrop.Fill(backdrop.Bounds(), kShadow);
    data.AddBitmap("BMPC", "UI_Alpha_BG.bmc", backdrop, dialogs);
    AddPanel(data, "BMPC", "TS_Quit_BG.bmc", {150, 130, 490, 350}, dialogs);
    AddPanel(data, "BMPC", "TS_Misc_BG.bmc", {130, 120, 510, 360}, dialogs);
    AddPanel(data, "BMPC", "TS_Status_BG.bmc", {170, 190, 470, 290}, dialogs);
    auto plain = [](Canvas&, int) {};
    data.AddAnimation("XX_DialogYes.amc", ButtonFrames(190, 280, 110, 44, plain), dialogs);
    data.AddAnimation("XX_DialogNo.amc", ButtonFrames(340, 280, 110, 44, plain), dialogs);
    data.AddAnimation("XX_DialogOK.amc", ButtonFrames(265, 300, 110, 44, plain), dialogs);
    data.AddAnimation("XX_DialogClose.amc",
                      ButtonFrames(470, 126, 32, 32,
                                   [](Canvas& c, int) {
                                       c.Line({9, 9}, {22, 22}, kAccent);
                                       c.Line({22, 9}, {9, 22}, kAccent);
                                   }),
                      dialogs);
    for (const char* text : {"TS_Quit.txt", "TS_Misc.txt", "TS_Status.txt"}) data.AddText("ITM#", text);
}

void AddSliders(DataBuild& data, const DataPalette& dialogs) {
    auto knob = [&](const char* name, i16 w, i16 h) {
        std::vector<AnimFrame> frames;
        for (u8 colour : {kBody, kAccent}) {
            Canvas c{u32(w), u32(h)};
            c.Oval(c.Bounds(), kInk);
            c.Oval({1, 1, i16(w - 1), i16(h - 1)}, colour);
            frames.push_back({c, 0, 0});
        }
        data.AddAnimation(name, frames, dialogs);
    };
    knob("TS_M_Slider.amc", 37, 24);
    knob("TS_Options_Slider.amc", 20, 28);
    Canvas track(200, 12);
    track.Fill({0, 4, 200, 8}, kShadow);
    track.Frame({0, 3, 200, 9}, kLight);
    data.AddBitmap("BMPC", "TS_Options_V_Slide.bmc", track, dialogs);
}

// The frame-rate picture, twice the screen's width (the hub scene pans it).
void AddTalmere(DataBuild& data) {
    const DataPalette palette = MakePalette("AS_EST_Talmere.act", kBlue);
    Canvas c(1280, 480);
    c.Gradient({0, 0, 1280, 480}, SkyColours());
    for (i16 x = 0; x < 1280; x += 80) c.Fill({i16(x + 10), i16(300 - (x * 7) % 120), i16(x + 70), 480}, kShadow);
    data.AddBitmap("BMPX", "AS_EST_Talmere.bmc", c, palette, 0, 0);
}

void AddSounds(DataBuild& data) {
    data.AddSound("XX_Press.afc", SynthClick("XX_Press.afc"));
    data.AddSound("XX_Click.afc", SynthClick("XX_Click.afc"));
    data.AddSound("XX_Back.afc", SynthTune({{659.25, 0.06}, {523.25, 0.1}}));
    data.AddText("SND#", "XX_InterfaceSounds.txt");
    data.AddText("KEYS", "XX_Keys.txt");
}

}  // namespace

void BuildFrameworkGroup(DataBuild& data) {
    AddPalettes(data);
    const DataPalette cursors = MakePalette("Cursor.act", kBlue);
    const DataPalette buttons = MakePalette("XX_Button.act", kBlue);
    const DataPalette dialogs = MakePalette("TS_Dialogs.act", kPurple);
    AddCursors(data, cursors);
    AddStandardButtons(data, buttons, MakePalette("UI_Cert_Button.act", kGold));
    AddRollover(data, MakePalette("AS_Rollover.act", kYellow));
    AddTextBoxFrame(data, MakePalette("UI_Textbox_Blue.act", kBlue));
    AddDialogs(data, dialogs);
    AddSliders(data, dialogs);
    AddTalmere(data);
    AddSounds(data);
    data.AddStrings("Strings");
    data.AddStrings("FontNames");
    data.AddFonts();
    data.AddVoices("framework");
    data.PreviewScene("quit_dialog", {{"TS_Quit_BG.bmc"},
                                      {"XX_DialogYes.amc"},
                                      {"XX_DialogNo.amc"},
                                      {"XX_BackArrow.amc", 0, 17, 5},
                                      {"XX_HelpButton.amc"},
                                      {"UI_Glows.amc", 0},
                                      {"UI_Glows.amc", 1}});
    data.PreviewScene("message_dialog", {{"TS_Misc_BG.bmc"}, {"XX_DialogOK.amc"}, {"XX_DialogClose.amc"}});
}
