/*
 * Tests the rectangle helpers and the table-based angle functions. Rectangles are left, top,
 * right, bottom with the last two exclusive, which decides the touching and empty cases. Angles
 * come from a coarse grid, so the expected values are computed on that same grid through GridValue
 * and not from the exact arctangent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Geometry.h"

namespace {

TEST(Geometry, RightAndBottomAreExclusive) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},   {{9, 9}, true},   {{10, 10}, false},
                          {{10, 5}, false}, {{5, 10}, false}, {{-1, 5}, false}};
    for (const Case& c : cases) EXPECT_EQ(PointInRect(&c.p, &r), c.inside) << c.p.x << "," << c.p.y;
    const Rect empty{5, 5, 5, 8};
    const Point p{5, 6};
    EXPECT_FALSE(PointInRect(&p, &empty));
}

TEST(Geometry, OverlapAndIntersection) {
    struct Case {
        Rect a, b;
        bool overlap;
        Rect intersection;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},  // touching
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}},   // inside
        {{0, 0, 10, 10}, {3, 3, 3, 9}, false, {0, 0, 0, 0}},  // empty, inside
        {{0, 0, 10, 10}, {3, 6, 8, 4}, false, {0, 0, 0, 0}},  // inverted, inside
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 0, 0, 0}},
        {{-20, -20, -5, -5}, {-10, -30, 0, -8}, true, {-10, -20, -5, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom);
        EXPECT_EQ(RectsOverlap(&c.a, &c.b), c.overlap);
        EXPECT_EQ(RectsOverlap(&c.b, &c.a), c.overlap);
        // Starts with junk, so the all-zero result expected without an overlap proves that the
        // output is written in that case too.
        Rect out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&c.a, &c.b, &out), c.overlap);
        EXPECT_EQ(out, c.intersection);
        Rect inPlace = c.a;  // out may be one of the inputs
        IntersectRect(&inPlace, &c.b, &inPlace);
        EXPECT_EQ(inPlace, c.intersection);
    }
}

TEST(Geometry, UnionIsFieldByField) {
    Rect a{0, 0, 10, 10};
    const Rect b{20, 20, 30, 30};
    UnionRect(&a, &b, &a);
    EXPECT_EQ(a, (Rect{0, 0, 30, 30}));
    // An empty rectangle still stretches the result: its 50s win as right and bottom over 30.
    const Rect empty{50, 50, 50, 50};  // not skipped
    Rect out;
    UnionRect(&b, &empty, &out);
    EXPECT_EQ(out, (Rect{20, 20, 50, 50}));
}

TEST(Geometry, MajorAxisDelta) {
    const Point a{0, 0}, b{-3, 5}, c{-32768, 0}, d{32767, 0};
    // The larger of the two distances, without sign: 3 across and 5 down give 5.
    EXPECT_EQ(MajorAxisDelta(&a, &b), 5);
    EXPECT_EQ(MajorAxisDelta(&b, &a), 5);
    EXPECT_EQ(MajorAxisDelta(&a, &a), 0);
    // 0 - (-32768) is 32768, which a 16-bit value holds as -32768; the next case, 65535, becomes
    // -1.
    EXPECT_EQ(MajorAxisDelta(&a, &c), i16(32768));  // the difference wraps in 16 bits
    EXPECT_EQ(MajorAxisDelta(&c, &d), i16(65535));
}

// The grid's entry in radians, rounded to five decimals; for example 0 against -30 gives 3.14159.
float GridValue(int i, int j) { return float(std::round(std::atan2(double(i), double(j)) * 1e5) / 1e5); }

// The larger coordinate is scaled to 30 and the other rounded to a whole step, so 14 against 60
// reads the same entry as 7 against 30.
TEST(Geometry, TableAtan2QuantisesToTheGrid) {
    for (int i = -30; i <= 30; i += 7) {
        EXPECT_FLOAT_EQ(TableAtan2(float(i), 30.0f), GridValue(i, 30)) << i;
        EXPECT_FLOAT_EQ(TableAtan2(-30.0f, float(i)), GridValue(-30, i)) << i;
        EXPECT_FLOAT_EQ(TableAtan2(float(2 * i), 60.0f), GridValue(i, 30)) << i;  // scaled
    }
    // 1 against 12 scales to 2.5 against 30: a half rounds toward zero.
    EXPECT_FLOAT_EQ(TableAtan2(1.0f, 12.0f), GridValue(2, 30));
    EXPECT_FLOAT_EQ(TableAtan2(-1.0f, 12.0f), GridValue(-2, 30));
    // 9 against 10 scales to 27 and 30 (27.0 within rounding error either way).
    EXPECT_FLOAT_EQ(TableAtan2(-9.0f, 10.0f), GridValue(-27, 30));
    EXPECT_FLOAT_EQ(TableAtan2(0.0f, -5.0f), 3.14159f);
    // With both coordinates zero there is nothing to scale by, and the answer is 0.
    EXPECT_EQ(TableAtan2(0.0f, 0.0f), 0.0f);
}

TEST(Geometry, AngleBetweenPoints) {
    const Point from{100, 100};
    struct Case {
        Point to;
        float degrees;
    };
    // Degrees start at straight down and grow clockwise on a screen whose y runs downward: left is
    // 90, up 180, right 270.
    const Case cases[] = {
        {{110, 100}, 270.0f},  // right
        {{100, 90}, 180.0f},   // above
        {{90, 100}, 90.0f},    // left
        {{100, 110}, 0.0f},    // below
        {{110, 90}, 225.0f},   // up and right
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleBetweenPoints(&from, &c.to), c.degrees, 0.001) << c.to.x << "," << c.to.y;
    // Equal points have no direction; 32768 lies outside the range of real angles and marks that
    // case.
    EXPECT_EQ(AngleBetweenPoints(&from, &from), 32768.0f);
    // Nearby directions fall on one grid entry.
    const Point a{130, 101}, b{160, 102};
    EXPECT_EQ(AngleBetweenPoints(&from, &a), AngleBetweenPoints(&from, &b));
}

}  // namespace
