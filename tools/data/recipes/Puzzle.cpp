// The shape puzzle's forty puzzles: each outline laid with the program's own pieces,
// its variants with the pieces' edges drawn in, its corner points, the pieces coloured,
// as line art and as thumbnails, with the picture's palette; the names, the solved
// pictures' offsets and the page texts.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/puzzle/model/OutlineShape.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/puzzle/PuzzleSolutions.h"
#include "tools/data/recipes/PuzzleScreens.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/lib/OutlinePointsWriter.h"

namespace {

constexpr u8 kSilhouette = 30, kEdge = 31;  // "TN_Outline.act"
constexpr u8 kInk = 10, kPieceColour = 40;  // each puzzle's own palette; one colour a piece
constexpr u8 kPaper = 4, kLineGrey = 247;   // "Text.act", which the line art is drawn with
constexpr u8 kLargeRows[] = {3, 4};         // the two large triangles
constexpr u8 kSelectedPieceColour = 248;
constexpr double kThumbSide = 78, kPrintThumbSide = 60;

DataPalette OutlinePalette() {
    DataPalette p("TN_Outline.act");
    p.Set(kSilhouette, {40, 40, 70});
    p.Set(kEdge, {150, 150, 190});
    return p;
}

// Seven piece colours round the colour wheel, turned a little further for each puzzle.
DataPalette PicturePalette(const std::string& name, u32 index) {
    DataPalette p(name + ".act");
    p.Set(kInk, {20, 20, 30});
    for (u8 k = 0; k < kStartPieceCount; ++k) {
        const double turn = (k + index * 0.37) / kStartPieceCount * 2 * 3.14159265358979;
        p.Set(u8(kPieceColour + k), {u8(150 + 100 * std::cos(turn)), u8(150 + 100 * std::cos(turn - 2.094)),
                                     u8(150 + 100 * std::cos(turn + 2.094))});
    }
    return p;
}

// The palette the screen fades in: a grey ramp with the pieces' fill, outline and
// selected colours, which nothing else drawn in it uses.
DataPalette PiecePalette() {
    DataPalette p("TN_Palette.pal");
    p.Ramp(16, 200, {20, 20, 20}, {240, 240, 240});
    p.Set(kPieceFillColour, {230, 120, 40});
    p.Set(kPieceOutlineColour, {60, 30, 10});
    p.Set(kSelectedPieceColour, {255, 220, 80});
    return p;
}

struct Laid {
    std::vector<std::unique_ptr<TangramPiece>> pieces;
    OutlineShape shape;
};

Laid Lay(const PuzzleSolution& solution) {
    Laid laid{LaySolution(solution), {}};
    std::vector<TangramPiece*> raw;
    for (auto& piece : laid.pieces) raw.push_back(piece.get());
    laid.shape = OutlineFromPieces(raw);
    return laid;
}

// A piece's corners on a picture of the outline at the scale.
std::vector<Point> Corners(const TangramPiece& piece, Point origin, double scale) {
    std::vector<Point> out;
    for (const Point& v : piece.vertices) {
        out.push_back({i16(std::lround((v.x - origin.x) * scale)), i16(std::lround((v.y - origin.y) * scale))});
    }
    return out;
}

void Edges(Canvas& canvas, const std::vector<Point>& corners, u8 colour) {
    for (size_t i = 0; i < corners.size(); ++i) canvas.Line(corners[i], corners[(i + 1) % corners.size()], colour);
}

// The laid pieces drawn at the scale: each filled in its colour and edged.
template <typename FillOf>
Canvas DrawPieces(const Laid& laid, double scale, FillOf fillOf, u8 edge) {
    const u32 w = u32(std::ceil(laid.shape.width * scale)) + 1;
    const u32 h = u32(std::ceil(laid.shape.height * scale)) + 1;
    Canvas canvas(w, h);
    for (u8 k = 0; k < laid.pieces.size(); ++k) {
        const std::vector<Point> corners = Corners(*laid.pieces[k], laid.shape.origin, scale);
        canvas.Polygon(corners, fillOf(k));
        Edges(canvas, corners, edge);
    }
    return canvas;
}

Canvas Silhouette(const OutlineShape& shape) {
    Canvas canvas(shape.width, shape.height);
    for (u32 y = 0; y < shape.height; ++y) {
        for (u32 x = 0; x < shape.width; ++x) {
            if (shape.pixels[size_t(y) * shape.width + x] != 0) canvas.Plot(x, y, kSilhouette);
        }
    }
    return canvas;
}

// The silhouette with the edges of the chosen pieces drawn inside it; no pixel
// outside the silhouette is touched, so the variant covers exactly what it covers.
template <typename Rows>
Canvas EdgedSilhouette(const Laid& laid, const Rows& rows) {
    Canvas edges(u32(laid.shape.width) + 2, u32(laid.shape.height) + 2);
    for (u8 row : rows) Edges(edges, Corners(*laid.pieces[row], laid.shape.origin, 1), kEdge);
    Canvas out = Silhouette(laid.shape);
    for (u32 y = 0; y < out.Height(); ++y) {
        for (u32 x = 0; x < out.Width(); ++x) {
            if (out.At(x, y) != 0 && edges.At(x, y) != 0) out.Plot(x, y, kEdge);
        }
    }
    return out;
}

bool OnLevel0(u32 index) { return index % 20 < 5; }
bool OnLevelOneWithLargeEdges(u32 index) {
    return index == 5 || index == 7 || index == 9 || index == 26 || index == 28;
}

void AddPuzzle(DataBuild& data, u32 index, const DataPalette& outline, const DataPalette& text) {
    const PuzzleSolution& solution = PuzzleSolutions[index];
    const std::string name = solution.name;
    const Laid laid = Lay(solution);
    data.AddBitmap("BMPC", name + "_o.bmc", Silhouette(laid.shape), outline);
    if (OnLevel0(index)) {
        const u8 all[] = {0, 1, 2, 3, 4, 5, 6};
        data.AddBitmap("BMPC", name + "1_o.bmc", EdgedSilhouette(laid, all), outline);
    }
    if (OnLevelOneWithLargeEdges(index))
        data.AddBitmap("BMPC", name + "2_o.bmc", EdgedSilhouette(laid, kLargeRows), outline);
    data.AddRaw("TPPD", name + ".pts", EncodeOutlinePoints(laid.shape.corners));

    const DataPalette colours = PicturePalette(name, index);
    data.AddPalette(colours);
    const auto pieceColour = [](u8 k) { return u8(kPieceColour + k); };
    const auto paper = [](u8) { return kPaper; };
    const double side = std::max(laid.shape.width, laid.shape.height);
    data.AddBitmap("BMPC", name + "_c.bmc", DrawPieces(laid, 1, pieceColour, kInk), colours);
    data.AddBitmap("BMPC", name + "_b.bmc", DrawPieces(laid, 2, paper, kLineGrey), text);
    data.AddBitmap("BMPC", name + "_b_T.bmc", DrawPieces(laid, kPrintThumbSide / side, paper, kLineGrey), text);
    data.AddBitmap("BMPC", name + "_t.bmc", DrawPieces(laid, std::min(1.0, kThumbSide / side), pieceColour, kInk),
                   colours);
    data.PreviewScene("puzzle_" + name, {{name + "_o.bmc", 0, 20, i16(240 - laid.shape.height / 2)},
                                         {name + "_c.bmc", 0, 340, i16(240 - laid.shape.height / 2)}});
}

// The three views as the screen stacks them, with the first puzzle.
void PreviewViews(DataBuild& data, const Laid& first) {
    const std::string name = first.pieces.empty() ? "" : PuzzleSolutions[0].name;
    const i16 ox = i16((640 - first.shape.width) / 2), oy = i16((480 - first.shape.height) / 2);
    std::vector<DataBuild::ScenePart> index = {{"TN_Index.bmc"},
                                               {"TN_LevelBackground.bmc"},
                                               {"TN_LevelButtonClick.amc", 0},
                                               {"TN_LevelButtonClick.amc", 1},
                                               {"TN_LevelButtonClick.amc", 2},
                                               {"TN_LevelButtonClick.amc", 3},
                                               {"TN_LevelButton.amc", 0}};
    for (u32 place = 0; place < kPlacesPerPage; ++place) {
        const Point at = ThumbnailHomes[place];
        index.push_back({"TN_GreenThumb.amc", 0, at.x, at.y});
        const u32 puzzle = PuzzleAtPlace(0, place);
        index.push_back({std::string(PuzzleSolutions[puzzle].name) + "_t.bmc", 0, i16(at.x + 8), i16(at.y + 8)});
    }
    index.push_back({"TN_Background.bmc"});
    data.PreviewScene("puzzle_index", index);
    data.PreviewScene(
        "puzzle_play",
        {{"TN_InterfacePuzzle.bmc"}, {name + "_o.bmc", 0, ox, oy}, {"TN_IndexButton.amc"}, {"TN_Background.bmc"}});
    data.PreviewScene("puzzle_solved", {{"TN_SolvedScreen.bmc"},
                                        {name + "_c.bmc", 0, 100, 120},
                                        {"TN_PrintButton.amc"},
                                        {"TN_ReplayButton.amc"},
                                        {"TN_IndexButton.amc"},
                                        {"TN_Print_Chooser.bmc"},
                                        {"TN_Left_Print.amc"},
                                        {"TN_Right_Print.amc"},
                                        {"TN_Print_Cancel.amc"},
                                        {"TN_Background.bmc"}});
}

}  // namespace

void BuildPuzzleGroup(DataBuild& data) {
    data.AddStrings("TN_Puzzles");
    data.AddText("TOFS", "TN_Offsets.txt");
    const DataPalette outline = OutlinePalette();
    data.AddPalette(outline);
    data.AddPalette(PiecePalette());
    // The line art's greys are those of "Text.act", which the framework's group makes.
    DataPalette text("Text.act");
    text.Set(kPaper, {255, 255, 255});
    text.Set(kLineGrey, {30, 30, 70});
    for (u32 i = 0; i < kSolutionCount; ++i) AddPuzzle(data, i, outline, text);
    BuildPuzzleScreens(data);
    BuildPuzzleScene(data);
    data.AddVoices("puzzle");
    PreviewViews(data, Lay(PuzzleSolutions[0]));
}
