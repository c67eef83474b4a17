// The sentence activity: the three views and the shared backdrop, the buttons, the
// thumbnails and the level choice, the print chooser and the printed pages, the
// robot, the establishing scene, a picture of every story, the sounds and music,
// the stories' texts and words, the sound-alike and exception lists.
#include <cmath>
#include <cstdio>
#include <string>

#include "game/sentence/model/SentenceTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/Recipes.h"

namespace {

// Colour numbers that SchemePalette fills in the same way for every palette, so one drawing can be
// given any of them. The named colours, the glow ramp (20 to 27) and the shades (40 to 55) must
// not overlap.
constexpr u8 kInk = 10, kLight = 11, kBody = 12, kShadow = 13, kAccent = 14, kPaper = 15, kDim = 16;
constexpr u8 kRamp = 20;       // kRamp .. kRamp + 7, glows from bright to faint
constexpr u8 kShade = 40;      // kShade .. kShade + 15, skies and pictures
constexpr u8 kTextGrey = 100;  // the greys of the black-and-white thumbnails in "Text.act"
constexpr u8 kTextGreys = 8;

// Where the three views stand: they share one rectangle from (0, 0).
constexpr Rect kView{0, 0, 448, 470};

// Ink, paper and dim are the same in every scheme, so text and disabled faces look alike
// everywhere. The glow ramp runs from pale yellow to the body colour, the shades from light to
// shadow.
DataPalette SchemePalette(const std::string& name, Rgb body, Rgb light, Rgb shadow, Rgb accent) {
    DataPalette p(name);
    p.Set(kInk, {16, 16, 24});
    p.Set(kLight, light);
    p.Set(kBody, body);
    p.Set(kShadow, shadow);
    p.Set(kAccent, accent);
    p.Set(kPaper, {250, 248, 235});
    p.Set(kDim, {120, 120, 128});
    p.Ramp(kRamp, 8, {255, 250, 180}, body);
    p.Ramp(kShade, 16, light, shadow);
    return p;
}

// A grey palette: black-and-white pictures and pages.
DataPalette GreyPalette(const std::string& name) {
    return SchemePalette(name, {150, 150, 150}, {230, 230, 230}, {60, 60, 60}, {20, 20, 20});
}

// A palette of its own for each story, coloured by its number.
DataPalette StoryPalette(const std::string& name, u32 story) {
    const double h = story * 0.31;
    // The sine keeps each value between 10 and 210, so it fits a byte. Phases about 2.1 apart, a
    // third of a circle, spread red, green and blue: story 1 gets the body colour (140, 176, 12).
    // A third of such a value, used for the shadow, is at most 70.
    auto c = [&](double phase) { return u8(110 + 100 * std::sin(h + phase)); };
    return SchemePalette(name, {c(0), c(2.1), c(4.2)}, {250, 240, 200}, {u8(c(1) / 3), u8(c(3) / 3), u8(c(5) / 3)},
                         {255, 220, 60});
}

std::string Tag(u32 story) {
    // Room for two digits and the closing zero. A number above 99 would be cut to its first two
    // digits, so 123 would get the tag and the file names of story 12.
    char tag[3];
    std::snprintf(tag, sizeof tag, "%02u", story);
    return tag;
}

// The colour numbers in a row from first, as Gradient and Glow take them: Ramp(kShade, 16) gives
// 40 to 55. The sum is cut to a byte, so first + count must not go past 256.
std::vector<u8> Ramp(u8 first, u8 count) {
    std::vector<u8> c;
    for (u8 i = 0; i < count; ++i) c.push_back(u8(first + i));
    return c;
}

// A placeholder panel: body, an outline and a label saying what it is.
Canvas Panel(DataBuild& data, i16 w, i16 h, const std::string& label, u8 body = kBody) {
    Canvas c{u32(w), u32(h)};
    c.Fill(c.Bounds(), body);
    // The outline follows the fill, which would otherwise cover it.
    c.Frame(c.Bounds(), kInk);
    // An empty label leaves the face blank, for callers that write their own text elsewhere on the
    // panel.
    if (!label.empty()) c.Label(data.LabelFont("Label12.fnt"), label, c.Bounds(), kInk);
    return c;
}

// Three faces of a button (normal, pressed, disabled) at a place, labelled.
std::vector<AnimFrame> ButtonFrames(DataBuild& data, Rect at, const std::string& label) {
    std::vector<AnimFrame> frames;
    // The order of the colours is the order of the frames: 0 normal, 1 pressed, 2 disabled. All
    // three keep one size and offset, so a press doesn't move the button.
    for (u8 body : {kLight, kShadow, kDim}) {
        frames.push_back({Panel(data, i16(at.right - at.left), i16(at.bottom - at.top), label, body), at.left, at.top});
    }
    return frames;
}

// A ring of glow around r.
AnimFrame GlowFrame(Rect r) {
    constexpr i16 kMargin = 6;
    // The picture is larger than r by the margin on all sides and is placed that much up and left.
    // The back button, 50 by 40 at (390, 416), gets a ring of 62 by 52 at (384, 410).
    Canvas ring{u32(r.right - r.left + 2 * kMargin), u32(r.bottom - r.top + 2 * kMargin)};
    // Takes as many ramp colours as the margin has pixels, the first six of eight. A margin above
    // 8 would run past the ramp into numbers the palette doesn't set.
    ring.Glow(ring.Bounds(), Ramp(kRamp, u8(kMargin)));
    return {ring, i16(r.left - kMargin), i16(r.top - kMargin)};
}

// Where the buttons stand, inside their views and clear of the story text.
constexpr Rect kPrintButton{90, 400, 170, 440};
// Print and replay begin at row 400, below the story text, which ends at row 377.
constexpr Rect kReplayButton{190, 400, 270, 440};
constexpr Rect kBackButton{390, 416, 440, 456};
// Column 392 is right of the story text (to 384) and of the word bank (to 387), since this button
// shows in both views; the back button at 390 keeps clear in the same way.
constexpr Rect kVoiceButton{392, 110, 440, 150};
constexpr Rect kColourChoice{105, 184, 187, 263};
constexpr Rect kBlackWhiteChoice{260, 182, 342, 261};
constexpr Rect kCancelButton{196, 270, 252, 296};
// The two choices and the cancel button lie inside this rectangle, but their places are given in
// the view's coordinates and not from the chooser's corner. Moving the chooser means moving all
// four.
constexpr Rect kChooser{90, 150, 358, 306};
// The level choice: four selectors right of the level label.
constexpr Rect kSelectorCover{276, 424, 442, 464};
// Selectors are 32 pixels wide with gaps of 8: level 0 covers columns 282 to 314 and level 3
// columns 402 to 434, so four of them fit on the cover, which ends at 442.
Rect SelectorRect(u32 level) { return {i16(282 + 40 * level), 428, i16(314 + 40 * level), 460}; }

// A palette's file name with the four colours SchemePalette needs; the rest of the palette follows
// from these.
struct Scheme {
    const char* name;
    Rgb body, light, shadow, accent;
};

// The name is both the key Palette searches for and the name the palette is stored under.
const Scheme kSchemes[] = {
    {"AB_Palette.act", {90, 140, 200}, {200, 220, 250}, {30, 50, 90}, {255, 210, 60}},
    {"AB_Background.act", {70, 80, 120}, {160, 170, 220}, {30, 30, 60}, {240, 200, 80}},
    {"AB_Selected.act", {60, 160, 90}, {180, 240, 190}, {20, 70, 30}, {255, 240, 80}},
    {"AB_StoryScreen.act", {220, 190, 120}, {255, 245, 210}, {110, 80, 30}, {60, 120, 220}},
    {"AB_PuzzleScreen.act", {150, 200, 230}, {230, 245, 255}, {40, 80, 120}, {255, 160, 40}},
    {"AB_ThumbBoxes.act", {200, 120, 60}, {255, 220, 180}, {90, 50, 20}, {255, 255, 255}},
    {"AB_ThumbnailScreen.act", {120, 180, 120}, {220, 245, 220}, {30, 70, 30}, {250, 230, 90}},
    {"AB_PrintChooser.act", {170, 130, 200}, {235, 220, 250}, {60, 40, 80}, {255, 220, 60}},
    {"AB_K2VO_InGame.act", {190, 170, 60}, {250, 240, 160}, {90, 70, 10}, {200, 40, 40}},
    {"AB_Printout.act", {240, 200, 120}, {255, 250, 230}, {120, 80, 30}, {60, 110, 200}},
    {"AB_Establish.act", {90, 130, 180}, {200, 225, 250}, {30, 45, 70}, {240, 200, 90}},
    {"AB_Est_K2VO.act", {180, 160, 70}, {250, 240, 160}, {90, 70, 10}, {200, 40, 40}},
    {"WK_Palette.pal", {128, 128, 128}, {230, 230, 230}, {40, 40, 40}, {255, 255, 255}},
};
// These have no scheme; they are listed so that AddPalettes stores them too.
const char* const kGreyPalettes[] = {"AB_BW.act", "AB_BWPrintout.act"};

// The palette of that name, as the set holds it.
DataPalette Palette(const std::string& name) {
    for (const Scheme& s : kSchemes) {
        if (name == s.name) return SchemePalette(name, s.body, s.light, s.shadow, s.accent);
    }
    // A name without a scheme ends here, as AB_BW.act, AB_BWPrintout.act and Intro_Glows.act do. A
    // misspelt name gives a grey palette as well and no error.
    return GreyPalette(name);
}

void AddPalettes(DataBuild& data) {
    // Stores the palettes the group shares; each story's own palette is stored along with its
    // pictures in AddStoryPictures.
    for (const Scheme& s : kSchemes) data.AddPalette(Palette(s.name));
    for (const char* grey : kGreyPalettes) data.AddPalette(GreyPalette(grey));
}

// A view's backdrop: the shared rectangle with each area it holds outlined and named.
void AddView(DataBuild& data, const char* name, const char* palette,
             const std::vector<std::pair<Rect, const char*>>& areas) {
    // The right and bottom edges serve as width and height because kView starts at (0, 0).
    Canvas c{u32(kView.right), u32(kView.bottom)};
    c.Gradient(kView, Ramp(kShade, 16));
    Font& font = data.LabelFont("Label12.fnt");
    for (const auto& [r, label] : areas) {
        c.Fill(r, kPaper);
        c.Frame(r, kShadow);
        // The name goes into the lowest 14 rows of its area, which leaves the space above it free.
        // It comes after the fill, which would cover it.
        c.Label(font, label, {r.left, i16(r.bottom - 14), r.right, r.bottom}, kDim);
    }
    data.AddBitmap("BMPC", name, c, Palette(palette), 0, 0);
}

void AddViews(DataBuild& data) {
    // The title stands at the same place in all three views, so it is written once; the level
    // label belongs to the thumbnails alone.
    const Rect title{47, 35, 396, 53}, level{190, 432, 269, 454};
    AddView(data, "AB_ThumbnailScreen.bmc", "AB_ThumbnailScreen.act", {{title, ""}, {level, ""}});
    AddView(data, "AB_PuzzleScreen.bmc", "AB_PuzzleScreen.act",
            {{title, ""},
             {{66, 60, 381, 175}, "sentence"},
             {{132, 178, 310, 197}, ""},
             {{58, 208, 387, 410}, "word bank"}});
    AddView(data, "AB_StoryScreen.bmc", "AB_StoryScreen.act", {{title, ""}, {{58, 62, 384, 377}, "story"}});
}

// The backdrop beside the views, drawn above them: the views' rectangle stays clear.
void AddBackground(DataBuild& data) {
    Canvas c(640, 480);
    c.Gradient(c.Bounds(), Ramp(kShade, 16));
    // The plate begins at column 470, right of the views, and at row 380, just below the robot,
    // whose box of 250 rows from row 120 ends at 370.
    c.Fill({470, 380, 630, 470}, kShadow);
    c.Label(data.LabelFont("Label16.fnt"), "story robot", {470, 440, 630, 470}, kLight);
    // Has to come after the gradient, which paints the whole picture. The hole lets the view
    // underneath show through.
    c.Clear(kView);
    data.AddBitmap("BMPC", "AB_Background.bmc", c, Palette("AB_Background.act"), 0, 0);
}

void AddButtons(DataBuild& data) {
    const DataPalette story = Palette("AB_StoryScreen.act");
    data.AddAnimation("AB_PrintButton.amc", ButtonFrames(data, kPrintButton, "print"), story);
    data.AddAnimation("AB_ReplayButton.amc", ButtonFrames(data, kReplayButton, "again"), story);
    data.AddAnimation("AB_BackButton.amc", ButtonFrames(data, kBackButton, "back"), story);
    data.AddAnimation("AB_Voice.amc", ButtonFrames(data, kVoiceButton, "hear"), story);
    const DataPalette chooser = Palette("AB_PrintChooser.act");
    // Made without a label, because Panel would use the whole face for it and the title belongs in
    // the top rows, above the choices. The title's rectangle counts from the panel's own corner.
    Canvas panel = Panel(data, i16(kChooser.right - kChooser.left), i16(kChooser.bottom - kChooser.top), "");
    panel.Label(data.LabelFont("Label12.fnt"), "print chooser", {0, 4, panel.Bounds().right, 24}, kInk);
    data.AddBitmap("BMPC", "AB_PrintChooser.bmc", panel, chooser, kChooser.left, kChooser.top);
    data.AddAnimation("AB_PrintLeft.amc", ButtonFrames(data, kColourChoice, "colour"), chooser);
    data.AddAnimation("AB_PrintRight.amc", ButtonFrames(data, kBlackWhiteChoice, "grey"), chooser);
    data.AddAnimation("AB_Print_Cancel.amc", ButtonFrames(data, kCancelButton, "cancel"), chooser);
}

// Faces at most 113 x 150 (the picture in the top 115 pixels, the title below), so
// the five home places of a level never overlap.
constexpr i16 kThumbWidth = 110, kThumbHeight = 150, kPictureHeight = 115;

void AddThumbnails(DataBuild& data) {
    const DataPalette boxes = Palette("AB_ThumbBoxes.act");
    // One file for each level, in level order. This list and the shades have four entries, so
    // kStoryLevels can't grow beyond 4 without adding to both.
    const char* const faces[] = {"AB_GreenThumb.amc", "AB_YellowThumb.amc", "AB_OrangeThumb.amc", "AB_RedThumb.amc"};
    // The same colour numbers as the level's selector in AddLevelChoice, kShade + 2 + 4 * level,
    // so level 2 has 50 in both; the palettes differ.
    const u8 shades[] = {kShade + 2, kShade + 6, kShade + 10, kShade + 14};
    for (u32 level = 0; level < kStoryLevels; ++level) {
        std::vector<AnimFrame> frames;
        // The edge alone tells the three faces apart: the level's shade, then shadow, then dim.
        for (u8 edge : {shades[level], kShadow, kDim}) {
            Canvas c{u32(kThumbWidth), u32(kThumbHeight)};
            c.Fill(c.Bounds(), edge);
            c.Fill({6, 6, kThumbWidth - 6, kPictureHeight - 4}, kPaper);
            // No place of its own: the same face is used for several thumbnails, so whoever draws
            // it gives the place.
            frames.push_back({c, 0, 0});
        }
        data.AddAnimation(faces[level], frames, boxes);
    }
    std::vector<AnimFrame> marks;
    for (u8 colour : {kAccent, kShadow}) {
        Canvas c(60, 80);
        c.Label(data.LabelFont("Label16.fnt"), "?", c.Bounds(), colour);
        c.Frame(c.Bounds(), colour);
        marks.push_back({c, 0, 0});
    }
    data.AddAnimation("AB_QMark.amc", marks, Palette("AB_StoryScreen.act"));
}

void AddLevelChoice(DataBuild& data) {
    const DataPalette selected = Palette("AB_Selected.act");
    data.AddBitmap("BMPC", "AB_Selector_cover.bmc",
                   Panel(data, i16(kSelectorCover.right - kSelectorCover.left),
                         i16(kSelectorCover.bottom - kSelectorCover.top), "", kShadow),
                   selected, kSelectorCover.left, kSelectorCover.top);
    // Both strips are filled in one loop, so mark n belongs to selector n.
    std::vector<AnimFrame> selectors, marks;
    for (u32 level = 0; level < kStoryLevels; ++level) {
        const Rect r = SelectorRect(level);
        Canvas c{u32(r.right - r.left), u32(r.bottom - r.top)};
        c.Oval(c.Bounds(), u8(kShade + 2 + 4 * level));
        c.Label(data.LabelFont("Label12.fnt"), std::to_string(level + 1), c.Bounds(), kInk);
        selectors.push_back({c, r.left, r.top});
        Canvas ring{u32(r.right - r.left + 4), u32(r.bottom - r.top + 4)};
        // Two colours, both accent, make a solid ring 2 pixels wide. With the canvas 4 pixels
        // larger and the offset 2 less, it lies just outside the selector: level 0's ring starts
        // at (280, 426).
        ring.Glow(ring.Bounds(), {kAccent, kAccent});
        marks.push_back({ring, i16(r.left - 2), i16(r.top - 2)});
    }
    data.AddAnimation("AB_Level_Selection.amc", selectors, selected);
    data.AddAnimation("AB_Selected.amc", marks, selected);
}

// The introductions' pointer glows, by frame: the thumbnails with the level choice,
// the way back to them, print, replay, then the chooser's two choices.
void AddIntroGlows(DataBuild& data) {
    // The list's order is the frames' numbering. The first rectangle reaches down to row 464 to
    // take in the selector cover as well as the thumbnails.
    data.AddAnimation("AB_Intro_Glows.amc",
                      {GlowFrame({50, 34, 444, 464}), GlowFrame(kBackButton), GlowFrame(kPrintButton),
                       GlowFrame(kReplayButton), GlowFrame(kColourChoice), GlowFrame(kBlackWhiteChoice)},
                      Palette("Intro_Glows.act"));
}

// A robot drawn with its head turned by (dx, dy), its mouth open 0 to 5 and its arm
// raised by `arm` pixels, in a box of 150 x 250.
Canvas RobotPicture(DataBuild& data, i16 dx, i16 dy, u8 mouth, i16 arm) {
    // Body, legs and the left arm stand still; head, mouth, the line on top and the right arm
    // follow the arguments. A frame is therefore a matter of four numbers.
    Canvas c(150, 250);
    c.Fill({45, 100, 105, 210}, kBody);
    c.Frame({45, 100, 105, 210}, kInk);
    c.Fill({55, 210, 70, 248}, kShadow);
    c.Fill({80, 210, 95, 248}, kShadow);
    // The whole arm slides up by `arm`; at 0 it is level with the other one, rows 110 to 170. The
    // largest value used, 36, puts its top at row 74.
    c.Fill({105, i16(110 - arm), 120, i16(170 - arm)}, kShadow);
    c.Fill({30, 110, 45, 170}, kShadow);
    // Starts at a fixed point and ends where the head goes, so it leans with the turn. The head is
    // drawn after it, over its lower end.
    c.Line({75, 20}, {i16(75 + dx), i16(10 + dy)}, kInk);
    // The head has 35 free columns on either side of the box, and the widest turn of 14 pixels
    // uses columns 21 to 129.
    c.Figure({{i16(35 + dx), i16(20 + dy), i16(115 + dx), i16(95 + dy)}, kLight, kInk, mouth, true});
    c.Label(data.LabelFont("Label12.fnt"), "K2VO", {45, 150, 105, 170}, kInk);
    return c;
}

// How far the head stands turned at a frame of the head turns: into a pose and back.
struct Turn {
    // The turn grows from first to peak and goes back to rest at last; dx and dy are how far the
    // head stands at the peak.
    i16 first, peak, last, dx, dy;
};
// The ranges must not overlap, because HeadTurn takes the first that fits. Each needs first <=
// peak < last, or a division by zero follows.
constexpr Turn kTurns[] = {{1, 5, 10, -14, 0}, {12, 17, 22, 14, 0}, {24, 29, 34, 0, -8}, {36, 40, 46, 0, 6}};

Point HeadTurn(i16 frame) {
    for (const Turn& t : kTurns) {
        // The frame before first is let in too, where the part comes to 0, so a turn begins and
        // ends at rest.
        if (frame < t.first - 1 || frame > t.last) continue;
        // For the first turn, frame 1 is 1/5 of -14, rounded to -3, frame 5 the full -14, frame 7
        // is 3/5 or -8, and frame 10 is back at 0.
        const double part = frame <= t.peak ? double(frame - t.first + 1) / (t.peak - t.first + 1)
                                            : double(t.last - frame) / (t.last - t.peak);
        return {i16(std::lround(t.dx * part)), i16(std::lround(t.dy * part))};
    }
    // Frames after the last turn, such as 47 and 48 of the head strip, have the head straight.
    return {0, 0};
}

// The box of 150 by 250 covers columns 470 to 620 and rows 120 to 370, right of the views.
constexpr i16 kRobotX = 470, kRobotY = 120;
// The parts of the robot: head turns, then three talking gestures.
struct RobotPart {
    const char* name;
    i16 frames;
};
// The order matters: AddRobot treats the first part as the head turns and uses the position of the
// others as the size of the gesture. The head strip must be at least 47 frames long to finish the
// last turn.
constexpr RobotPart kRobotParts[] = {
    {"AB_2VO_HeadTurns.amc", 49}, {"AB_2VO_Talk1_1.amc", 23}, {"AB_2VO_Talk1_2.amc", 24}, {"AB_2VO_Talk1_3.amc", 23}};

void AddRobot(DataBuild& data) {
    const DataPalette palette = Palette("AB_K2VO_InGame.act");
    i16 gesture = 0;
    for (const RobotPart& part : kRobotParts) {
        std::vector<AnimFrame> frames;
        for (i16 f = 0; f < part.frames; ++f) {
            // While talking, the mouth moves on one shape a frame, since 7 leaves 1 when divided
            // by 6, and starts at the gesture's number. The arm follows half a sine wave up to 12,
            // 24 or 36 pixels and ends near 0, so the strip can be followed by the resting pose.
            Canvas picture = gesture == 0 ? RobotPicture(data, HeadTurn(f).x, HeadTurn(f).y, 0, 0)
                                          : RobotPicture(data, 0, 0, u8((f * 7 + gesture) % 6),
                                                         i16(gesture * 12 * std::sin(f * 3.14159 / part.frames)));
            frames.push_back({picture, kRobotX, kRobotY});
        }
        data.AddAnimation(part.name, frames, palette);
        ++gesture;
    }
}

// A story's picture: a sky, a ground, shapes placed by its number and its title.
Canvas StoryPicture(DataBuild& data, u32 story, i16 size, const std::string& title) {
    Canvas c{u32(size), u32(size)};
    c.Gradient(c.Bounds(), Ramp(kShade, 16));
    c.Fill({0, i16(size * 2 / 3), size, size}, kBody);
    // All shapes are measured in eighths of the side, so one routine serves both sizes: 12 pixels
    // at size 100 and 30 at size 240.
    const i16 unit = i16(size / 8);
    // The remainder by 4 gives four places for the oval; at size 240 story 1 has it at columns 60
    // to 120. Stories 1 and 5 share their shapes and differ in title and palette.
    c.Oval({i16(unit * (1 + story % 4)), unit, i16(unit * (3 + story % 4)), i16(unit * 3)}, kAccent);
    c.Fill({i16(unit * 4), i16(unit * 4), i16(unit * 6), i16(unit * 6)}, kShadow);
    c.Label(data.LabelFont(size > 100 ? "Label16.fnt" : "Label12.fnt"), title, {0, i16(size - 2 * unit), size, size},
            kInk);
    return c;
}

// The same picture in the greys "Text.act" holds (the black-and-white thumbnail).
Canvas GreyThumbnail(DataBuild& data, u32 story) {
    // Drawn anew and not taken from StoryPicture, whose colour numbers don't point at these greys.
    // The oval moves 8 pixels for each step of story % 4, so story 1 has it at columns 16 to 34.
    Canvas c(70, 67);
    c.Fill(c.Bounds(), u8(kTextGrey + kTextGreys - 1));
    c.Fill({0, 44, 70, 67}, u8(kTextGrey + 4));
    c.Oval({i16(8 + 8 * (story % 4)), 6, i16(26 + 8 * (story % 4)), 24}, u8(kTextGrey + 2));
    c.Label(data.LabelFont("Label12.fnt"), Tag(story), {0, 46, 70, 66}, kTextGrey);
    return c;
}

void AddStoryPictures(DataBuild& data) {
    const DataPalette bw = Palette("AB_BW.act");
    // Stories count from 1 and the last slot is included. Tag needs kStorySlots to stay below 100.
    for (u32 story = 1; story <= kStorySlots; ++story) {
        const std::string tag = Tag(story);
        const DataPalette own = StoryPalette("AB_" + tag + ".act", story);
        data.AddPalette(own);
        const std::string label = "story " + tag;
        data.AddBitmap("BMPC", "AB_" + tag + "_t.bmc", StoryPicture(data, story, 100, label), own);
        data.AddBitmap("BMPC", "AB_" + tag + "_c.bmc", StoryPicture(data, story, 240, label), own);
        // The same drawing as the colour picture before it; only the palette makes it grey.
        data.AddBitmap("BMPC", "AB_" + tag + "_b.bmc", StoryPicture(data, story, 240, label), bw);
        // The palette is given by name alone, with no colours set here.
        data.AddBitmap("BMPC", "AB_" + tag + "_b_T.bmc", GreyThumbnail(data, story), DataPalette("Text.act"));
    }
}

// A printed page: a frame with light places for the title and the text; the
// picture's place stays clear, since the picture is drawn first and the page over it.
void AddPrintout(DataBuild& data, const char* name, const char* palette) {
    Canvas page(1224, 1584);
    page.Fill(page.Bounds(), kBody);
    page.Glow({20, 20, 1204, 1564}, Ramp(kRamp, 8));
    page.Fill({206, 40, 1016, 100}, kPaper);
    page.Fill({84, 1190, 1134, 1510}, kPaper);
    // Has to come last, since the fill would close the window again. It covers rows 122 to 1164,
    // between the title, which ends at row 100, and the text, which begins at 1190.
    page.Clear({72, 122, 1152, 1164});
    data.AddBitmap("BMPC", name, page, Palette(palette), 0, 0);
}

// The establishing scene: a wide place, a wall before it and the robot moving about.
void AddScene(DataBuild& data) {
    const DataPalette place = Palette("AB_Establish.act");
    Canvas back(800, 480);
    back.Gradient(back.Bounds(), Ramp(kShade, 16));
    // Blocks 60 pixels wide, one every 100, with their tops at rows 200, 230 and 260 in turn; the
    // block at 400 begins at row 230.
    for (i16 x = 0; x < 800; x += 100)
        back.Fill({i16(x + 20), i16(200 + (x / 100) % 3 * 30), i16(x + 80), 400}, kShadow);
    back.Label(data.LabelFont("Label16.fnt"), "the story room", {0, 20, 800, 60}, kInk);
    data.AddBitmap("BMPC", "AB_Establish.bmc", back, place, 0, 0);
    Canvas wall(960, 480);
    // Only the lowest 80 rows are painted, so the backdrop stays in sight above the wall.
    wall.Fill({0, 400, 960, 480}, kBody);
    for (i16 x = 0; x < 960; x += 60) wall.Frame({x, 400, i16(x + 60), 440}, kInk);
    data.AddBitmap("BMPC", "AB_Estab_wall.bmc", wall, place, 0, 0);
    std::vector<AnimFrame> frames;
    for (i16 f = 0; f < 85; ++f) {
        // Repeats after 47 frames, the span the head turns cover, so frame 47 starts again from
        // rest.
        const Point head = HeadTurn(i16(f % 47));
        // The mouth starts to move at frame 48 and the arm goes up by 20 at frame 72. The robot
        // walks 2 pixels a frame from 300 to 346 and starts over every 24 frames.
        frames.push_back({RobotPicture(data, head.x, head.y, u8(f >= 48 ? f % 6 : 0), i16(f >= 72 ? 20 : 0)),
                          i16(300 + 2 * (f % 24)), 150});
    }
    data.AddAnimation("AB_Establish.amc", frames, Palette("AB_Est_K2VO.act"));
}

void AddSounds(DataBuild& data) {
    data.AddSound("AB_Drop1.afc", SynthTune({{523.25, 0.08}}));
    data.AddSound("AB_Drop2.afc", SynthTune({{392.0, 0.08}}));
    data.AddSound("AB_Solved.afc", SynthTune({{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.24}}));
    data.AddSound("AB_BankIn.afc", SynthClick("AB_BankIn.afc", 0.12));
    data.AddSound("AB_SlotsIn.afc", SynthClick("AB_SlotsIn.afc", 0.1));
    data.AddSound("AB_Click.afc", SynthClick("AB_Click.afc"));
    data.AddSound("AB_ViewChange.afc", SynthTune({{440.0, 0.06}, {587.33, 0.1}}));
    data.AddSound("AB_Slide.afc", SynthClick("AB_Slide.afc", 0.2));
    data.AddSound("AB_Chosen.afc", SynthTune({{659.25, 0.08}, {880.0, 0.12}}));
    for (u32 i = 0; i < 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "AB_Robot%02u.afc", i);
        // The first tone rises with the number and the last one falls: sound 0 goes from 300 to
        // 500 Hz, sound 4 from 460 to 420 and sound 14 from 860 to 220. So the early sounds go up
        // and the later ones down.
        data.AddSound(name, SynthTune({{300.0 + 40 * i, 0.05}, {0, 0.02}, {500.0 - 20 * i, 0.07}}, 0.3));
    }
    for (u32 level = 0; level < kStoryLevels; ++level) {
        // Each level sounds a quarter of 392 Hz higher, from 392 at level 0 to 686 at level 3. The
        // file names count from 0, although the selectors show 1 to 4.
        data.AddSound("AB_Level" + std::to_string(level) + ".afc", SynthTune({{392.0 * (1 + level * 0.25), 0.15}}));
    }
    const PcmSound music = SynthTune(
        {{261.63, 0.4}, {329.63, 0.4}, {392.0, 0.4}, {329.63, 0.4}, {349.23, 0.4}, {440.0, 0.4}, {392.0, 0.8}}, 0.25);
    // The mark lies 1.6 seconds in, at the start of the fifth note and halfway through the 3.2
    // seconds. If the lengths of the notes change, it has to move with them.
    data.AddSound("AB_Music.afc", music, true, {{"#1", u32(kSynthRate * 1.6)}});
    data.AddText("SND#", "AB_Sounds.txt");
}

}  // namespace

