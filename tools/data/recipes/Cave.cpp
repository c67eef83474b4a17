// The cave: forty levels of one to three floors written by the cave model's own
// writer, the maze's view pieces, doors, creatures, gems and visor, the entrance, the
// gem door close-ups and the establishing scene, with sounds, texts and voices. The
// pictures are plain labelled shapes at the places and frame counts the screens use.
#include <algorithm>
#include <string>

#include "game/cave/model/CaveFloorFile.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/CaveLevels.h"
#include "tools/data/recipes/Recipes.h"

namespace {

constexpr u8 kInk = 10, kLight = 11, kBody = 12, kShadow = 13, kAccent = 14;
constexpr u8 kRamp = 20;  // kRamp .. kRamp + 7, bright to faint
constexpr i16 kMazeDrop = 15;
constexpr Point kGemFoot{332, 248};
constexpr i16 kNorthArrow = 0, kEastArrow = 1, kSouthArrow = 2,
              kWestArrow = 3;  // the maze moves its pictures down by this after loading

const char* const kColours[4] = {"Green", "Yellow", "Orange", "Red"};
const Rgb kColourRgb[4] = {{60, 180, 80}, {230, 210, 50}, {240, 140, 40}, {210, 50, 50}};

DataPalette CavePalette(const std::string& name, Rgb body) {
    DataPalette p(name);
    p.Set(kInk, {16, 12, 10});
    p.Set(kLight, Mix(body, {255, 255, 255}, 0.5));
    p.Set(kBody, body);
    p.Set(kShadow, Mix(body, {0, 0, 0}, 0.6));
    p.Set(kAccent, {255, 230, 120});
    p.Ramp(kRamp, 8, Mix(body, {255, 255, 255}, 0.7), Mix(body, {0, 0, 0}, 0.4));
    return p;
}

const Rgb kRock{130, 105, 80};

// A framed, filled box with its name written in it: the honest stand-in for a picture.
Canvas Panel(i16 w, i16 h, Font& font, const std::string& label, u8 fill = kBody) {
    Canvas c{u32(w), u32(h)};
    c.Fill(c.Bounds(), fill);
    c.Frame(c.Bounds(), kInk);
    if (w >= 24 && h >= 14) c.Label(font, label, c.Bounds(), kInk);
    return c;
}

// Opaque inside an oval, half seen on its rim, hidden outside it.
std::vector<u8> OvalAlpha(u32 w, u32 h) {
    std::vector<u8> alpha(size_t(w) * h);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1, d = dx * dx + dy * dy;
            alpha[size_t(y) * w + x] = d <= 0.6 ? 255 : d <= 1.0 ? 128 : 0;
        }
    }
    return alpha;
}

Rect Scaled(Rect r, double s) {
    const double cx = 320, cy = 240;
    return {i16(cx + (r.left - cx) * s), i16(cy + (r.top - cy) * s), i16(cx + (r.right - cx) * s),
            i16(cy + (r.bottom - cy) * s)};
}

// The visor's window and the openings of depths 0 to 4 about its centre, each inside
// the one before.
const Rect kWindow{151, 73, 488, 453};
Rect DepthRect(int depth) {
    static const double kScale[] = {1.0, 0.56, 0.32, 0.18, 0.1};
    return Scaled(kWindow, kScale[depth]);
}

// The entrance's doors stand two each side of the cave mouth: a press on the mouth
// enters the cave only where no door lies over it.
const Rect kCaveMouth{250, 200, 370, 405};
constexpr i16 kEntranceDoorLeft[4] = {10, 130, 380, 500};
constexpr i16 kEntranceDoorWidth = 110;

Rect EntranceDoor(int d) { return {kEntranceDoorLeft[d], 130, i16(kEntranceDoorLeft[d] + kEntranceDoorWidth), 300}; }

// A place within door d, from its left edge.
Rect InDoor(int d, i16 left, i16 top, i16 right, i16 bottom) {
    const i16 x = kEntranceDoorLeft[d];
    return {i16(x + left), top, i16(x + right), bottom};
}

// "CV_Lev_Green.amc" frame 2 is labelled "Lev_Green 2".
std::string ShortName(const std::string& name, int frame) {
    const size_t from = name.size() > 3 && name[2] == '_' ? 3 : 0;
    return name.substr(from, name.rfind('.') - from) + " " + std::to_string(frame);
}

