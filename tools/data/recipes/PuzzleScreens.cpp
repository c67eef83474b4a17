// The shape puzzle's screens: the thumbnail, puzzle and solved views' backgrounds, the
// frame over them, the buttons, the page faces, the level selectors, the rotate cursor,
// the introduction's glows, the print chooser and the printouts, their palettes and
// the puzzle's sounds.
#include "tools/data/recipes/PuzzleScreens.h"

#include <string>

#include "tools/data/lib/Looks.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

// Palette indices for the two printouts. Their palettes start without a scheme, so AddPrintout has
// to set these and kInk before a page can show them.
constexpr u8 kPaper = 70, kPicturePaper = 71, kTextPaper = 72;  // printouts
// First of four consecutive indices: ThumbnailPalette sets kPageFaces + k and AddFaces fills with
// the same sum, so the range must stay clear of the scheme colours those faces also use.
constexpr u8 kPageFaces = 60;                                   // TN_Thumbnail.act: 60 .. 63
constexpr i16 kPrintWidth = 1212, kPrintHeight = 1560;
// The picture box is 966 by 786 on the 1212 by 1560 page; it and the text boxes below lie inside
// the frame drawn 40 pixels from the page's edges.
constexpr Rect kPrintPicture{124, 156, 1090, 942};
constexpr Rect kPrintTexts[] = {{86, 1002, 724, 1472}, {780, 1002, 1126, 1466}};

// Runs parallel to kFaceColours: entry k names the file whose face takes colour k, so both lists
// must be reordered together.
const char* const kFaceNames[] = {"TN_GreenThumb.amc", "TN_YellowThumb.amc", "TN_OrangeThumb.amc", "TN_RedThumb.amc"};
const Rgb kFaceColours[] = {{60, 170, 80}, {230, 200, 50}, {240, 140, 40}, {210, 60, 50}};

// Grows every side, so a `by` of 6 adds 12 to the width and height. The casts are needed because
// i16 arithmetic yields int, which a braced Rect will not narrow.
Rect Grown(const Rect& r, i16 by) { return {i16(r.left - by), i16(r.top - by), i16(r.right + by), i16(r.bottom + by)}; }
i16 W(const Rect& r) { return i16(r.right - r.left); }
i16 H(const Rect& r) { return i16(r.bottom - r.top); }

// A labelled button's three faces standing on r.
std::vector<AnimFrame> Button(DataBuild& data, const Rect& r, const std::string& label) {
    // The callback ignores the face number, so the label has the same place and ink in each face
    // it is handed.
    return ButtonFrames(r.left, r.top, W(r), H(r), [&](Canvas& face, int) {
        face.Label(data.LabelFont("Label12.fnt"), label, face.Bounds(), kInk);
    });
}

// The corner squares cut from the puzzle table; the index button takes the fourth.
std::vector<Rect> TableCuts() {
    // Top left, top right and bottom left, in that order. AddBackgrounds clears these squares from
    // the table and fills the same ones in the frame, so both pictures must take them from here.
    const Rect& a = kPuzzlePlayArea;
    const i16 c = kPuzzleTableCut;
    return {{a.left, a.top, i16(a.left + c), i16(a.top + c)},
            {i16(a.right - c), a.top, a.right, i16(a.top + c)},
            {a.left, i16(a.bottom - c), i16(a.left + c), a.bottom}};
}

DataPalette ThumbnailPalette() {
    DataPalette thumbs = MakePalette("TN_Thumbnail.act", kGreen);
    // Set over the scheme's palette, because the faces also draw with kDim, kLight and kInk.
    for (u8 k = 0; k < 4; ++k) thumbs.Set(u8(kPageFaces + k), kFaceColours[k]);
    return thumbs;
}

// The palettes of slots 1, 2, 3 and 7.
void AddPalettes(DataBuild& data, const std::vector<DataPalette>& slots) {
    for (const DataPalette& p : slots) data.AddPalette(p);
}

