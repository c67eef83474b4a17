// Rectangles, lines and ovals against hand-drawn masks, in 8-bit and 16-bit
// destinations with a sentinel border.
#include <string>
#include <vector>

#include "engine/display/ColorTable.h"
#include "engine/display/Primitives.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// Each test draws one shape into a small canvas and compares every pixel with rows of '#' and '.'
// text, so a failure shows as a picture. Mask reads the canvas back into such rows, and MaskOf
// builds the wanted rows from column runs where a drawn picture would be too long. In the 16-bit
// tests the ink is an index into gCurrentColorTable, so the mask has to look for the table entry
// and not for kInk itself. Most tests also check the border around the canvas, which catches
// writes that the mask can't show.
constexpr u8 kInk = 7;

// The mask of kInk unless told otherwise.
std::vector<std::string> Mask(const Canvas& c, u32 ink = kInk) { return InkMask(c, ink); }

// A mask of w x h with the inclusive column ranges {row, from, to} set.
struct RowRun {
    // The same triple serves two checks: MaskOf paints it, and LargeOvalsKeepTheirShape compares
    // it with what RowExtent finds.
    int row, from, to;
};
// Rows that no run names stay blank, so an empty list gives the mask for "nothing drawn". Runs are
// not checked against w and h and must lie inside them. On a width of 10, {1, 3, 6} makes row 1
// "...####...".
std::vector<std::string> MaskOf(int w, int h, const std::vector<RowRun>& runs) {
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    for (const RowRun& r : runs) {
        for (int x = r.from; x <= r.to; ++x) rows[size_t(r.row)][size_t(x)] = '#';
    }
    return rows;
}

using PrimitivesTest = DisplayTest;

// The clip ends at column 5 while the right side of the frame is at column 9. That side must
// vanish, not move to column 4, so rows 1 to 8 hold column 0 alone.
TEST_F(PrimitivesTest, FrameRectDropsTheSidesTheClipCutsOff) {
    Canvas c(12, 12, 8);
    const Rect r{0, 0, 10, 10}, clip{0, 0, 5, 10};
    FrameImageRect(c.Port(), &r, kInk, &clip);
    EXPECT_EQ(Mask(c), MaskOf(12, 12,
                              {{0, 0, 4},
                               {9, 0, 4},
                               {1, 0, 0},
                               {2, 0, 0},
                               {3, 0, 0},
                               {4, 0, 0},
                               {5, 0, 0},
                               {6, 0, 0},
                               {7, 0, 0},
                               {8, 0, 0}}));
    EXPECT_TRUE(c.BorderIntact());

    Canvas whole(6, 5, 8);
    // Right and bottom are exclusive: the sides fall on columns 1 and 4 and on rows 1 and 3.
    const Rect all{1, 1, 5, 4};
    FrameImageRect(whole.Port(), &all, kInk, nullptr);
    EXPECT_EQ(Mask(whole), (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));

    Canvas off(6, 5, 8);
    const Rect beyond{-4, -4, 10, 10};  // every side outside: nothing
    FrameImageRect(off.Port(), &beyond, kInk, nullptr);
    EXPECT_EQ(Mask(off), MaskOf(6, 5, {}));
    EXPECT_TRUE(off.BorderIntact());
}

TEST_F(PrimitivesTest, FillRectStaysInsideTheDestinationWhateverTheClip) {
    UsePaletteManager();
    Canvas c(6, 4, 16);
    // The clip is larger than the 6 x 4 canvas on every side, so the canvas bounds alone must cut
    // the rectangle to columns 0 to 5 and rows 2 to 3.
    const Rect r{-3, 2, 20, 9}, clip{-10, -10, 100, 100};
    FillImageRect(c.Port(), &r, kInk, &clip);
    EXPECT_EQ(Mask(c, gCurrentColorTable[kInk]), MaskOf(6, 4, {{2, 0, 5}, {3, 0, 5}}));
    EXPECT_TRUE(c.BorderIntact());
}

TEST_F(PrimitivesTest, ClipLineCases) {
    const Rect area{0, 0, 10, 10};
    // The area is half open, so a clipped end can reach 9 but not 10. For (-4,0) to (6,10), x = 0
    // gives y = 4 and y = 9 gives x = 5. In the last case one end is left of the area and the
    // other above it, so no single side rejects both; only the crossing points, (0,-3) and (-3,0),
    // show that the line misses.
    struct Case {
        Point p0, p1;
        bool drawn;
        Point q0, q1;
    } cases[] = {
        {{-5, 5}, {5, 5}, true, {0, 5}, {5, 5}},   // horizontal, left end moved
        {{-4, 0}, {6, 10}, true, {0, 4}, {5, 9}},  // both ends moved along the slope
        {{3, -2}, {3, 12}, true, {3, 0}, {3, 9}},  // vertical, both ends moved
        {{2, 3}, {7, 8}, true, {2, 3}, {7, 8}},    // inside: unchanged
        {{-5, -1}, {-1, 9}, false, {}, {}},        // both left of the area
        {{11, 2}, {15, 12}, false, {}, {}},        // both right
        {{-4, 1}, {1, -4}, false, {}, {}},         // passes the corner outside
    };
    for (const Case& k : cases) {
        // ClipLine moves the points in place, so it works on copies and the trace can still print
        // the original ends.
        Point p0 = k.p0, p1 = k.p1;
        SCOPED_TRACE(testing::Message() << k.p0.x << "," << k.p0.y << " " << k.p1.x << "," << k.p1.y);
        ASSERT_EQ(ClipLine(&area, &p0, &p1), k.drawn);
        if (!k.drawn) continue;
        EXPECT_EQ(p0, k.q0);
        EXPECT_EQ(p1, k.q1);
    }
}