// An arrow across a square of side n pointing north, east, south or west.
std::vector<Point> ArrowPoints(i16 n, i16 dir) {
    const i16 m = i16(n / 2), q = i16(n / 4);
    std::vector<Point> north{{m, 0},          {i16(n - 1), m}, {i16(n - q), m}, {i16(n - q), i16(n - 1)},
                             {q, i16(n - 1)}, {q, m},          {0, m}};
    for (Point& p : north) {
        for (i16 t = 0; t < dir; ++t) p = Point{i16(n - 1 - p.y), p.x};
    }
    return north;
}

// The maze cursor: arrows north, south, east and west, turns right and left, back and
// forward, each centred on its hot spot.
std::vector<AnimFrame> CursorFrames() {
    std::vector<AnimFrame> frames;
    for (i16 dir : {kNorthArrow, kSouthArrow, kEastArrow, kWestArrow}) {
        Canvas c(32, 32);
        c.Polygon(ArrowPoints(32, dir), kInk);
        frames.push_back({c, 0, 0});
    }
    // Turn right, turn left, back and forward: a ringed arrow of that way.
    for (i16 dir : {kEastArrow, kWestArrow, kSouthArrow, kNorthArrow}) {
        Canvas c(32, 32);
        c.Oval({2, 2, 30, 30}, kInk);
        c.Oval({5, 5, 27, 27}, kLight);
        std::vector<Point> arrow = ArrowPoints(16, dir);
        for (Point& p : arrow) p = Point{i16(p.x + 8), i16(p.y + 8)};
        c.Polygon(arrow, kAccent);
        frames.push_back({c, 0, 0});
    }
    return frames;
}

class CaveArt {
  public:
    explicit CaveArt(DataBuild& data) : data_(data), font_(data.LabelFont("Label12.fnt")) {}

    void Animation(const std::string& name, std::vector<AnimFrame> frames, const DataPalette& palette) {
        data_.AddAnimation(name, frames, palette);
    }
    // `count` labelled frames at r, moved by (dx, dy) to make up for the code's moves;
    // each frame after the first `step` further on (a row of lights or slots).
    void Boxes(const std::string& name, int count, Rect r, const DataPalette& palette, i16 dx = 0, i16 dy = 0,
               Point step = {0, 0}) {
        std::vector<Rect> places;
        for (int i = 0; i < count; ++i) {
            const i16 x = i16(dx + i * step.x), y = i16(dy + i * step.y);
            places.push_back({i16(r.left + x), i16(r.top + y), i16(r.right + x), i16(r.bottom + y)});
        }
        Placed(name, places, palette);
    }
    // One labelled frame at each place.
    void Placed(const std::string& name, const std::vector<Rect>& places, const DataPalette& palette) {
        std::vector<AnimFrame> frames;
        for (size_t i = 0; i < places.size(); ++i) {
            const Rect& r = places[i];
            frames.push_back(
                {Panel(i16(r.right - r.left), i16(r.bottom - r.top), font_, ShortName(name, int(i)), u8(kRamp + i % 8)),
                 r.left, r.top});
        }
        Animation(name, frames, palette);
    }
    void Picture(const std::string& type, const std::string& name, Rect r, const DataPalette& palette,
                 const std::string& label) {
        data_.AddBitmap(type, name, Panel(i16(r.right - r.left), i16(r.bottom - r.top), font_, label), palette, r.left,
                        r.top);
    }

    // A view piece: the ring of each depth between its opening and the next one's.
    void ViewPiece(const std::string& name, const DataPalette& palette, i16 dx, i16 dy) {
        std::vector<AnimFrame> frames;
        for (int depth = 0; depth < 4; ++depth) {
            const Rect outer = DepthRect(depth), inner = DepthRect(depth + 1);
            Canvas c{u32(outer.right - outer.left), u32(outer.bottom - outer.top)};
            c.Fill(c.Bounds(), kBody);
            c.Frame(c.Bounds(), kInk);
            c.Clear({i16(inner.left - outer.left), i16(inner.top - outer.top), i16(inner.right - outer.left),
                     i16(inner.bottom - outer.top)});
            c.Label(font_, name.substr(3, name.size() - 7), {0, 0, c.Bounds().right, i16(inner.top - outer.top)}, kInk);
            frames.push_back({c, i16(outer.left + dx), i16(outer.top + dy)});
        }
        Animation(name, frames, palette);
    }