Canvas Screen(DataBuild& data, const std::string& label) {
    Canvas c(640, 480);
    c.Gradient(c.Bounds(), SkyColours());
    c.Label(data.LabelFont("Label16.fnt"), label, {0, 12, 640, 40}, kInk);
    return c;
}

void AddBackgrounds(DataBuild& data, const DataPalette& screen) {
    data.AddBitmap("BMPC", "TN_Index.bmc", Screen(data, "Puzzle pages"), screen);
    Canvas play(640, 480);
    play.Fill(play.Bounds(), kShadow);
    play.Fill(kPuzzlePlayArea, kLight);
    // The table's corners are cut away (the frame covers them): no piece may lie with
    // a corner there.
    for (const Rect& cut : TableCuts()) play.Clear(cut);
    play.Label(data.LabelFont("Label12.fnt"), "Puzzle table", {50, 452, 230, 470}, kDim, 0);
    data.AddBitmap("BMPC", "TN_InterfacePuzzle.bmc", play, screen);
    Canvas book = Screen(data, "");
    // One shadow rectangle spans both pages and stands out 6 pixels around them. It has to be
    // filled before the pages, or it would cover them.
    book.Fill(Grown({kPuzzleLeftPage.left, kPuzzleLeftPage.top, kPuzzleRightPage.right, kPuzzleRightPage.bottom}, 6),
              kShadow);
    book.Fill(kPuzzleLeftPage, kSkin);
    book.Fill(kPuzzleRightPage, kSkin);
    book.Line({320, 30}, {320, 419}, kDim);
    data.AddBitmap("BMPC", "TN_SolvedScreen.bmc", book, screen);
    Canvas frame(640, 480);
    frame.Fill(frame.Bounds(), kBody);
    // The opening is cleared first and the corners filled back afterwards; in the other order the
    // clear would wipe out the corners, which lie inside the play area.
    frame.Clear(kPuzzlePlayArea);
    for (const Rect& cut : TableCuts()) frame.Fill(cut, kBody);
    data.AddBitmap("BMPC", "TN_Background.bmc", frame, screen);
}

void AddButtons(DataBuild& data, const DataPalette& screen, const DataPalette& chooser) {
    data.AddAnimation("TN_PrintButton.amc", Button(data, kPuzzlePrintButton, "Print"), screen);
    data.AddAnimation("TN_ReplayButton.amc", Button(data, kPuzzleReplayButton, "Again"), screen);
    data.AddAnimation("TN_IndexButton.amc", Button(data, kPuzzleIndexButton, "Pages"), screen);
    // The chooser's panel and its three buttons share the chooser palette, while the three buttons
    // above use the screen's.
    data.AddBitmap("BMPC", "TN_Print_Chooser.bmc", PanelPicture(kPuzzleChooser), chooser, kPuzzleChooser.left,
                   kPuzzleChooser.top);
    data.AddAnimation("TN_Left_Print.amc", Button(data, kPuzzleLeftPrint, "Colour"), chooser);
    data.AddAnimation("TN_Right_Print.amc", Button(data, kPuzzleRightPrint, "Lines"), chooser);
    data.AddAnimation("TN_Print_Cancel.amc", Button(data, kPuzzleCancelPrint, "Cancel"), chooser);
}