void BuildSentenceGroup(DataBuild& data) {
    AddPalettes(data);
    AddViews(data);
    AddBackground(data);
    AddButtons(data);
    AddThumbnails(data);
    AddLevelChoice(data);
    AddIntroGlows(data);
    AddRobot(data);
    AddStoryPictures(data);
    // Both pages have the same layout and differ only in their palette.
    AddPrintout(data, "AB_Printout.bmc", "AB_Printout.act");
    AddPrintout(data, "AB_BWPrintout.bmc", "AB_BWPrintout.act");
    AddScene(data);
    AddSounds(data);
    data.AddStrings("AB_Homophones");
    data.AddStrings("ab_exceptions");
    data.AddVoices("sentence");
    // The entries go from back to front: the view first, then the background with its hole over
    // it, then the robot and the buttons.
    data.PreviewScene("sentence_puzzle", {{"AB_PuzzleScreen.bmc"},
                                          {"AB_Background.bmc"},
                                          {"AB_2VO_HeadTurns.amc", 5},
                                          {"AB_BackButton.amc"},
                                          {"AB_Voice.amc"}});
    // The selectors come as four frames of one strip, each with its own offset, while the
    // thumbnails need a place for each entry. With faces 110 wide, the lower three start at
    // columns 56, 169 and 282 and keep 3 pixels between them.
    data.PreviewScene("sentence_thumbnails", {{"AB_ThumbnailScreen.bmc"},
                                              {"AB_Background.bmc"},
                                              {"AB_Selector_cover.bmc"},
                                              {"AB_Level_Selection.amc", 0},
                                              {"AB_Level_Selection.amc", 1},
                                              {"AB_Level_Selection.amc", 2},
                                              {"AB_Level_Selection.amc", 3},
                                              {"AB_Selected.amc", 0},
                                              {"AB_GreenThumb.amc", 0, 90, 39},
                                              {"AB_GreenThumb.amc", 0, 245, 39},
                                              {"AB_GreenThumb.amc", 0, 56, 242},
                                              {"AB_GreenThumb.amc", 0, 169, 197},
                                              {"AB_GreenThumb.amc", 0, 282, 242}});
    // Shows the story view with the print chooser open; the panel comes before its choices and the
    // cancel button, which would be hidden under it otherwise.
    data.PreviewScene("sentence_story", {{"AB_StoryScreen.bmc"},
                                         {"AB_Background.bmc"},
                                         {"AB_PrintButton.amc"},
                                         {"AB_ReplayButton.amc"},
                                         {"AB_BackButton.amc"},
                                         {"AB_PrintChooser.bmc"},
                                         {"AB_PrintLeft.amc"},
                                         {"AB_PrintRight.amc"},
                                         {"AB_Print_Cancel.amc"}});
}
