/*
 * Checks bitmaps on small images whose right answers can be worked out by hand or by brute force.
 * CountingBitmap records each lock and unlock and can refuse a lock, which shows how drawing,
 * filling, hit testing and colour searches reach the pixels. The offscreen tests cover row
 * padding, copying and pixel ownership. The last group feeds rectangles to a screen's dirty list
 * and checks that the list, its area and its bounds stay in step. Blitters come from a shared
 * registry, so a test registers them before it builds the bitmaps that select one.
 */
#include <random>

#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/ColorTable.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

// A bitmap over its own memory that counts locks and can refuse them.
class CountingBitmap : public Bitmap {
  public:
    // The memory holds abs(rowBytes) * h bytes plus eight guard bytes, all set to 0x77, so a write
    // past the last row shows up as a changed guard byte.
    CountingBitmap(u16 w, u16 h, u8 depth, i32 rowBytes)
        : Bitmap(w, h, depth), memory(size_t(std::abs(rowBytes)) * h + 8, 0x77) {
        // With a negative stride the top row lies last in memory: for -12 and three rows it starts
        // at byte 24, and row 2 ends up at byte 0.
        u8* top = rowBytes < 0 ? memory.data() + size_t(-rowBytes) * (h - 1) : memory.data();
        buffer = PixelBuffer{top, w, h, u32(depth / 8), rowBytes};
    }
    // Every call counts as an attempt but just the granted ones count as locks. On refusal the
    // output pointers are left unset, so a caller has to check the result before using them.
    bool Lock(u8** pixels, i32* rowBytes) override {
        ++attempts;
        if (refuse) return false;
        ++locks;
        *pixels = buffer.pixels;
        *rowBytes = buffer.rowBytes;
        return true;
    }
    bool Unlock() override {
        ++unlocks;
        return true;
    }

    std::vector<u8> memory;
    bool refuse = false;
    int attempts = 0, locks = 0, unlocks = 0;
};

class BitmapTest : public DisplayTest {
  protected:
    // The registry is reached through free functions and outlives the fixture, so it is emptied
    // here to keep one test's blitters out of the next.
    ~BitmapTest() override { ClearBlitters(); }
};

TEST_F(BitmapTest, EveryLockIsPairedWithAnUnlockOnEveryPath) {
    // On a 16-bit bitmap FindColorBounds takes a palette index and searches for its colour table
    // entry, so a table has to exist.
    UsePaletteManager();
    Blitter16Keyed keyed;
    for (bool refuse : {false, true}) {
        CountingBitmap b(4, 3, 16, 8);
        b.flags = kImageTransparent | kImageMirrored;
        b.SetBlitter(&keyed);
        b.refuse = refuse;
        Canvas canvas(6, 6, 16);
        const Rect dest{0, 0, 6, 6};
        const Point hit{1, 1}, miss{9, 9};
        Rect box;
        const bool drawn = b.Draw(canvas.Port(), 0, 0, nullptr);
        const bool scaled = b.DrawScaled(canvas.Port(), &dest, nullptr, nullptr, nullptr, nullptr);
        const bool contains = b.Contains(&hit);
        const bool bounds = b.FindColorBounds(1, &box);
        b.Contains(&miss);  // outside: needs no lock
        b.Fill(3);
        b.Fill16(0x1234);
        EXPECT_EQ(b.locks, b.unlocks) << (refuse ? "refused" : "granted");
        // One attempt each for Draw, DrawScaled, the Contains hit, FindColorBounds, Fill and
        // Fill16. The miss adds none, and a refused lock is not tried again.
        EXPECT_EQ(b.attempts, 6);
        if (refuse) {
            EXPECT_EQ(b.unlocks, 0) << "a refused lock is not unlocked";
            EXPECT_FALSE(drawn);
            EXPECT_FALSE(scaled);
            EXPECT_FALSE(contains);
            EXPECT_FALSE(bounds);
            EXPECT_EQ(b.memory[0], 0x77) << "nothing filled";
            EXPECT_TRUE(canvas.BorderIntact());
        } else {
            EXPECT_TRUE(drawn);
            EXPECT_TRUE(scaled);
        }
    }
}