// The page faces keep the engine's order: normal, pressed, disabled.
void AddFaces(DataBuild& data, const DataPalette& thumbs, const DataPalette& levels) {
    for (u8 k = 0; k < 4; ++k) {
        std::vector<AnimFrame> frames;
        for (int state = 0; state < 3; ++state) {
            Canvas face(kThumbFaceWidth, kThumbFaceHeight);
            // For k = 2 the normal and pressed faces use index 62, the orange; the disabled face
            // is dim in all four sets and so loses its page colour.
            face.Fill(face.Bounds(), state == 2 ? kDim : u8(kPageFaces + k));
            face.Frame(face.Bounds(), state == 1 ? kLight : kInk);
            // The pressed face gets a second light frame one pixel further in, which makes its
            // border heavier than the others'.
            if (state == 1) face.Frame({1, 1, i16(kThumbFaceWidth - 1), i16(kThumbFaceHeight - 1)}, kLight);
            // Placed at 0, 0 because one set serves many places on a page; the position is given
            // when it is shown, as the index preview does with ThumbnailHomes.
            frames.push_back({face, 0, 0});
        }
        data.AddAnimation(kFaceNames[k], frames, thumbs);
    }
    std::vector<AnimFrame> mark;
    for (int state = 0; state < 2; ++state) {
        Canvas q(28, 28);
        q.Oval(q.Bounds(), state == 0 ? kAccent : kShadow);
        q.Label(data.LabelFont("Label16.fnt"), "?", q.Bounds(), kInk);
        mark.push_back({q, 0, 0});
    }
    data.AddAnimation("TN_QMark.amc", mark, levels);
}

void AddLevels(DataBuild& data, const DataPalette& levels) {
    // Light, so that the level label's dark text reads on it.
    Canvas strip(u32(W(kPuzzleLevelStrip)), u32(H(kPuzzleLevelStrip)));
    strip.Fill(strip.Bounds(), kLight);
    strip.Glow(strip.Bounds(), {kShadow, kBody});
    data.AddBitmap("BMPC", "TN_LevelBackground.bmc", strip, levels, kPuzzleLevelStrip.left, kPuzzleLevelStrip.top);
    std::vector<AnimFrame> selectors, marks;
    for (u32 n = 0; n < 4; ++n) {
        // The key and its ring are both placed from this rectangle, so frame n of either animation
        // belongs to selector n.
        const Rect r = PuzzleLevelSelector(n);
        Canvas key = ButtonFace(W(r), H(r), 0);
        key.Label(data.LabelFont("Label16.fnt"), std::to_string(n + 1), key.Bounds(), kInk);
        selectors.push_back({key, r.left, r.top});
        // The ring is 8 larger each way and starts 4 up and left, so it surrounds the key evenly:
        // selector 0 is 56 by 44 at (100, 424), its ring 64 by 52 at (96, 420).
        Canvas ring(u32(W(r) + 8), u32(H(r) + 8));
        ring.Glow(ring.Bounds(), {kAccent, kAccent, kAccent});
        marks.push_back({ring, i16(r.left - 4), i16(r.top - 4)});
    }
    data.AddAnimation("TN_LevelButtonClick.amc", selectors, levels);
    data.AddAnimation("TN_LevelButton.amc", marks, levels);
}

void AddCursorAndGlows(DataBuild& data) {
    const DataPalette cursor = MakePalette("Cursor.act", kBlue);
    Canvas turn(32, 32);
    // Each smaller oval covers the middle of the one before, leaving an accent band edged in ink;
    // the triangle then adds an arrowhead at the upper right.
    turn.Oval(turn.Bounds(), kInk);
    turn.Oval({3, 3, 29, 29}, kAccent);
    turn.Oval({9, 9, 23, 23}, kInk);
    turn.Polygon({{20, 2}, {31, 9}, {20, 14}}, kInk);
    data.AddBitmap("BMPC", "TN_RotateCursor.bmc", turn, cursor);
    // One frame a thing the introduction points at, in the order it speaks of them.
    const Rect pointed[] = {{24, 24, 616, 476},  kPuzzleIndexButton, kPuzzlePrintButton,
                            kPuzzleReplayButton, kPuzzleLeftPrint,   kPuzzleRightPrint};
    std::vector<AnimFrame> glows;
    for (const Rect& r : pointed) glows.push_back(GlowRing(r, 4));
    data.AddAnimation("TN_Intro_Glows.amc", glows, MakePalette("Intro_Glows.act", kGold));
}

