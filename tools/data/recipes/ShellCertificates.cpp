// The certificate screen: its palettes, the certificate button and its glow, the
// preview's frame and buttons, and each game's certificate twice: on the screen at
// 400 x 300, and for printing at twice that, turned a quarter clockwise (its top to
// the right) as the printed texts are turned.
#include "tools/data/recipes/ShellArt.h"

namespace {

struct Certificate {
    // Goes into the names of the palette and both pictures: MU gives MU_Certificate.act,
    // UI_MU_Certificate_Screen.bmc and MU_Certificate.bmc.
    const char* prefix;
    const char* label;
    Scheme scheme;
};
constexpr Certificate kCertificates[] = {
    {"AB", "Sentences", kGreen}, {"CV", "Cave", kBlue},         {"MU", "Music", kPurple},
    {"RA", "Race", kYellow},     {"TN", "Shape Puzzle", kGold}, {"TR", "Rhythm", kOrange},
};
// 400 x 300, the size CertificatePicture draws at scale 1, so the two have to change together. The
// hole in the frame follows from this rectangle.
constexpr Rect kPreview{120, 60, 520, 360};
// Leaves 20 pixels around the preview at the left, top and right, and 60 below it for the print
// and cancel buttons.
constexpr Rect kFrame{100, 40, 540, 420};
constexpr Rect kButton{60, 300, 180, 400};

// The landscape certificate at `scale` (1: 400 x 300): a border, an inner frame and
// the game's badge in the lower right corner, the texts' places left clear.
Canvas CertificatePicture(DataBuild& data, const std::string& label, i16 scale) {
    Canvas c{u32(400 * scale), u32(300 * scale)};
    c.Fill(c.Bounds(), kLight);
    c.Glow(c.Bounds(), RampColours(u8(6 * scale)));
    c.Frame({i16(14 * scale), i16(14 * scale), i16(386 * scale), i16(286 * scale)}, kBody);
    // Badge and label are stacked: at scale 1 the badge ends at y 270 and the label runs from 272
    // to 286, the inner frame's lower edge. Scale 2 gives 540, 544 and 572.
    const Rect badge{i16(330 * scale), i16(222 * scale), i16(378 * scale), i16(270 * scale)};
    c.Oval(badge, kAccent);
    // The rim is not scaled and stays 4 pixels wide in the printed size as well.
    c.Oval({i16(badge.left + 4), i16(badge.top + 4), i16(badge.right - 4), i16(badge.bottom - 4)}, kBody);
    c.Label(data.LabelFont(scale > 1 ? "Label16.fnt" : "Label12.fnt"), label,
            {i16(200 * scale), i16(272 * scale), i16(386 * scale), i16(286 * scale)}, kShadow, 2);
    return c;
}

void AddButton(DataBuild& data) {
    const DataPalette button = MakePalette("AS_Cert_Button.act", kGold);
    data.AddPalette(button);
    // The image button's order: 0 normal, 1 pressed, 2 disabled.
    data.AddAnimation(
        "AS_Cert_Button.amc",
        ButtonFrames(kButton.left, kButton.top, i16(kButton.right - kButton.left), i16(kButton.bottom - kButton.top),
                     [&](Canvas& c, int) {
                         // The state number is ignored, so the same sheet and caption go on each
                         // face and whatever sets the states apart comes from ButtonFrames.
                         // Coordinates are relative to the 120 x 100 face, not the screen.
                         c.Fill({30, 25, 90, 75}, kLight);
                         c.Frame({30, 25, 90, 75}, kInk);
                         c.Label(data.LabelFont("Label12.fnt"), "Certificate", {0, 78, 120, 96}, kInk);
                     }),
        button);
    // Built from the button's own rectangle and stored with the position GlowRing returns, so
    // moving kButton moves both.
    const AnimFrame glow = GlowRing(kButton, 8);
    data.AddBitmap("BMPC", "AS_Certificate_Glow.bmc", glow.picture, MakePalette("Intro_Glows.act", kGold), glow.x,
                   glow.y);
}

void AddPreviewFrame(DataBuild& data, const DataPalette& screen) {
    Canvas frame = PanelPicture(kFrame);
    // Opens the window for the preview in the panel's own coordinates: 120 - 100 and 60 - 40 put
    // the hole's corner at (20, 20), and it ends at (420, 320).
    frame.Clear({i16(kPreview.left - kFrame.left), i16(kPreview.top - kFrame.top), i16(kPreview.right - kFrame.left),
                 i16(kPreview.bottom - kFrame.top)});
    data.AddBitmap("BMPC", "UI_Certificate_Screen.bmc", frame, screen, kFrame.left, kFrame.top);
    // Print and cancel stand evenly about x 320, the frame's centre: one ends at 305, the other
    // starts at 335. Both end at y 412, inside the frame's 420.
    data.AddAnimation("UI_Cert_Print.amc",
                      ButtonFrames(205, 368, 100, 44,
                                   [](Canvas& c, int) {
                                       c.Fill({34, 8, 66, 18}, kLight);
                                       c.Fill({26, 18, 74, 32}, kInk);
                                       // Overlaps the dark body from y 26 to 32, so it has to be
                                       // drawn after it to show.
                                       c.Fill({34, 26, 66, 38}, kLight);
                                   }),
                      screen);
    data.AddAnimation("UI_Cert_Cancel.amc",
                      ButtonFrames(335, 368, 100, 44,
                                   [](Canvas& c, int) {
                                       c.Line({38, 10}, {62, 34}, kAccent);
                                       c.Line({62, 10}, {38, 34}, kAccent);
                                   }),
                      screen);
    data.AddText("ITM#", "UI_Certificate.txt");
}

}  // namespace

