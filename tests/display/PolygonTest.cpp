// Polygon scan conversion, fill and outline on 8-bit destinations with a sentinel border.
#include <string>
#include <vector>

#include "engine/display/Polygon.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

constexpr u8 kInk = 9;

std::vector<std::string> Filled(const std::vector<Point>& points, int w, int h, const Rect* clip = nullptr) {
    Canvas c(w, h, 8);
    FillImagePolygonColor(c.Port(), points.data(), u16(points.size()), kInk, clip);
    EXPECT_TRUE(c.BorderIntact());
    return InkMask(c, kInk);
}

std::vector<std::string> Framed(const std::vector<Point>& points, int w, int h, const Rect* clip = nullptr) {
    Canvas c(w, h, 8);
    FrameImagePolygon(c.Port(), points.data(), u16(points.size()), kInk, clip);
    EXPECT_TRUE(c.BorderIntact());
    return InkMask(c, kInk);
}

struct Span {
    int xStart, xEnd;
    bool startClipped, endClipped;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Spans(const std::vector<Point>& points, int w, int h, const Rect* clip, SpanList* list) {
    Canvas c(w, h, 8);
    ScanConvertPolygon(c.Port(), points.data(), u16(points.size()), list, clip);
    std::vector<Span> out;
    for (u16 i = 0; i < list->count; ++i) {
        const PolygonSpan& s = list->spans[i];
        out.push_back({s.xStart, s.xEnd, s.startClipped != 0, s.endClipped != 0});
    }
    return out;
}

using PolygonTest = DisplayTest;

TEST_F(PolygonTest, SquareIncludesItsGreatestRowAndColumn) {
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    SpanList list;
    const std::vector<Span> spans = Spans(square, 12, 12, nullptr, &list);
    EXPECT_EQ(list.bounds, (Rect{0, 0, 11, 11}));
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(spans, std::vector<Span>(11, Span{0, 10, false, false}));

    std::vector<std::string> want(12, std::string(12, '.'));
    for (int y = 0; y <= 10; ++y) want[size_t(y)] = std::string(11, '#') + ".";
    EXPECT_EQ(Filled(square, 12, 12), want);

    for (int y = 1; y <= 9; ++y) want[size_t(y)] = "#.........#.";
    EXPECT_EQ(Framed(square, 12, 12), want);
}

TEST_F(PolygonTest, EveryPointOrderGivesTheSameShape) {
    const std::vector<std::string> flatTop{
        "#########.", ".#######..", ".#######..", "..#####...", "..#####...",
        "...###....", "...###....", "....#.....", "....#.....", "..........",
    };
    // A flat top takes its left chain from the leftmost top point; a pointed top picks
    // its chains by the turn of its two edges.
    const std::vector<std::vector<Point>> flatOrders{
        {{0, 0}, {8, 0}, {4, 8}}, {{8, 0}, {0, 0}, {4, 8}}, {{4, 8}, {8, 0}, {0, 0}}, {{4, 8}, {0, 0}, {8, 0}}};
    for (const auto& points : flatOrders) EXPECT_EQ(Filled(points, 10, 10), flatTop);

    const std::vector<std::vector<Point>> pointedOrders{
        {{5, 0}, {10, 8}, {0, 8}}, {{5, 0}, {0, 8}, {10, 8}}, {{0, 8}, {5, 0}, {10, 8}}, {{10, 8}, {5, 0}, {0, 8}}};
    const std::vector<std::string> first = Filled(pointedOrders[0], 12, 10);
    EXPECT_EQ(first[0], ".....#......");
    EXPECT_EQ(first[8], "###########.");
    for (const auto& points : pointedOrders) EXPECT_EQ(Filled(points, 12, 10), first);
}

TEST_F(PolygonTest, ClippedRowsMatchTheUnclippedOnes) {
    // Shallow, steep and diagonal edges, cut at the top and the bottom: the rows that
    // remain are the same spans as without the cut.
    const std::vector<std::vector<Point>> shapes{
        {{0, 0}, {30, 4}, {5, 9}},
        {{12, 0}, {20, 17}, {3, 25}, {1, 6}},
        {{10, 0}, {20, 10}, {10, 20}, {0, 10}},
    };
    for (const auto& shape : shapes) {
        SpanList whole, cut;
        const std::vector<Span> all = Spans(shape, 40, 30, nullptr, &whole);
        const Rect clip{0, 3, 40, 7};
        const std::vector<Span> part = Spans(shape, 40, 30, &clip, &cut);
        EXPECT_EQ(cut.top, 3);
        EXPECT_EQ(cut.bounds, whole.bounds);
        ASSERT_EQ(part.size(), 4u);
        EXPECT_EQ(part, std::vector<Span>(all.begin() + 3, all.begin() + 7));
    }
}

TEST_F(PolygonTest, LeftClipMarksTheStartsAndTheOutlineSkipsThem) {
    const std::vector<Point> diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    const Rect clip{3, 0, 12, 12};
    SpanList list;
    const std::vector<Span> spans = Spans(diamond, 12, 12, &clip, &list);
    ASSERT_EQ(spans.size(), 11u);
    for (int y = 0; y <= 10; ++y) {
        const bool cut = y >= 3 && y <= 7;
        EXPECT_EQ(spans[size_t(y)].startClipped, cut) << y;
        if (cut) {
            EXPECT_EQ(spans[size_t(y)].xStart, 3) << y;
        }
    }
    const std::vector<std::string> outline = Framed(diamond, 12, 12, &clip);
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(outline[size_t(y)].substr(0, 4), "....") << y;
    EXPECT_EQ(outline[5].substr(9), ".#.");  // the right side is still there
    for (const std::string& row : outline) EXPECT_EQ(row.substr(0, 3), "...");
}

TEST_F(PolygonTest, OutlineRows) {
    struct Case {
        std::vector<Point> points;
        std::vector<std::string> mask;
    } cases[] = {
        // A top span exactly 3 pixels wide keeps only its ends; the wider bottom is whole.
        {{{2, 0}, {4, 0}, {6, 4}, {0, 4}}, {"..#.#..", "..#.#..", ".#...#.", ".#...#.", "#######"}},
        // Diagonal sides: one pixel per row, the rows of the top and bottom vertex whole.
        {{{3, 0}, {6, 3}, {3, 6}, {0, 3}},
         {"...#...", "..#.#..", ".#...#.", "#.....#", ".#...#.", "..#.#..", "...#..."}},
        // Shallow sides are drawn as runs, so the outline stays connected.
        {{{0, 0}, {8, 2}, {0, 4}}, {"#........", "#####....", "#...#####", "#####....", "#........"}},
    };
    for (const Case& k : cases) {
        const int w = int(k.mask[0].size()), h = int(k.mask.size());
        EXPECT_EQ(Framed(k.points, w, h), k.mask);
    }
}

TEST_F(PolygonTest, DegeneratePolygonsEnd) {
    SpanList list;
    // All points in one row: one span from the least to the greatest x.
    const std::vector<Point> row{{6, 2}, {3, 2}, {8, 2}, {4, 2}};
    EXPECT_EQ(Spans(row, 10, 4, nullptr, &list), (std::vector<Span>{{3, 8, false, false}}));
    EXPECT_EQ(list.top, 2);
    EXPECT_EQ(Filled(row, 10, 4)[2], "...######.");
    EXPECT_EQ(Framed(row, 10, 4)[2], "...######.");
    const Rect clip{5, 0, 7, 4};
    EXPECT_EQ(Spans(row, 10, 4, &clip, &list), (std::vector<Span>{{5, 6, true, true}}));

    // Two points: a segment.
    EXPECT_EQ(Filled({{1, 0}, {1, 3}}, 3, 4), (std::vector<std::string>{".#.", ".#.", ".#.", ".#."}));

    // Fewer than two points, or nothing visible: no spans, nothing drawn.
    const std::vector<Point> one{{2, 2}};
    EXPECT_TRUE(Spans(one, 5, 5, nullptr, &list).empty());
    EXPECT_EQ(list.bounds, (Rect{0, 0, 0, 0}));
    const std::vector<Point> away{{20, 20}, {30, 20}, {25, 30}};
    EXPECT_TRUE(Spans(away, 5, 5, nullptr, &list).empty());
    EXPECT_EQ(Filled(away, 5, 5), std::vector<std::string>(5, "....."));
    EXPECT_EQ(Framed(one, 5, 5), std::vector<std::string>(5, "....."));
}

}  // namespace
