// Memory surfaces of the SDL backend: rectangle copies are trimmed to both surfaces,
// copies within one surface may overlap, and mismatches fail without touching pixels.
#include <gtest/gtest.h>

#include "platform/sdl/MemorySurface.h"

namespace sdl_test {
namespace {

using namespace platform;

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast to 16-bit
// pixels. This fits 16-bit surfaces only, and the surface must not be locked already.
std::uint16_t At(Surface& s, int x, int y) {
    void* pixels;
    std::int32_t pitch;
    s.Lock(&pixels, &pitch);
    const std::uint16_t value =
        reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch)[x];
    s.Unlock();
    return value;
}

// Every pixel its own value, 100 * y + x + 1, so that 0 means untouched.
void Number(Surface& s) {
    void* pixels;
    std::int32_t pitch;
    s.Lock(&pixels, &pitch);
    for (int y = 0; y < s.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
        for (int x = 0; x < s.Width(); ++x) row[x] = std::uint16_t(100 * y + x + 1);
    }
    s.Unlock();
}

TEST(SdlMemorySurface, CopiesAreTrimmedToBothSurfaces) {
    struct Case {
        const char* name;
        IntRect dst, src;
        int probeX, probeY;   // a destination pixel
        std::uint16_t value;  // what it holds afterwards (0: untouched)
    };
    // In the first row (2, 3) receives source (10, 10), which is 100 * 10 + 10 + 1 = 1011. With
    // the destination two columns off the left, x = 0 receives source column 12, hence 1013. With
    // the source three rows off the top, (6, 8) receives source (1, 0), which is 2. Trimming one
    // rectangle must shift the other equally.
    const Case cases[] = {
        {"inside", {2, 3, 6, 7}, {10, 10, 14, 14}, 2, 3, 1011},
        {"destination off the left", {-2, 0, 2, 4}, {10, 10, 14, 14}, 0, 0, 1013},
        {"destination off the bottom right", {18, 18, 22, 22}, {0, 0, 4, 4}, 19, 19, 102},
        {"source off the top: its first row lands three rows down", {5, 5, 9, 9}, {0, -3, 4, 1}, 6, 8, 2},
        {"source off the top: the rows above stay", {5, 5, 9, 9}, {0, -3, 4, 1}, 5, 7, 0},
        {"wholly outside", {30, 30, 34, 34}, {0, 0, 4, 4}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySurface dst(20, 20, Format565()), src(30, 30, Format565());
        Number(src);
        // A copy trimmed away to nothing still counts as a success.
        EXPECT_EQ(dst.Blit(c.dst, src, c.src), SurfaceResult::kOk);
        EXPECT_EQ(At(dst, c.probeX, c.probeY), c.value);
    }
}

TEST(SdlMemorySurface, MismatchesFailAndLeaveThePixels) {
    MemorySurface dst(8, 8, Format565()), src565(8, 8, Format565()), src555(8, 8, Format555()), src8(8, 8, Format8());
    Number(src565);
    // Sizes must match, since Blit does not scale. Source pixel (1, 1) holds 102, so even a
    // partial copy would show in the check for 0 below.
    EXPECT_EQ(dst.Blit(IntRect{0, 0, 4, 4}, src565, IntRect{0, 0, 4, 5}), SurfaceResult::kFailed);
    // Both formats have 16 bits per pixel, so comparing the pixel size alone would let this
    // through.
    EXPECT_EQ(dst.Blit(IntRect{0, 0, 4, 4}, src555, IntRect{0, 0, 4, 4}), SurfaceResult::kFailed);
    EXPECT_EQ(dst.Blit(IntRect{0, 0, 4, 4}, src8, IntRect{0, 0, 4, 4}), SurfaceResult::kFailed);
    EXPECT_EQ(At(dst, 1, 1), 0);
    EXPECT_EQ(dst.Unlock(), SurfaceResult::kFailed);  // not locked
}

TEST(SdlMemorySurface, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
    MemorySurface s(10, 10, Format565());
    Number(s);
    // The copy shifts everything one pixel right and down, so each row written is the source of
    // the next. Copying rows from the top would drag the 1 from (0, 0) along the diagonal to (8,
    // 8), which must receive (7, 7) = 708.
    ASSERT_EQ(s.Blit(IntRect{1, 1, 9, 9}, s, IntRect{0, 0, 8, 8}), SurfaceResult::kOk);
    EXPECT_EQ(At(s, 1, 1), 1);
    EXPECT_EQ(At(s, 8, 8), 708);
    EXPECT_EQ(At(s, 5, 3), 205);
    EXPECT_EQ(At(s, 0, 5), 501);  // outside the destination
}

TEST(SdlMemorySurface, FillAndPitch) {
    MemorySurface odd(3, 2, Format565());
    void* pixels;
    std::int32_t pitch;
    ASSERT_EQ(odd.Lock(&pixels, &pitch), SurfaceResult::kOk);
    // Three pixels take 6 bytes, which round up to 8.
    EXPECT_EQ(pitch, 8);  // rows are padded to four bytes
    odd.Unlock();
    ASSERT_EQ(odd.ColorFill(0xF81F), SurfaceResult::kOk);
    EXPECT_EQ(At(odd, 2, 1), 0xF81F);
    MemorySurface bytes(5, 1, Format8());
    // An 8-bit surface takes the low byte of the colour, 0x34. Index 4 is the last pixel of the
    // row.
    bytes.ColorFill(0x1234);
    bytes.Lock(&pixels, &pitch);
    EXPECT_EQ(static_cast<std::uint8_t*>(pixels)[4], 0x34);
    bytes.Unlock();
}

}  // namespace
}  // namespace sdl_test
