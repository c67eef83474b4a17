// The shape puzzle's establishing scene: the ship that grows against the stars, its
// interior with two blinking dots, a pulsing orb and a looping screen, and the two
// friends' frame sets laid out as the scene's sequence and mouth tables number them.
#include <algorithm>
#include <string>

#include "tools/data/lib/Looks.h"
#include "tools/data/recipes/PuzzleScreens.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/data/recipes/ShellArt.h"

namespace {

// A friend's frame set: body poses, then second elements and mouths, in the order
// and count the scene's tables use.
struct Friend {
    const char* name;
    const char* label;
    Scheme scheme;
    Rect body;  // where the figure stands
    u32 bodies;
    u32 mouthsFrom, mouths;
    u32 extrasFrom, extras;
};

// Frames 0 .. 15 are Ny's bodies and extras, 16 .. 27 its mouths; BO's bodies run to 54,
// its mouths 55 .. 76 and its extras 77 .. 79.
const Friend kNy{"TN_Ny_Intro", "Ny", kYellow, {90, 170, 210, 390}, 10, 16, 12, 10, 6};
const Friend kBo{"TN_BO_Intro", "Bo", kOrange, {380, 150, 540, 400}, 55, 55, 22, 77, 3};

i16 W(const Rect& r) { return i16(r.right - r.left); }
i16 H(const Rect& r) { return i16(r.bottom - r.top); }

// Where the figure's mouth is: a third of the way up its head's lower half.
Rect MouthOf(const Rect& body) {
    const i16 head = i16(std::min(W(body) * 3 / 5, H(body) * 2 / 5));
    const i16 cx = i16(body.left + W(body) / 2);
    const i16 y = i16(body.top + head * 2 / 3);
    return {i16(cx - 12), y, i16(cx + 12), i16(y + 14)};
}

AnimFrame MouthFrame(const Rect& at, u32 opening) {
    Canvas mouth(u32(W(at)), u32(H(at)));
    mouth.Fill(mouth.Bounds(), kSkin);
    const i16 open = i16(1 + opening % 6);
    mouth.Fill({4, i16(7 - open), 20, i16(7 + open)}, kInk);
    return {mouth, at.left, at.top};
}

// A small waving hand beside the figure, a little higher each frame.
AnimFrame ExtraFrame(const Rect& body, u32 n) {
    Canvas hand(24, 24);
    hand.Oval(hand.Bounds(), kInk);
    hand.Oval({2, 2, 22, 22}, kAccent);
    return {hand, i16(body.right), i16(body.top + 40 - 6 * i16(n % 4))};
}

void AddFriend(DataBuild& data, const Friend& f) {
    const DataPalette palette = MakePalette(std::string(f.name) + ".act", f.scheme);
    data.AddPalette(palette);
    const u32 count = std::max(f.mouthsFrom + f.mouths, f.extrasFrom + f.extras);
    std::vector<AnimFrame> frames;
    for (u32 n = 0; n < count; ++n) {
        if (n >= f.mouthsFrom && n < f.mouthsFrom + f.mouths) {
            frames.push_back(MouthFrame(MouthOf(f.body), n - f.mouthsFrom));
        } else if (n >= f.extrasFrom && n < f.extrasFrom + f.extras) {
            frames.push_back(ExtraFrame(f.body, n - f.extrasFrom));
        } else {
            const Pose pose{0, n % 7 != 3, u8(n % 3)};
            frames.push_back({MentorFigure(data, W(f.body), H(f.body), pose, f.label), f.body.left, f.body.top});
        }
    }
    data.AddAnimation(std::string(f.name) + ".amc", frames, palette);
}

// A picture of one shape and label with its own palette, standing at `at`.
void AddLight(DataBuild& data, const std::string& stem, const Scheme& scheme, const Rect& at, const char* label) {
    const DataPalette palette = MakePalette(stem + ".act", scheme);
    data.AddPalette(palette);
    data.AddBitmap("BMPC", stem + ".bmc", LabelledBox(data, W(at), H(at), kBody, label, true), palette, at.left,
                   at.top);
}

void AddShipAndInterior(DataBuild& data) {
    // The ship grows about (245, 240), the centre of its picture.
    const DataPalette ship = MakePalette("TN_Establish.act", kBlue);
    data.AddPalette(ship);
    data.AddBitmap("BMPC", "TN_Ship.bmc", LabelledBox(data, 180, 80, kBody, "Ship", true), ship, 155, 200);
    const DataPalette inside = MakePalette("TN_Ship_Interior.act", kPurple);
    data.AddPalette(inside);
    Canvas room(640, 480);
    room.Gradient(room.Bounds(), SkyColours());
    room.Fill({0, 400, 640, 480}, kShadow);
    room.Fill({230, 40, 410, 150}, kInk);
    room.Label(data.LabelFont("Label16.fnt"), "Ship's cabin", {0, 440, 640, 470}, kLight);
    data.AddBitmap("BMPC", "TN_Ship_Interior.bmc", room, inside);
    AddLight(data, "TN_GreenDot", kGreen, {250, 160, 266, 176}, "");
    AddLight(data, "TN_BlueDot", kBlue, {374, 160, 390, 176}, "");
    AddLight(data, "TN_RedOrb", kOrange, {300, 170, 340, 210}, "");
    const DataPalette screen = MakePalette("TN_EstScreen.act", kGreen);
    data.AddPalette(screen);
    std::vector<AnimFrame> loop;
    for (u32 n = 0; n < 6; ++n) {
        Canvas c(170, 100);
        c.Fill(c.Bounds(), kShadow);
        const i16 x = i16(10 + 25 * n);
        c.Polygon({{x, 80}, {i16(x + 20), 20}, {i16(x + 40), 80}}, kLight);
        loop.push_back({c, 235, 45});
    }
    data.AddAnimation("TN_EstScreen.amc", loop, screen);
}

}  // namespace

void BuildPuzzleScene(DataBuild& data) {
    AddShipAndInterior(data);
    AddFriend(data, kNy);
    AddFriend(data, kBo);
    data.PreviewScene("puzzle_establishing", {{"TN_Ship_Interior.bmc"},
                                              {"TN_GreenDot.bmc"},
                                              {"TN_BlueDot.bmc"},
                                              {"TN_RedOrb.bmc"},
                                              {"TN_EstScreen.amc", 0},
                                              {"TN_Ny_Intro.amc", 0},
                                              {"TN_Ny_Intro.amc", 18},
                                              {"TN_Ny_Intro.amc", 11},
                                              {"TN_BO_Intro.amc", 0},
                                              {"TN_BO_Intro.amc", 57},
                                              {"TN_BO_Intro.amc", 78}});
    data.PreviewScene("puzzle_ship", {{"TS_Stars.bmc"}, {"TN_Ship.bmc"}});
}