TEST_F(BitmapTest, FillsCoverWholeRowsFromTheLowestAddress) {
    for (i32 rowBytes : {12, -12}) {
        // Five 16-bit pixels take 10 of the 12 bytes in a row, so the checks over all 36 bytes
        // also require the two padding bytes of each row to be filled.
        CountingBitmap b(5, 3, 16, rowBytes);
        b.Fill(0x3C);
        for (size_t i = 0; i < 36; ++i) ASSERT_EQ(b.memory[i], 0x3C) << i;
        EXPECT_EQ(b.memory[36], 0x77) << "nothing past the buffer";
        b.Fill16(0xBEEF);
        // The low byte of 0xBEEF comes first in memory, in the padding as well as in the pixels.
        for (size_t i = 0; i < 36; i += 2) {
            ASSERT_EQ(b.memory[i], 0xEF);
            ASSERT_EQ(b.memory[i + 1], 0xBE);
        }
        EXPECT_EQ(b.memory[36], 0x77);
    }
    CountingBitmap odd(3, 1, 8, 3);  // an odd byte count keeps its last byte
    // Three bytes hold one whole 16-bit value: bytes 0 and 1 become 0xEF and 0xBE, and byte 2
    // keeps its initial 0x77.
    odd.Fill16(0xBEEF);
    EXPECT_EQ(odd.memory[1], 0xBE);
    EXPECT_EQ(odd.memory[2], 0x77);
}

TEST_F(BitmapTest, ContainsTestsTheStoredPixel) {
    auto b = std::make_unique<OffscreenBitmap>(4, 3, 8, kImageTransparent);
    b->Fill(5);
    // The two zero pixels sit in opposite corners, so each mirrored or flipped case can be told
    // from a lookup that ignores the flag. With both flags set, point (0, 0) reads stored pixel
    // (3, 2) and misses.
    SetStoredPixel(*b, 0, 0, 0);
    SetStoredPixel(*b, 3, 2, 0);
    struct Case {
        u16 flags;
        Point p;
        bool expected;
    } cases[] = {
        {kImageTransparent, {0, 0}, false},
        {kImageTransparent, {1, 0}, true},
        {kImageTransparent | kImageMirrored, {3, 0}, false},  // stored column width - 1 - x
        {kImageTransparent | kImageMirrored, {0, 0}, true},
        {kImageTransparent | kImageFlipped, {0, 2}, false},
        {kImageTransparent | kImageMirrored | kImageFlipped, {0, 0}, false},
        {0, {0, 0}, true},                   // opaque: the rectangle decides
        {kImageTransparent, {4, 0}, false},  // outside
        {kImageTransparent, {0, -1}, false},
    };
    for (const Case& c : cases) {
        b->flags = c.flags;
        EXPECT_EQ(b->Contains(&c.p), c.expected) << "flags " << c.flags << " at " << c.p.x << "," << c.p.y;
    }
    // Relies on the 16-bit pattern having the transparent value at (0, 0) and some other value at
    // (1, 0).
    auto b16 = PatternBitmap(5, 2, 16, kImageTransparent);
    const Point key{0, 0}, opaque{1, 0};
    EXPECT_FALSE(b16->Contains(&key));
    EXPECT_TRUE(b16->Contains(&opaque));
}

// The box of the matching pixels as the image shows them, by brute force.
bool BruteBounds(OffscreenBitmap& b, u32 wanted, Rect* out) {
    // The minimums start above any coordinate used here and the maximums below zero, so maxX stays
    // at -1 exactly when no pixel matches.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            // Walks the image as shown and maps back to the stored pixel, so the box comes out in
            // shown coordinates.
            const int sx = (b.flags & kImageMirrored) ? b.width - 1 - x : x;
            const int sy = (b.flags & kImageFlipped) ? b.height - 1 - y : y;
            if (StoredPixel(b, sx, sy) != wanted) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Without a match the output is left alone, which is why the caller starts it at zero.
    // Otherwise right and bottom are inclusive.
    if (maxX < 0) return false;
    *out = Rect{i16(minX), i16(minY), i16(maxX), i16(maxY)};
    return true;
}

TEST_F(BitmapTest, ColourBoundsMatchABruteForceScan) {
    auto b = std::make_unique<OffscreenBitmap>(4, 4, 8, 0);
    b->Fill(0);
    SetStoredPixel(*b, 1, 2, 9);
    Rect box;
    ASSERT_TRUE(b->FindColorBounds(9, &box));
    EXPECT_EQ(box, (Rect{1, 2, 1, 2})) << "right and bottom are the last matching column and row";
    // Stored column 1 of 4 is shown at column 4 - 1 - 1 = 2, while the row stays the same.
    b->flags = kImageMirrored;
    ASSERT_TRUE(b->FindColorBounds(9, &box));
    EXPECT_EQ(box, (Rect{2, 2, 2, 2}));
    // A failed search also clears the box, which still held the previous result.
    EXPECT_FALSE(b->FindColorBounds(7, &box));
    EXPECT_EQ(box, (Rect{0, 0, 0, 0}));

    UsePaletteManager();
    // A fixed seed repeats the same forty images on every run, so a round number in a failure
    // message can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const u8 depth = round % 2 ? 16 : 8;
        const u16 w = u16(1 + random() % 23), h = u16(1 + random() % 17);
        auto image = std::make_unique<OffscreenBitmap>(w, h, depth, u16(random() % 8));
        const u8 colour = u8(random() % 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Five pixels in six get index 200 and the rest 0 to 3, so the wanted colour is
                // sparse and can be missing altogether, which exercises the failing path too.
                const u32 index = random() % 6 ? 200 : random() % 4;
                SetStoredPixel(*image, x, y, depth == 8 ? index : gCurrentColorTable[index]);
            }
        }
        Rect expected{0, 0, 0, 0}, got;
        const u32 wanted = depth == 8 ? colour : gCurrentColorTable[colour];
        const bool found = BruteBounds(*image, wanted, &expected);
        EXPECT_EQ(image->FindColorBounds(colour, &got), found) << "round " << round;
        EXPECT_EQ(got, expected) << "round " << round << ", " << w << "x" << h << " flags " << image->flags;
    }
}