    // A door of kind k: its four depths, then its pieces as they split from depth 0.
    void Door(u32 kind, const DataPalette& palette) {
        std::vector<AnimFrame> frames;
        for (int depth = 0; depth < 4; ++depth) {
            const Rect r = DepthRect(depth + 1);
            Canvas c = Panel(i16(r.right - r.left), i16(r.bottom - r.top), font_, "Door " + std::to_string(kind + 1));
            if (depth == 0) {
                for (u32 s = 0; s < 8; ++s) {
                    const Rect at = SymbolRect(s);
                    c.Oval({i16(at.left - r.left), i16(at.top - r.top), i16(at.right - r.left), i16(at.bottom - r.top)},
                           kAccent);
                }
            }
            frames.push_back({c, r.left, i16(r.top - kMazeDrop)});
        }
        for (const Rect& piece : Pieces(kind)) {
            frames.push_back(
                {Panel(i16(piece.right - piece.left), i16(piece.bottom - piece.top), font_, "piece", kShadow),
                 piece.left, i16(piece.top - kMazeDrop)});
        }
        Animation("CV_Door" + std::to_string(kind + 1) + ".amc", frames, palette);
    }

    // The eight symbols of a depth-0 door, two rows of four.
    static Rect SymbolRect(u32 s) {
        const Rect door = DepthRect(1);
        const i16 w = i16((door.right - door.left) / 4), top = i16(door.top + 20 + (s / 4) * 130);
        const i16 left = i16(door.left + (s % 4) * w + 6);
        return {left, top, i16(left + w - 12), i16(top + 40)};
    }

    // Door 1 splits upper right, left and lower right; 2 top and bottom; 3 bottom and
    // top; 4 left and right, as the opening moves them.
    static std::vector<Rect> Pieces(u32 kind) {
        const Rect d = DepthRect(1);
        const i16 mx = i16((d.left + d.right) / 2), my = i16((d.top + d.bottom) / 2);
        switch (kind) {
            case 0:
                return {{mx, d.top, d.right, my}, {d.left, d.top, mx, d.bottom}, {mx, my, d.right, d.bottom}};
            case 1:
                return {{d.left, d.top, d.right, my}, {d.left, my, d.right, d.bottom}};
            case 2:
                return {{d.left, my, d.right, d.bottom}, {d.left, d.top, d.right, my}};
            default:
                return {{d.left, d.top, mx, d.bottom}, {mx, d.top, d.right, d.bottom}};
        }
    }

    // Rings about the gem, growing and fading.
    void Magic(const std::string& name, Rect r, const DataPalette& palette) {
        std::vector<AnimFrame> frames;
        for (int i = 0; i < 8; ++i) {
            const i16 in = i16(4 * (i % 4));
            Canvas ring{u32(r.right - r.left), u32(r.bottom - r.top)};
            ring.Glow({in, in, i16(ring.Bounds().right - in), i16(ring.Bounds().bottom - in)},
                      {u8(kRamp + i % 4), u8(kRamp + 2 + i % 4), u8(kRamp + 4)});
            frames.push_back({ring, r.left, i16(r.top - kMazeDrop)});
        }
        Animation(name, frames, palette);
    }

    // Hilite n rings the symbol that marker n stands for.
    void Hilite(u32 number, const std::vector<CaveMarkerSymbol>& marks, const DataPalette& palette) {
        std::vector<AnimFrame> frames;
        for (const CaveMarkerSymbol& mark : marks) {
            const Rect at = SymbolRect(mark.symbol);
            Canvas ring{u32(at.right - at.left + 8), u32(at.bottom - at.top + 8)};
            ring.Glow(ring.Bounds(), {kRamp, u8(kRamp + 1), u8(kRamp + 2)});
            frames.push_back({ring, i16(at.left - 4), i16(at.top - 4 - kMazeDrop)});
        }
        const std::string nn = {char('0' + number / 10), char('0' + number % 10)};
        Animation("CV_Hilite" + nn + ".amc", frames, palette);
    }