// The pixels are shared out evenly over the shorter direction: (0,0) to (5,2) has 6 columns for 3
// rows, 2 in each. When they don't divide, the end runs are the short ones: 6 columns over 4 rows
// give 1, 2, 2, 1. The line clipped at both ends enters at (0,1) and leaves at (5,2), which gives
// two runs of 3.
TEST_F(PrimitivesTest, LinesAreDrawnAsEvenRuns) {
    struct Case {
        Point p0, p1;
        std::vector<std::string> mask;
    } cases[] = {
        {{0, 0}, {5, 2}, {"##....", "..##..", "....##", "......"}},
        {{5, 2}, {0, 0}, {"##....", "..##..", "....##", "......"}},  // ends swapped: same pixels
        {{0, 3}, {5, 0}, {".....#", "...##.", ".##...", "#....."}},  // rising: drawn from the top end
        {{1, 0}, {1, 3}, {".#....", ".#....", ".#....", ".#...."}},
        {{4, 1}, {0, 1}, {"......", "#####.", "......", "......"}},
        {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "...#.."}},
        {{0, 0}, {1, 3}, {"#.....", "#.....", ".#....", ".#...."}},   // steep: runs down by column
        {{-3, 0}, {3, 6}, {"......", "......", "......", "#....."}},  // only its corner point is inside
        {{-3, 0}, {9, 3}, {"......", "###...", "...###", "......"}},  // clipped at both ends
    };
    for (const Case& k : cases) {
        Canvas c(6, 4, 8);
        SCOPED_TRACE(testing::Message() << k.p0.x << "," << k.p0.y << " " << k.p1.x << "," << k.p1.y);
        DrawImageLine(c.Port(), k.p0, k.p1, kInk, nullptr);
        EXPECT_EQ(Mask(c), k.mask);
        EXPECT_TRUE(c.BorderIntact());
    }
}

TEST_F(PrimitivesTest, LongLinesHaveOnePixelPerMajorStep) {
    Canvas c(200, 60, 8);
    // The line spans 187 columns but 55 rows, so x is the major direction: one pixel in each
    // column from 3 to 190, which is 188 in all.
    DrawImageLine(c.Port(), Point{3, 2}, Point{190, 57}, kInk, nullptr);
    int total = 0;
    for (int x = 0; x < 200; ++x) {
        int inColumn = 0;
        for (int y = 0; y < 60; ++y) inColumn += c.Get(x, y) == kInk;
        EXPECT_EQ(inColumn, x >= 3 && x <= 190 ? 1 : 0) << x;
        total += inColumn;
    }
    EXPECT_EQ(total, 188);
    EXPECT_EQ(c.Get(3, 2), kInk);
    EXPECT_EQ(c.Get(190, 57), kInk);
}

// The right column of the rectangle stays blank in the larger cases: 10 x 10 reaches columns 0 to
// 8, and its rows 0 and 9 are blank too. A 1 x 1 rectangle must still give its pixel.
TEST_F(PrimitivesTest, OvalMasks) {
    struct Case {
        Rect r;
        int w, h;
        std::vector<RowRun> runs;
    } cases[] = {
        {{0, 0, 10, 10},
         10,
         10,
         {{1, 3, 6}, {8, 3, 6}, {2, 1, 7}, {7, 1, 7}, {3, 0, 8}, {4, 0, 8}, {5, 0, 8}, {6, 0, 8}}},
        {{0, 0, 6, 6}, 6, 6, {{1, 1, 3}, {4, 1, 3}, {2, 0, 4}, {3, 0, 4}}},
        {{0, 0, 20, 2}, 20, 2, {{0, 0, 18}, {1, 0, 18}}},
        {{0, 0, 3, 8}, 3, 8, {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}}},
        // Under 2 x 2: its one pixel.
        {{2, 1, 3, 2}, 4, 3, {{1, 2, 2}}},
        {{0, 0, 1, 1}, 2, 2, {{0, 0, 0}}},
    };
    for (const Case& k : cases) {
        Canvas c(k.w, k.h, 8);
        SCOPED_TRACE(testing::Message() << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom);
        DrawImageOval(c.Port(), &k.r, kInk, nullptr);
        EXPECT_EQ(Mask(c), MaskOf(k.w, k.h, k.runs));
        EXPECT_TRUE(c.BorderIntact());
    }
}