// A row is width times bytes per pixel, rounded up to a multiple of four: five 24-bit pixels need
// 15 bytes and get 16, three 16-bit ones need 6 and get 8.
TEST_F(BitmapTest, OffscreenRowsStartOnFourByteBoundaries) {
    struct Case {
        u16 width;
        u8 depth;
        i32 rowBytes;
    } cases[] = {{10, 8, 12}, {10, 16, 20}, {3, 16, 8}, {1, 8, 4}, {5, 24, 16}, {3, 32, 12}};
    for (const Case& c : cases) {
        OffscreenBitmap b(c.width, 2, c.depth, 0);
        EXPECT_EQ(b.buffer.rowBytes, c.rowBytes) << c.width << " x " << int(c.depth);
        EXPECT_EQ(b.buffer.bytesPerPixel, c.depth / 8u);
        EXPECT_NE(b.buffer.pixels, nullptr);
        EXPECT_EQ(b.ownsPixels, 1);
        EXPECT_EQ(b.GetKind(), 1);
    }
    // Read before a bitmap is built and destroyed in its own scope, so an equal count afterwards
    // means the bitmap left nothing allocated.
    const u32 inUse = allocator_.BytesInUse();
    { OffscreenBitmap b(100, 100, 16, 0); }
    EXPECT_EQ(allocator_.BytesInUse(), inUse) << "the pixels go with the bitmap";
}

TEST_F(BitmapTest, CopiesTakeARectangleOfAnotherImage) {
    RegisterBlitter(kBlitter16, new Blitter16, 1);
    RegisterBlitter(kBlitter16Keyed, new Blitter16Keyed, 1);
    auto source = PatternBitmap(6, 5, 16, 0);
    // The copy is made by drawing the source, so the source needs its blitter before the copy is
    // constructed.
    source->SelectBlitter();
    source->rect = Rect{30, 40, 36, 45};

    // The size comes from the rectangle, not from what the source can supply: 9 - 2 = 7 columns
    // and 4 - 1 = 3 rows, although the source ends at column 6.
    const Rect r{2, 1, 9, 4};  // reaches past the right edge
    OffscreenBitmap copy(source.get(), &r, kImageTransparent);
    EXPECT_EQ(copy.width, 7);
    EXPECT_EQ(copy.height, 3);
    EXPECT_EQ(copy.depth, 16);
    EXPECT_EQ(copy.flags, kImageTransparent);
    EXPECT_EQ(copy.rect, (Rect{30, 40, 7, 3})) << "left and top from the source, right and bottom the size";
    EXPECT_EQ(copy.GetBlitter(), GetBlitter(kBlitter16Keyed)) << "its own blitter, chosen after the copy";
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Copy columns 0 to 3 come from source columns 2 to 5. Columns 4 to 6 have no source
            // and must read zero.
            const u32 expected = x + 2 < 6 ? StoredPixel(*source, x + 2, y + 1) : 0;
            EXPECT_EQ(StoredPixel(copy, x, y), expected) << x << "," << y;
        }
    }

    source->flags = kImageMirrored;  // the source draws with its own flags
    const Rect whole{0, 0, 6, 5};
    OffscreenBitmap mirrored(source.get(), &whole, 0);
    // The mirroring is now part of the stored pixels: the copy has no flags of its own, yet its
    // first column is the source's last.
    EXPECT_EQ(StoredPixel(mirrored, 0, 0), StoredPixel(*source, 5, 0));
}