    // The creatures living on a door: every frame the depth-0 door's rectangle, clear
    // but for creature j at its own place down the door's sides, so that the maze can
    // draw every member from frame 0's place.
    void CreatureRow(const std::string& name, int count, const DataPalette& palette) {
        const Rect door = DepthRect(1);
        const i16 w = i16(door.right - door.left), h = i16(door.bottom - door.top);
        const i16 rows = i16((count + 1) / 2), size = 22;
        std::vector<AnimFrame> frames;
        for (int j = 0; j < count; ++j) {
            Canvas c{u32(w), u32(h)};
            const i16 x = j % 2 == 0 ? 4 : i16(w - 4 - size);
            const i16 y = i16(8 + (j / 2) * (h - 16 - size) / std::max<i16>(1, i16(rows - 1)));
            c.Oval({x, y, i16(x + size), i16(y + size)}, kInk);
            c.Oval({i16(x + 3), i16(y + 3), i16(x + size - 3), i16(y + size - 3)}, u8(kRamp + j % 8));
            frames.push_back({c, door.left, i16(door.top - kMazeDrop)});
        }
        Animation(name, frames, palette);
    }

    // A creature crossing the floor of depth d from left to right, sized to the depth.
    void FloorCreature(const std::string& name, int depth, const DataPalette& palette, i16 dy) {
        const Rect outer = DepthRect(depth), inner = DepthRect(depth + 1);
        const i16 band = i16(outer.bottom - inner.bottom), h = std::max<i16>(4, i16(band / 2)), w = i16(h * 3 / 2);
        const i16 top = i16(inner.bottom + band / 4);
        const i16 travel = i16((inner.right - inner.left - w) / 5);
        // The maze draws these blended, so each frame is an oval body whose rim lets
        // the floor show through.
        std::vector<AnimFrame> frames;
        for (int i = 0; i < 6; ++i) {
            const i16 x = i16(inner.left + i * travel);
            frames.push_back({Panel(w, h, font_, ShortName(name, i), u8(kRamp + i % 8)), x, i16(top + dy)});
        }
        data_.AddAnimation(name, frames, palette, 7, std::vector(frames.size(), OvalAlpha(u32(w), u32(h))));
    }

    Font& LabelFont() { return font_; }

  private:
    DataBuild& data_;
    Font& font_;
};

void AddLevels(DataBuild& data) {
    for (const CaveLevelFloor& f : CaveLevelFloors()) {
        const std::string text = WriteCaveFloor(f.file);
        data.AddRaw("CAVE", CaveFloorFileName(f.caveNumber, f.floor).CStr(), std::vector<u8>(text.begin(), text.end()));
    }
}

void AddMazePalettes(DataBuild& data) {
    for (const char* name : {"CV_Pedistal.act", "CV_Connector.act", "CV_Stairs_Up.act", "CV_Stairs_Down.act",
                             "CV_Entrance2.act", "CV_SideWall.act", "CV_bug.act", "CV_wobbin3.act"}) {
        data.AddPalette(CavePalette(name, kRock));
    }
    for (int k = 1; k <= 5; ++k) {
        data.AddPalette(CavePalette("CV_Tunnel" + std::to_string(k) + ".act", Mix(kRock, {90, 70, 140}, k / 6.0)));
    }
    for (int d = 0; d < 4; ++d) {
        const std::string c = kColours[d];
        data.AddPalette(CavePalette("CV_" + c + "Magic.act", kColourRgb[d]));
        data.AddPalette(CavePalette("CV_" + c + "Gem.act", Mix(kColourRgb[d], {255, 255, 255}, 0.2)));
    }
}

