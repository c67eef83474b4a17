/*
 * Checks that the bitmap converter turns BMPX entries into plain rows of pixels, keeps BMPC
 * entries in their coded form and refuses malformed ones. Tests encode an image, pass the bytes
 * through Convert, and compare the block's header, pixel address, size and rows with the source.
 * The offsets used here follow one layout: a 36 byte header, then four bytes per row for formats
 * with a row table, then the pixel data. Blocks must be released before the fixture ends, which
 * the destructor of Converted does.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/ByteOrder.h"
#include "engine/resources/BitmapConverter.h"
#include "engine/resources/FileErrors.h"
#include "engine/resources/LibraryErrors.h"
#include "tests/resources/ConverterFixtures.h"
#include "tests/resources/ImageFixtures.h"
#include "tools/lib/BitmapEncoder.h"

namespace {
using BitmapConverter = ConverterTest;

const u32 kBmpx = FourCC("BMPX");
const u32 kBmpc = FourCC("BMPC");

Converted Convert(u32 type, const std::vector<u8>& entry) { return RunConverter(ConvertBitmapResource, type, entry); }

// A bottom-up image is stored last row first, so its top row lies at the end and the step to the
// next row is negative. For 37 by 5 with 3 bytes of padding a row takes 40 bytes, the top row
// starts at 36 + 4 * 40 = 196 and the decoded size is 36 + 5 * 40 = 236.
void ExpectDecoded(const Converted& c, const IndexImage& image, const BitmapEntryOptions& options, u32 storedSize) {
    ASSERT_EQ(c.result, 0);
    const BitmapHeader& h = c.Bitmap();
    i64 rowBytes = i64(image.width) + options.rowPadding;
    EXPECT_EQ(h.format, kBitmapPlain);
    EXPECT_EQ(h.pixels.rowBytes, options.bottomUp ? -rowBytes : rowBytes);
    EXPECT_EQ(h.pixels.pixelOffset, 36 + (options.bottomUp ? (i64(image.height) - 1) * rowBytes : 0));
    // A decoded entry reports its decoded size; a plain one keeps the stored size.
    EXPECT_EQ(c.size, options.format == kBitmapPlain ? storedSize : u32(36 + rowBytes * image.height));
    EXPECT_EQ(RowsOf(h), image.pixels);
}

// The fixed seed gives the same images on each run, so a failure can be repeated. The sizes set a
// single pixel, column and row beside larger pictures.
TEST_F(BitmapConverter, RandomImagesComeBackThroughEveryFormat) {
    std::mt19937 random(3);
    const std::pair<u32, u32> sizes[] = {{1, 1}, {700, 480}, {1, 480}, {700, 1}, {37, 5}, {8, 9}};
    for (u8 format = 0; format <= 3; ++format) {
        for (auto [w, h] : sizes) {
            for (bool bottomUp : {false, true}) {
                IndexImage image = RandomIndexImage(random, w, h);
                BitmapEntryOptions options;
                options.format = format;
                options.bottomUp = bottomUp;
                // Padding makes the row step differ from the width, so mixing up the two shows as
                // a failure.
                options.rowPadding = bottomUp ? 3 : 0;
                std::vector<u8> entry = EncodeBitmapEntry(image, options);
                Converted c = Convert(kBmpx, entry);
                SCOPED_TRACE(testing::Message() << "format " << int(format) << " " << w << "x" << h);
                ExpectDecoded(c, image, options, u32(entry.size()));
            }
        }
    }
}

TEST_F(BitmapConverter, PlainBottomUpEntryIsTheBlockAsRead) {
    IndexImage image(640, 480);
    for (u32 y = 0; y < 480; ++y)
        for (u32 x = 0; x < 640; ++x) image.At(x, y) = u8(x ^ y);
    BitmapEntryOptions options;
    options.bottomUp = true;
    std::vector<u8> entry = EncodeBitmapEntry(image, options);
    Converted c = Convert(kBmpx, entry);
    ASSERT_EQ(c.result, 0);
    // The top row is the last one stored, at 36 + 306560 = 306596.
    EXPECT_EQ(c.Bitmap().Pixels(), c.Bytes() + 36 + 479 * 640);
    // The header stays out of the comparison because its pixel address is filled in on conversion.
    EXPECT_EQ(std::vector<u8>(c.Bytes() + 36, c.Bytes() + entry.size()),
              std::vector<u8>(entry.begin() + 36, entry.end()));
    EXPECT_EQ(c.size, entry.size());
    // The second read covers the full 307236 bytes, header included. It has to start at the header
    // again, or it would run past the entry, which RunConverter checks.
    EXPECT_EQ(c.reads, (std::vector<u32>{36, u32(entry.size())}));
}

TEST_F(BitmapConverter, TypeIsMatchedWithoutRegardToCase) {
    IndexImage image(3, 2, 9);
    Converted c = Convert(FourCC("bmpx"), EncodeBitmapEntry(image, {}));
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(RowsOf(c.Bitmap()), image.pixels);
}

// The image only lends its width and height to the header. Row table and data are filler bytes,
// which is enough where nothing gets decoded.
std::vector<u8> RunLengthEntry(u8 format, u32 width, u32 height, u32 dataBytes) {
    IndexImage image(width, height);
    std::vector<u8> entry(36 + size_t(4) * height + dataBytes, 0x33);
    BitmapEntryOptions options;
    options.format = format;
    WriteBitmapHeader(MakeBitmapHeader(image, options), entry.data());
    return entry;
}

TEST_F(BitmapConverter, KeptEntriesAreReadInPiecesAndPointPastTheRowTable) {
    // 36 bytes of header, 400 of row table and 299564 of data make 300000: two reads of 102400 and
    // a last one of 95200.
    std::vector<u8> entry = RunLengthEntry(kBitmapRunLengthAlpha, 500, 100, 300000 - 36 - 400);
    ASSERT_EQ(entry.size(), 300000u);
    Converted c = Convert(kBmpc, entry);
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.reads, (std::vector<u32>{102400, 102400, 95200}));
    EXPECT_EQ(c.Bitmap().Pixels(), c.Bytes() + 36 + 400);
    EXPECT_EQ(c.size, 300000u);
    EXPECT_EQ(std::vector<u8>(c.Bytes() + 36, c.Bytes() + c.size), std::vector<u8>(entry.begin() + 36, entry.end()));

    Converted two = Convert(kBmpc, RunLengthEntry(kBitmapRowCodedWithTable, 4, 3, 10));
    ASSERT_EQ(two.result, 0);
    EXPECT_EQ(i32(two.Bitmap().pixels.pixelOffset), 36 + 12);
}

// Overwrites one byte of an entry.
std::vector<u8> WithByte(std::vector<u8> entry, size_t at, u8 value) {
    entry[at] = value;
    return entry;
}

TEST_F(BitmapConverter, BadEntriesAreRefused) {
    IndexImage image(16, 4, 1);
    std::vector<u8> plain = EncodeBitmapEntry(image, {});
    BitmapEntryOptions rle;
    rle.format = kBitmapRowCoded;
    std::vector<u8> rowCoded = EncodeBitmapEntry(image, rle);
    std::vector<u8> kept = RunLengthEntry(kBitmapRowCodedWithTable, 16, 4, 8);
    std::vector<u8> cutRows = rowCoded;
    cutRows.resize(cutRows.size() - 1);
    // The helpers change copies, so the entries above can be reused from case to case. Width lies
    // at offset 20, height at 24, bytes per pixel at 28 and row bytes at 32. The plain entry has
    // 36 + 64 = 100 bytes, so a height of 5 would need 116; the kept one has 36 + 16 + 8 = 60, too
    // few for the 400 byte table of 100 rows. A cut header is a format error for BMPC but a short
    // transfer for BMPX.
    const BadCase cases[] = {
        {"BMPC kept as stored", kBmpc, WithByte(kept, 1, kBitmapKeptAsStored), kErrFormatUnknown},
        {"BMPC of format 0", kBmpc, WithByte(kept, 0, 0), kErrFormatUnknown},
        {"BMPC with negative row bytes", kBmpc, With(kept, 32, u32(-16)), kErrFormatUnknown},
        {"BMPC of 2 bytes per pixel", kBmpc, With(kept, 28, 2), kErrFormatUnknown},
        {"BMPC row table past the entry", kBmpc, With(kept, 24, 100), kErrFormatUnknown},
        {"BMPC shorter than its header", kBmpc, std::vector<u8>(kept.begin(), kept.begin() + 30), kErrFormatUnknown},
        {"BMPX of format 4", kBmpx, WithByte(plain, 0, 4), kErrFormatUnknown},
        {"BMPX rows past the entry", kBmpx, With(plain, 24, 5), kErrFormatUnknown},
        {"BMPX row bytes below the width", kBmpx, With(plain, 32, 15), kErrFormatUnknown},
        {"BMPX 0 bytes per pixel", kBmpx, With(plain, 28, 0), kErrFormatUnknown},
        {"BMPX 5 bytes per pixel", kBmpx, With(plain, 28, 5), kErrFormatUnknown},
        {"BMPX row bytes of INT_MIN", kBmpx, With(plain, 32, 0x80000000u), kErrFormatUnknown},
        {"row-coded BMPX of 2 bytes per pixel", kBmpx, With(rowCoded, 28, 2), kErrFormatUnknown},
        {"row-coded BMPX too large to decode", kBmpx, With(With(With(rowCoded, 20, 5000), 24, 5000), 32, 5000),
         kErrFormatUnknown},
        {"row-coded BMPX wider than 65535", kBmpx, With(With(With(rowCoded, 20, 70000), 24, 1), 32, 70000),
         kErrFormatUnknown},
        {"row-coded BMPX of no width, 70000 rows", kBmpx, With(With(With(rowCoded, 20, 0), 24, 70000), 32, 0),
         kErrFormatUnknown},
        {"row-coded BMPX whose code runs out", kBmpx, cutRows, kErrFormatUnknown},
        {"row table BMPX, table past the entry", kBmpx, With(WithByte(rowCoded, 0, 2), 24, 1000), kErrFormatUnknown},
        {"BMPX shorter than its header", kBmpx, std::vector<u8>(plain.begin(), plain.begin() + 20), kErrShortTransfer},
        {"another type", FourCC("PALX"), plain, kErrFormatUnknown},
    };
    ExpectRefused(ConvertBitmapResource, cases);
}

TEST_F(BitmapConverter, EntryShorterThanItsSizeGivesTheReadError) {
    IndexImage image(16, 4, 1);
    std::vector<u8> entry = EncodeBitmapEntry(image, {});
    // The size passed below says 100 bytes while the file ends after 90. Convert can't set this
    // up, since it passes the entry's real length.
    MemoryFile file(std::vector<u8>(entry.begin(), entry.end() - 10));
    // A format 0 entry is refused as BMPC too, so this also shows that the read error is reported
    // ahead of the format error.
    for (u32 type : {kBmpx, kBmpc}) {
        // The size is passed by pointer and may be rewritten, so each type starts with a fresh
        // one.
        u32 size = u32(entry.size());
        void* data = nullptr;
        EXPECT_EQ(ConvertBitmapResource(type, FourCC(".bmc"), &file, 0, &size, &data), kErrShortTransfer);
        EXPECT_EQ(data, nullptr);
    }
}

// Any entry cut short either converts to a well-formed block or is refused; one cut
// inside the header or a row table is always refused.
TEST_F(BitmapConverter, EntriesCutAnywhere) {
    std::mt19937 random(11);
    IndexImage image = RandomIndexImage(random, 21, 13);
    for (u8 format = 0; format <= 3; ++format) {
        BitmapEntryOptions options;
        options.format = format;
        std::vector<u8> entry = EncodeBitmapEntry(image, options);
        for (size_t cut = 0; cut < entry.size(); ++cut) {
            Converted c = Convert(kBmpx, std::vector<u8>(entry.begin(), entry.begin() + cut));
            // For format 2 the table adds 4 * 13 = 52 bytes, which moves the bound from 36 to 88.
            if (cut < 36 + (format == 2 ? 4 * 13 : 0)) {
                EXPECT_NE(c.result, 0) << int(format) << " cut " << cut;
            }
            // Past the bound both outcomes are accepted. The pixels of a cut entry can't be
            // predicted, so only the format and the count of 273 pixels are checked.
            if (c.result == 0) {
                EXPECT_EQ(c.Bitmap().format, 0);
                EXPECT_EQ(RowsOf(c.Bitmap()).size(), 21u * 13u);
            }
        }
    }
}
}  // namespace