TEST_F(BitmapTest, OverPixelsSomeoneElseOwns) {
    RegisterBlitter(kBlitter8Keyed, new Blitter8Keyed, 1);
    // Rows of ten pixels lie 12 bytes apart, so the bitmap has to take the stride from the record
    // instead of working it out from the width.
    std::vector<u8> pixels(12 * 3, 4);
    const PixelBuffer record{pixels.data(), 10, 3, 1, 12};
    {
        OffscreenBitmap b(&record, kImageTransparent | kImageFlipped);
        EXPECT_EQ(b.width, 10);
        EXPECT_EQ(b.height, 3);
        EXPECT_EQ(b.depth, 8);
        EXPECT_EQ(b.buffer.pixels, pixels.data());
        EXPECT_EQ(b.buffer.rowBytes, 12);
        EXPECT_EQ(b.flags, kImageTransparent | kImageFlipped);
        EXPECT_EQ(b.ownsPixels, 0);
        EXPECT_EQ(b.GetBlitter(), GetBlitter(kBlitter8Keyed));
    }
    // Read after the bitmap's scope has ended, while the vector still owns the memory.
    EXPECT_EQ(pixels[0], 4) << "the pixels stay with their owner";
}

class DirtyBitmapTest : public DisplayTest {
  protected:
    // The list is a ring closed by its head node, so the walk stops on reaching the head again,
    // and an empty list gives an empty vector.
    static std::vector<Rect> Rects(RectList* list) {
        std::vector<Rect> out;
        for (auto* n = list->First(); n != list->Head(); n = n->next) out.push_back(n->item);
        return out;
    }
    MemoryScreen screen_{100, 80, false};
};

TEST_F(DirtyBitmapTest, RecordsTheClippedRectanglesInOrder) {
    // On the 100 by 80 screen, past is cut to 10 by 10 pixels, outside lies wholly beyond the
    // right edge and flat has no width. The last two must leave no trace in the list, area or
    // bounds.
    const Rect a{10, 10, 20, 20}, past{90, 70, 120, 90}, outside{200, 0, 210, 10}, flat{5, 5, 5, 9};
    screen_.InvalidateRect(&a);
    screen_.InvalidateRect(&past);
    screen_.InvalidateRect(&outside);
    screen_.InvalidateRect(&flat);
    EXPECT_EQ(Rects(&screen_.dirtyRects), (std::vector<Rect>{a, Rect{90, 70, 100, 80}}));
    EXPECT_EQ(screen_.dirtyArea, 100u + 100u);
    EXPECT_EQ(screen_.dirtyBounds, (Rect{10, 10, 100, 80}));
}

TEST_F(DirtyBitmapTest, CoveringRectanglesCollapseIntoTheirBounds) {
    // The areas add up to 200 while the common bounds cover 150, so one rectangle is cheaper. The
    // recorded area must then drop to 150.
    const Rect a{0, 0, 10, 10}, b{5, 0, 15, 10};  // 100 + 100 >= 150
    screen_.InvalidateRect(&a);
    screen_.InvalidateRect(&b);
    EXPECT_EQ(Rects(screen_.CoalesceDirtyRects()), (std::vector<Rect>{Rect{0, 0, 15, 10}}));
    EXPECT_EQ(screen_.dirtyArea, 150u);
    EXPECT_EQ(screen_.dirtyBounds, (Rect{0, 0, 15, 10}));
}

TEST_F(DirtyBitmapTest, FarApartRectanglesStaySeparateAndOverlapsMerge) {
    // Two areas of 16 are far below the 94 by 74 bounds, so merging would repaint much more than
    // was changed.
    const Rect a{0, 0, 4, 4}, far{90, 70, 94, 74};
    screen_.InvalidateRect(&a);
    screen_.InvalidateRect(&far);
    EXPECT_EQ(Rects(screen_.CoalesceDirtyRects()), (std::vector<Rect>{a, far}));
    EXPECT_EQ(screen_.dirtyArea, 32u) << "left as it was";

    // r2 meets r1 only after r1 has swallowed r3, which comes later: a second pass.
    screen_.ClearDirtyRects();
    const Rect r1{0, 0, 10, 10}, r2{20, 0, 30, 10}, r3{8, 0, 22, 4}, r4{60, 60, 70, 70};
    for (const Rect* r : {&r1, &r2, &r3, &r4}) screen_.InvalidateRect(r);
    // The areas total 356 against bounds of 4900, so the list does not collapse as a whole. r1 and
    // r3 join to reach column 22, which then overlaps r2 at column 20, while r4 touches nothing.
    EXPECT_EQ(Rects(screen_.CoalesceDirtyRects()), (std::vector<Rect>{Rect{0, 0, 30, 10}, r4}));
    EXPECT_EQ(screen_.dirtyBounds, (Rect{0, 0, 70, 70}));

    screen_.ClearDirtyRects();
    EXPECT_TRUE(screen_.CoalesceDirtyRects()->IsEmpty());
}

}  // namespace