void AddMaze(DataBuild& data, CaveArt& art) {
    AddMazePalettes(data);
    const DataPalette rock = CavePalette("CV_Maze.act", kRock);
    for (int k = 1; k <= 5; ++k) art.ViewPiece("CV_Tunnel" + std::to_string(k) + ".amc", rock, 0, -kMazeDrop);
    art.ViewPiece("CV_SideWall.amc", rock, 0, 0);
    art.ViewPiece("CV_BlackCave.amc", rock, 0, -kMazeDrop);
    art.ViewPiece("CV_Entrance.amc", rock, 0, 0);
    art.ViewPiece("CV_Stairs_Up.amc", rock, 15, -30);
    art.ViewPiece("CV_Stairs_Down.amc", rock, 15, -30);
    // The rock between two views side by side: a turn moves it half a screen so that it
    // fills the gap from one window's right edge to the next window's left edge. The
    // maze does not move it down.
    art.Boxes("CV_Connector.amc", 1, {i16(kWindow.right - 320), kWindow.top, i16(kWindow.left + 320), kWindow.bottom},
              rock);
    for (u32 kind = 0; kind < 4; ++kind) art.Door(kind, rock);
    const auto& hilites = CaveHiliteSets();
    for (u32 n = 0; n < hilites.size(); ++n) art.Hilite(n, hilites[n], rock);
    art.CreatureRow("CV_LizardsAndBugs.amc", 9, rock);
    art.CreatureRow("CV_Spiders.amc", 10, rock);
    for (int n = 1; n <= 4; ++n) {
        // The maze moves the fourth of each kind 5 pixels down.
        const i16 dy = n == 4 ? -5 : 0;
        art.FloorCreature("cv_bug" + std::to_string(n) + ".amc", n - 1, rock, dy);
        art.FloorCreature("cv_wobbin" + std::to_string(n) + ".amc", n - 1, rock, dy);
    }
    // The maze stands the gem with its bottom centre at kGemFoot and the magic about it;
    // the pedestal, one step ahead, holds the gem up.
    const Rect gem{i16(kGemFoot.x - 20), i16(kGemFoot.y - 40), i16(kGemFoot.x + 20), kGemFoot.y};
    const Rect magic{i16(gem.left - 40), i16(gem.top - 40), i16(gem.right + 40), i16(gem.bottom + 40)};
    for (int d = 0; d < 4; ++d) {
        const std::string c = kColours[d];
        art.Boxes("CV_" + c + "_Gems.amc", 10, gem, rock);
        art.Magic("CV_" + c + "_Magic.amc", magic, rock);
    }
    art.Picture(
        "BMPC", "CV_Pedistal.bmc",
        {i16(kGemFoot.x - 32), i16(kGemFoot.y - kMazeDrop), i16(kGemFoot.x + 32), i16(kGemFoot.y + 92 - kMazeDrop)},
        rock, "pedestal");
}

void AddVisor(DataBuild& data, CaveArt& art) {
    const DataPalette visor = CavePalette("CV_Visor.act", {70, 80, 100});
    data.AddPalette(visor);
    Canvas c(640, 480);
    c.Fill(c.Bounds(), kBody);
    c.Clear(kWindow);
    c.Fill({8, 117, 135, 405}, kShadow);    // clue panel
    c.Oval({482, 33, 612, 202}, kShadow);   // compass
    c.Fill({505, 185, 626, 402}, kShadow);  // map panel
    c.Fill({255, 43, 392, 57}, kShadow);    // text band
    data.AddBitmap("BMPC", "CV_Visor.bmc", c, visor);
    std::vector<AnimFrame> needle;
    for (int i = 0; i < 9; ++i) {
        Canvas n(100, 100);
        static const Point kTip[8] = {{50, 5}, {82, 18}, {95, 50}, {82, 82}, {50, 95}, {18, 82}, {5, 50}, {18, 18}};
        n.Line({50, 50}, kTip[i % 8], kAccent);
        n.Oval({46, 46, 54, 54}, kInk);
        needle.push_back({n, 497, 67});
    }
    art.Animation("CV_Needle.amc", needle, visor);
    art.Boxes("CV_BackButton.amc", 3, {20, 420, 100, 470}, visor, 0, -kMazeDrop);
    art.Animation("CV_Cursor.amc", CursorFrames(), visor);
    // Map stairs whose low end points west, south, east and north.
    std::vector<AnimFrame> stairs;
    for (i16 dir : {kWestArrow, kSouthArrow, kEastArrow, kNorthArrow}) {
        Canvas c(12, 12);
        c.Polygon(ArrowPoints(12, dir), kAccent);
        stairs.push_back({c, 0, 0});
    }
    art.Animation("CV_Map_Stairs.amc", stairs, visor);
    // The entrance's doors with their lights, then the maze's clue list, and its
    // compass with the map.
    const Rect doors{i16(EntranceDoor(0).left - 6), 104, i16(EntranceDoor(3).right + 6), 306};
    std::vector<AnimFrame> glows;
    for (const Rect& r : {doors, Rect{2, 111, 141, 411}, Rect{476, 27, 632, 408}}) {
        Canvas ring{u32(r.right - r.left), u32(r.bottom - r.top)};
        ring.Glow(ring.Bounds(), {kRamp, u8(kRamp + 1), u8(kRamp + 2), u8(kRamp + 3)});
        glows.push_back({ring, r.left, r.top});
    }
    art.Animation("CV_Intro_Glows.amc", glows, visor);
}