TEST_F(PrimitivesTest, OvalIn16BitsUsesTheColourTableAndTheClip) {
    UsePaletteManager();
    Canvas c(10, 10, 16);
    // Rows 3 and 4 have the same runs here as in the unclipped 10 x 10 mask, so the clip removes
    // rows without reshaping the rest.
    const Rect r{0, 0, 10, 10}, clip{0, 3, 10, 5};
    DrawImageOval(c.Port(), &r, kInk, &clip);
    EXPECT_EQ(Mask(c, gCurrentColorTable[kInk]), MaskOf(10, 10, {{3, 0, 8}, {4, 0, 8}}));
    EXPECT_TRUE(c.BorderIntact());
}

// The painted columns of one row, or {-1, -1}; the row must be one unbroken run.
std::pair<int, int> RowExtent(const std::string& row) {
    const size_t first = row.find('#');
    if (first == std::string::npos) return {-1, -1};
    const size_t last = row.rfind('#');
    // The first '.' after the run's start must come right after its last '#', or not exist when
    // the run reaches the end of the row. In "#.#" it is found at 1 where none is expected, so the
    // gap fails.
    EXPECT_EQ(row.find('.', first), last + 1 == row.size() ? std::string::npos : last + 1);
    return {int(first), int(last)};
}

TEST_F(PrimitivesTest, LargeOvalsKeepTheirShape) {
    // Stepping products of ovals this size reach and pass 32 bits; a 4000-pixel oval
    // computed in 32 bits loses its top rows altogether.
    struct Case {
        Rect r;
        int w, h;
        std::vector<RowRun> rows;
    } cases[] = {
        {{0, 0, 2000, 2000}, 2000, 2000, {{1, 969, 1030}, {100, 566, 1433}, {500, 134, 1864}, {1000, 0, 1998}}},
        {{-1000, 0, 3000, 4000},
         2000,
         201,
         {{1, 956, 1043}, {2, 923, 1076}, {10, 806, 1193}, {50, 558, 1441}, {100, 378, 1621}, {200, 130, 1869}}},
    };
    for (const Case& k : cases) {
        Canvas c(k.w, k.h, 8);
        SCOPED_TRACE(testing::Message() << k.r.right - k.r.left << " wide");
        DrawImageOval(c.Port(), &k.r, kInk, nullptr);
        EXPECT_TRUE(c.BorderIntact());
        const std::vector<std::string> mask = Mask(c);
        for (const RowRun& row : k.rows) {
            EXPECT_EQ(RowExtent(mask[size_t(row.row)]), std::make_pair(row.from, row.to)) << row.row;
        }
    }
    Canvas circle(2000, 2000, 8);
    const Rect r{0, 0, 2000, 2000};
    DrawImageOval(circle.Port(), &r, kInk, nullptr);
    const std::vector<std::string> mask = Mask(circle);
    // RowExtent gives -1 for a blank row, and a painted row after it would fail the first
    // comparison below, so the loop needs row 1 to be painted. At y = 999 the next row is 1000,
    // its own mirror.
    for (int y = 1; y < 1000; ++y) {
        ASSERT_EQ(mask[size_t(y)], mask[size_t(1999 - y)]) << y;  // the halves mirror
        const auto [first, last] = RowExtent(mask[size_t(y)]);
        const auto [nextFirst, nextLast] = RowExtent(mask[size_t(y + 1)]);
        ASSERT_LE(nextFirst, first) << y;  // and widen towards the middle
        ASSERT_GE(nextLast, last) << y;
    }
}

TEST_F(PrimitivesTest, ShapesOutsideTheDestinationDrawNothing) {
    Canvas c(8, 8, 8);
    // Comparing snapshots catches a write of any value, where a mask would show the ink alone.
    const std::vector<u32> before = c.Snapshot();
    // clipAway is empty but not null: a null clip leaves just the canvas bounds, while an empty
    // one must suppress even a shape that lies wholly inside.
    const Rect outside{20, 20, 30, 30}, clipAway{0, 0, 0, 0};
    const Rect inside{1, 1, 6, 6};
    FrameImageRect(c.Port(), &outside, kInk, nullptr);
    FillImageRect(c.Port(), &outside, kInk, nullptr);
    DrawImageOval(c.Port(), &outside, kInk, nullptr);
    DrawImageLine(c.Port(), Point{20, 20}, Point{30, 25}, kInk, nullptr);
    FillImageRect(c.Port(), &inside, kInk, &clipAway);
    DrawImageOval(c.Port(), &inside, kInk, &clipAway);
    DrawImageLine(c.Port(), Point{1, 1}, Point{5, 5}, kInk, &clipAway);
    EXPECT_EQ(c.Snapshot(), before);
}

}  // namespace