// A page light under the picture and the text boxes, framed in the palette's ink.
void AddPrintout(DataBuild& data, const std::string& stem, Rgb paper) {
    DataPalette palette(stem + ".act");
    palette.Set(kInk, {30, 30, 30});
    palette.Set(kPaper, paper);
    palette.Set(kPicturePaper, {255, 255, 255});
    palette.Set(kTextPaper, {250, 250, 245});
    data.AddPalette(palette);
    Canvas page(kPrintWidth, kPrintHeight);
    page.Fill(page.Bounds(), kPaper);
    page.Frame({40, 40, i16(kPrintWidth - 40), i16(kPrintHeight - 40)}, kInk);
    page.Fill(kPrintPicture, kPicturePaper);
    for (const Rect& r : kPrintTexts) page.Fill(r, kTextPaper);
    data.AddBitmap("BMPC", stem + ".bmc", page, palette);
}

void AddSounds(DataBuild& data) {
    data.AddSound("TN_Place.afc", SynthTune({{659.25, 0.06}, {880.0, 0.1}}));
    data.AddSound("TN_Turn.afc", SynthClick("TN_Turn.afc"));
    data.AddSound("TN_Snap.afc", SynthClick("TN_Snap.afc", 0.05));
    data.AddSound("TN_Drop.afc", SynthTone(220.0, 0.08, 0.3));
    data.AddSound("TN_Hover.afc", SynthTone(987.77, 0.03, 0.2));
    // Climbs C5, E5, G5, C6; TN_Dissolve.afc plays the first three of these notes in reverse.
    data.AddSound("TN_Solved.afc", SynthTune({{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.12}, {1046.5, 0.3}}));
    data.AddSound("TN_Cheer.afc", SynthTune({{392.0, 0.2}, {523.25, 0.4}}, 0.3));
    data.AddSound("TN_Button.afc", SynthClick("TN_Button.afc"));
    data.AddSound("TN_Thumb.afc", SynthTune({{587.33, 0.08}, {783.99, 0.08}}));
    data.AddSound("TN_Slide.afc", SynthTone(330.0, 0.3, 0.2));
    data.AddSound("TN_Dissolve.afc", SynthTune({{783.99, 0.1}, {659.25, 0.1}, {523.25, 0.2}}, 0.3));
    for (const char* level : {"TN_Level1.afc", "TN_Level2.afc", "TN_Level3.afc", "TN_Level4.afc"})
        data.AddSound(level, SynthClick(level, 0.1));
    data.AddText("SND#", "TN_Sounds.txt");
    PcmSound music = SynthTune({{261.63, 0.3}, {329.63, 0.3}, {392.0, 0.3}, {329.63, 0.3}, {293.66, 0.6}}, 0.25);
    data.AddSound("TN_Music.afc", music, true);
}

}  // namespace

Rect PuzzleLevelSelector(u32 n) {
    // The selectors stand in two pairs: 24 pixels apart within a pair, 144 between the pairs. The
    // modulo keeps the index in range, so n = 5 gives the same rectangle as n = 1.
    const i16 left[] = {100, 180, 380, 460};
    return {left[n % 4], 424, i16(left[n % 4] + 56), 468};
}

void BuildPuzzleScreens(DataBuild& data) {
    // Each palette is built once and passed on, so the pictures are made with the same colours as
    // the palettes added below.
    const DataPalette screen = MakePalette("TN_Screen.act", kBlue);
    const DataPalette levels = MakePalette("TN_LevelSel.act", kPurple);
    const DataPalette thumbs = ThumbnailPalette();
    const DataPalette chooser = MakePalette("TN_Print_chooser.act", kGold);
    AddPalettes(data, {screen, levels, thumbs, chooser});
    AddBackgrounds(data, screen);
    AddButtons(data, screen, chooser);
    AddFaces(data, thumbs, levels);
    AddLevels(data, levels);
    AddCursorAndGlows(data);
    AddPrintout(data, "TN_Printout", {255, 250, 230});
    // Here the page is as white as the picture box, so only the frame and the slightly darker text
    // boxes stand out.
    AddPrintout(data, "TN_BW_Printout", {255, 255, 255});
    AddSounds(data);
}