void AddEntrance(DataBuild& data, CaveArt& art) {
    for (const char* name : {"CV_Entrance.act", "CV_Level_Selector.act", "CV_Entrance_Gems.act", "CV_Ent_Door.act",
                             "CV_Lev_Glow.act", "CV_Door_slide.act", "CV_EyeGlows.act"}) {
        data.AddPalette(CavePalette(name, kRock));
    }
    const DataPalette p = CavePalette("CV_EntranceArt.act", kRock);
    Canvas entrance = Panel(640, 480, art.LabelFont(), "cave entrance");
    entrance.Oval(kCaveMouth, kInk);
    entrance.Label(art.LabelFont(), "way in", kCaveMouth, kLight);
    data.AddBitmap("BMPC", "CV_Entrance.bmc", entrance, p);
    art.Picture("BMPC", "CV_Level_Selector_BG.bmc", {200, 410, 440, 480}, p, "levels");
    // One selector a door, side by side above the caption; the mark rings the chosen one.
    art.Boxes("CV_Lev_Selection.amc", 4, {206, 420, 230, 444}, p, 0, 0, {28, 0});
    art.Boxes("CV_Lev_Selected.amc", 4, {204, 418, 232, 446}, p, 0, 0, {28, 0});
    // The light over the chosen door.
    std::vector<Rect> topGlows;
    for (int d = 0; d < 4; ++d) topGlows.push_back(InDoor(d, 0, 60, kEntranceDoorWidth, 100));
    art.Placed("CV_TopGlows.amc", topGlows, p);
    art.Picture("BMPC", "CV_Lev_glow.bmc", {330, 418, 430, 458}, p, "glow");
    art.Boxes("CV_Previous.amc", 3, {150, 430, 190, 470}, p);
    art.Boxes("CV_Next.amc", 3, {450, 430, 490, 470}, p);
    for (int d = 0; d < 4; ++d) {
        const std::string c = kColours[d], n = std::to_string(d + 1);
        data.AddPalette(CavePalette("CV_DR_Glow0" + n + ".act", kColourRgb[d]));
        art.Boxes("CV_Lev_" + c + ".amc", 3, {330, 418, 430, 458}, p);
        // The door's ten gem lights in a row over it.
        art.Boxes("CV_Ent_" + c + "_lit.amc", 10, InDoor(d, 2, 110, 10, 120), p, 0, 0, {11, 0});
        art.Boxes("CV_Ent_Door" + n + ".amc", 6, EntranceDoor(d), p);
        art.Boxes("CV_" + c + "Door_Slide.amc", 6, EntranceDoor(d), p);
        art.Picture("BMPC", "CV_DR_Glow0" + n + ".bmc", EntranceDoor(d), p, "glow");
        art.Picture("BMPC", "CV_" + c + "_Relic.bmc", InDoor(d, 25, 180, 85, 240), p, "relic");
        art.Picture("BMPC", "CV_Eye_Glows_0" + n + ".bmc", InDoor(d, 35, 140, 75, 160), p, "eyes");
    }
}

// The close-up: the door in kCloseUpDoor with its eyes and a row of ten gem slots,
// the back button in the bottom right corner.
const Rect kCloseUpDoor{157, 190, 458, 480};
const Rect kCloseUpEyes{262, 215, 358, 240};
const Rect kCloseUpSlot{177, 330, 201, 354};
constexpr i16 kCloseUpSlotStep = 28;