void BuildCertificateData(DataBuild& data) {
    const DataPalette screen = MakePalette("UI_Certificate_screen.act", kPurple);
    data.AddPalette(screen);
    AddButton(data);
    AddPreviewFrame(data, screen);
    for (const Certificate& c : kCertificates) {
        const std::string prefix = c.prefix;
        const DataPalette palette = MakePalette(prefix + "_Certificate.act", c.scheme);
        data.AddPalette(palette);
        data.AddBitmap("BMPC", "UI_" + prefix + "_Certificate_Screen.bmc", CertificatePicture(data, c.label, 1),
                       palette, kPreview.left, kPreview.top);
        // Drawn upright at 800 x 600 and then turned, so the stored picture is 600 wide and 800
        // high. It shares its palette with the screen size.
        data.AddBitmap("BMPC", prefix + "_Certificate.bmc", CertificatePicture(data, c.label, 2).RotatedClockwise(),
                       palette, 0, 0);
    }
    data.AddText("RECT", "AS_Certificates.rct");
    data.PreviewScene("certificate_screen", {{"AS_Intro_City.bmc"},
                                             {"AS_Intro_Ships.amc", 57},
                                             {"AS_Intro_Background.bmc"},
                                             {"AS_Certificate_Glow.bmc"},
                                             {"AS_Cert_Button.amc"},
                                             {"AS_Telvo_Intro.amc", 6},
                                             {"AS_Telvo_Intro.amc", 9}});
    // The music certificate for a player named Alex, its texts where the preview's
    // items put them.
    constexpr Rgb kInkColour{16, 16, 24};
    auto text = [&](u32 index) { return data.SourceString("Strings", index); };
    // The text rectangles are screen coordinates inside kPreview. All but the last are centred on
    // x 320; the last ends at 320, which is x 200 on the certificate and well left of the badge at
    // 330.
    data.PreviewScene("certificate_preview",
                      {{"UI_Alpha_BG.bmc"},
                       {"UI_MU_Certificate_Screen.bmc"},
                       {"UI_Certificate_Screen.bmc"},
                       {"UI_Cert_Print.amc"},
                       {"UI_Cert_Cancel.amc"}},
                      {{text(127), 49, {170, 95, 470, 125}, kInkColour},
                       {text(130), 50, {170, 130, 470, 157}, kInkColour},
                       {text(134), 51, {170, 162, 470, 182}, kInkColour},
                       {"Alex", 52, {140, 187, 500, 217}, kInkColour},
                       {text(137), 53, {170, 222, 470, 245}, kInkColour},
                       {text(146), 54, {170, 250, 470, 270}, kInkColour},
                       {text(142), 56, {150, 295, 320, 315}, kInkColour, 0}});
}