// A door's picture: its empty slots, or, solved, the open doorway with the relic.
Canvas CloseUpPicture(Font& font, const std::string& colour, bool solved) {
    Canvas c(640, 480);
    c.Fill(c.Bounds(), kBody);
    c.Fill(kCloseUpDoor, solved ? kInk : kShadow);
    c.Frame(kCloseUpDoor, kInk);
    c.Oval(kCloseUpEyes, kInk);
    c.Label(font, colour + (solved ? " door, open" : " gem door"), {157, 250, 458, 280}, solved ? kLight : kInk);
    if (solved) c.Label(font, "relic", {157, 380, 458, 410}, kAccent);
    for (i16 i = 0; !solved && i < 10; ++i) {
        const i16 x = i16(i * kCloseUpSlotStep);
        c.Oval({i16(kCloseUpSlot.left + x), kCloseUpSlot.top, i16(kCloseUpSlot.right + x), kCloseUpSlot.bottom}, kInk);
    }
    return c;
}

void AddCloseUps(DataBuild& data, CaveArt& art) {
    data.AddPalette(CavePalette("CV_CU_Eye_glows.act", kRock));
    data.AddPalette(CavePalette("CV_CU_BackButton.act", kRock));
    const DataPalette p = CavePalette("CV_CloseUp.act", kRock);
    for (int d = 0; d < 4; ++d) {
        const std::string c = kColours[d];
        for (const bool solved : {false, true}) {
            const std::string name = "CV_" + c + (solved ? "_GemDoor_Solved" : "_GemDoor");
            const DataPalette colours = CavePalette(name + ".act", kColourRgb[d]);
            data.AddPalette(colours);
            data.AddBitmap("BMPC", name + ".bmc", CloseUpPicture(art.LabelFont(), c, solved), colours);
        }
        data.AddPalette(CavePalette("CV_" + c + "_CU_TopGlow.act", kColourRgb[d]));
        art.Boxes("CV_" + c + "_CU.amc", 10, kCloseUpSlot, p, 0, 0, {kCloseUpSlotStep, 0});
        art.Boxes("CV_" + c + "_CU_TopGlow.amc", 2, {kCloseUpDoor.left, 150, kCloseUpDoor.right, 190}, p);
    }
    // Frame d is door d's eyes, at its place on the screen.
    art.Boxes("CV_CU_Eye_glows.amc", 4, kCloseUpEyes, p);
    art.Boxes("CV_CU_BackButton.amc", 3, {545, 420, 640, 480}, p);
}

void AddScene(DataBuild& data, CaveArt& art) {
    for (const char* name : {"CV_Establish.act", "CV_Est_Water.act", "CV_Zaffo.act"}) {
        data.AddPalette(CavePalette(name, {60, 110, 90}));
    }
    const DataPalette p = CavePalette("CV_Establish.act", {60, 110, 90});
    art.Picture("BMPX", "CV_Establish.bmc", {0, 0, 1000, 480}, p, "swamp and cave mouth");
    // The water and the bird, in the picture's own places, start once the pan has moved
    // it 200 and 60 pixels left: both are in sight then, and the bird flies on left.
    art.Boxes("CV_Est_Water.amc", 6, {420, 380, 620, 440}, p);
    art.Boxes("CV_Zaffo.amc", 6, {640, 60, 700, 100}, p, 0, 0, {-40, 6});
}

void AddTextColours(DataBuild& data) {
    // The screen's full table after the fade-in: clue lines, the visor's lines and the
    // compass letters, readable on the dark panels; 247 the near-black of "Text.act",
    // since the view's background fills through whichever table is current.
    DataPalette table = CavePalette("CV_Palette.pal", kRock);
    table.Set(161, {255, 255, 255});
    table.Set(233, {220, 210, 190});
    table.Set(242, {255, 240, 160});
    table.Set(245, {255, 255, 255});
    table.Set(247, {30, 30, 70});
    table.Set(248, {200, 230, 255});
    table.Set(252, {255, 220, 60});
    data.AddPalette(table);
}

void AddSounds(DataBuild& data) {
    const int ids[] = {3000, 3001, 3002, 3003, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 3019, 3020,
                       3021, 3022, 3024, 3025, 3026, 3027, 3028, 3030, 3031, 3032, 3033, 3034, 3035,
                       3036, 3037, 3038, 3039, 3040, 3041, 3050, 3051, 4000, 4001, 4002, 4003};
    for (int id : ids) {
        const std::string name = "CV_Sound" + std::to_string(id) + ".afc";
        data.AddSound(name, id % 3 == 0 ? SynthClick(name) : SynthTune({{220.0 + (id % 50) * 20, 0.12}}));
    }
    data.AddSound("CV_Music.afc", SynthTune({{392, 0.3}, {440, 0.3}, {523.25, 0.3}, {440, 0.3}}), true,
                  {{"#1", 13230}});
    for (int n = 1; n <= 7; ++n) {
        data.AddSound("CV_Ambient" + std::to_string(n) + ".afc", SynthTone(110.0 + n * 15, 0.4, 0.2));
    }
    data.AddSound("CV_Swamp.afc", SynthTune({{196, 0.4}, {0, 0.2}, {174.61, 0.4}}), true);
    data.AddText("SND#", "CV_Sounds.txt");
    data.AddText("KEYS", "CV_Keys.txt");
}

}  // namespace

void BuildCaveGroup(DataBuild& data) {
    CaveArt art(data);
    AddLevels(data);
    AddMaze(data, art);
    AddVisor(data, art);
    AddEntrance(data, art);
    AddCloseUps(data, art);
    AddScene(data, art);
    AddTextColours(data);
    AddSounds(data);
    data.AddVoices("cave");
    // The view as the maze draws it: pieces moved down after loading, the door two
    // steps ahead, the visor over all.
    data.PreviewScene("cave_maze", {{"CV_Tunnel1.amc", 0, 0, kMazeDrop},
                                    {"CV_Tunnel2.amc", 1, 0, kMazeDrop},
                                    {"CV_Door1.amc", 1, 0, kMazeDrop},
                                    {"CV_Visor.bmc"},
                                    {"CV_Needle.amc", 2}});
    data.PreviewScene("cave_door", {{"CV_Tunnel3.amc", 0, 0, kMazeDrop},
                                    {"CV_Door1.amc", 0, 0, kMazeDrop},
                                    {"CV_LizardsAndBugs.amc", 0, 0, kMazeDrop},
                                    {"CV_LizardsAndBugs.amc", 1, 0, kMazeDrop},
                                    {"CV_LizardsAndBugs.amc", 2, 0, kMazeDrop},
                                    {"CV_Hilite00.amc", 0, 0, kMazeDrop},
                                    {"cv_bug1.amc", 2},
                                    {"CV_Visor.bmc"},
                                    {"CV_BackButton.amc", 0, 0, kMazeDrop}});
    data.PreviewScene("cave_gem", {{"CV_Tunnel1.amc", 0, 0, kMazeDrop},
                                   {"CV_Tunnel1.amc", 1, 0, kMazeDrop},
                                   {"CV_Pedistal.bmc", 0, 0, kMazeDrop},
                                   {"CV_Red_Magic.amc", 0, 0, kMazeDrop},
                                   {"CV_Red_Gems.amc", 3},
                                   {"CV_Visor.bmc"}});
    data.PreviewScene("cave_entrance", {{"CV_Entrance.bmc"},
                                        {"CV_Level_Selector_BG.bmc"},
                                        {"CV_Lev_Selection.amc", 0},
                                        {"CV_Lev_Selection.amc", 1},
                                        {"CV_Lev_Selection.amc", 2},
                                        {"CV_Lev_Selection.amc", 3},
                                        {"CV_Lev_Selected.amc", 1},
                                        {"CV_TopGlows.amc", 1},
                                        {"CV_Ent_Door1.amc"},
                                        {"CV_Ent_Door2.amc"},
                                        {"CV_Ent_Door3.amc"},
                                        {"CV_Ent_Door4.amc"},
                                        {"CV_Ent_Yellow_lit.amc", 0},
                                        {"CV_Ent_Yellow_lit.amc", 1},
                                        {"CV_Lev_Yellow.amc"},
                                        {"CV_Previous.amc"},
                                        {"CV_Next.amc"}});
    data.PreviewScene("cave_closeup", {{"CV_Green_GemDoor.bmc"},
                                       {"CV_Green_CU.amc", 0},
                                       {"CV_Green_CU.amc", 1},
                                       {"CV_Green_CU_TopGlow.amc", 1},
                                       {"CV_CU_Eye_glows.amc", 0},
                                       {"CV_CU_BackButton.amc"}});
}
