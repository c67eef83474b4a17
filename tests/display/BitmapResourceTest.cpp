// OffscreenBitmaps over bitmap blocks: from a packed resource file through the
// resource manager, and from blocks already in memory.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/ResourceBlock.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/resources/BitmapHeader.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/display/DisplayTestSupport.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

constexpr int kW = 5, kH = 3, kRowBytes = 8;

u8 PixelAt(int x, int y) { return u8(1 + x + 10 * y); }

// A plain 8-bit bitmap block: header, then rows top-down, or bottom-up with the top
// row last. The pixel field holds the top row's offset from the header, as a loaded
// block does.
std::vector<u8> PlainBlock(bool bottomUp, u32 paletteId) {
    BitmapHeader h{};
    h.format = kBitmapPlain;
    h.drawFlags = kImageTransparent | kImageMirrored;
    h.left = 10, h.top = 20, h.right = 15, h.bottom = 23;
    h.paletteId = paletteId;
    h.pixels = StoredPixelBuffer{i32(kBitmapHeaderSize + (bottomUp ? (kH - 1) * kRowBytes : 0)), kW, kH, 1,
                                 bottomUp ? -kRowBytes : kRowBytes};
    std::vector<u8> bytes(kBitmapHeaderSize + kH * kRowBytes, 0xEE);
    WriteBitmapHeader(h, bytes.data());
    for (int y = 0; y < kH; ++y) {
        const int row = bottomUp ? kH - 1 - y : y;
        for (int x = 0; x < kW; ++x) bytes[kBitmapHeaderSize + row * kRowBytes + x] = PixelAt(x, y);
    }
    return bytes;
}

class BitmapResourceTest : public DisplayTest {
protected:
    BitmapResourceTest() {
        RegisterBlitter(kBlitter8Keyed, &keyed_, 0);
        PaletteManager& palettes = UsePaletteManager();
        std::vector<PaletteEntry> colors = DefaultColors();
        colors[0] = PaletteEntry{1, 2, 3, 0};
        palettes.SetPalette(6, 0, 256, colors.data());
        paletteId_ = palettes.GetPalette(6)->id;

        char pattern[] = "/tmp/vintrel-bitmaps-XXXXXX";
        root_ = mkdtemp(pattern);
        PackedFileWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Add("BMPX", "Picture.bmc", PlainBlock(false, paletteId_), error)) << error;
        EXPECT_TRUE(writer.Add("BMPX", "Upside.bmc", PlainBlock(true, 0x1234), error)) << error;
        const std::vector<u8> packed = writer.Build(0);
        std::ofstream(root_ + "/Art.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        library_ = std::make_unique<PackedResFile>((root_ + "/Art.dat").c_str());
        EXPECT_EQ(manager_.AddLibrary(library_.get()), 0);
    }
    ~BitmapResourceTest() override {
        manager_.RemoveLibrary(library_.get());
        std::filesystem::remove_all(root_);
        ClearBlitters();
    }

    static void ExpectPixels(OffscreenBitmap& b) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) EXPECT_EQ(StoredPixel(b, x, y), PixelAt(x, y)) << x << "," << y;
        }
    }

    Blitter8Keyed keyed_;
    u32 paletteId_ = 0;
    std::string root_;
    ResourceManager manager_;
    std::unique_ptr<PackedResFile> library_;
};

TEST_F(BitmapResourceTest, FromAPackedResource) {
    const u32 inUse = allocator_.BytesInUse();
    {
        OffscreenBitmap b(FourCC("BMPX"), "Picture.bmc");
        EXPECT_EQ(b.width, kW);
        EXPECT_EQ(b.height, kH);
        EXPECT_EQ(b.depth, 8);
        EXPECT_EQ(b.flags, kImageTransparent | kImageMirrored);
        EXPECT_EQ(b.rect, (Rect{10, 20, 15, 23}));
        EXPECT_EQ(b.GetPaletteSlot(), 6u) << "the slot of the palette the block names";
        EXPECT_EQ(b.GetBlitter(), &keyed_);
        EXPECT_EQ(b.buffer.rowBytes, kRowBytes);
        EXPECT_EQ(b.ownsBlock, 1);
        ExpectPixels(b);

        Canvas canvas(7, 4, 8);
        ASSERT_TRUE(b.Draw(canvas.Port(), 1, 0, nullptr));
        EXPECT_EQ(canvas.Get(1, 0), PixelAt(4, 0)) << "drawn mirrored, as its flags say";
        EXPECT_TRUE(canvas.BorderIntact());
    }
    EXPECT_EQ(allocator_.BytesInUse(), inUse) << "the block goes with the bitmap";

    OffscreenBitmap upside(FourCC("BMPX"), "Upside.bmc");
    EXPECT_EQ(upside.buffer.rowBytes, -kRowBytes);
    EXPECT_EQ(upside.GetPaletteSlot(), 0u) << "an unknown palette id gives slot 0";
    ExpectPixels(upside);
}

TEST_F(BitmapResourceTest, AMissingResourceIsAnEmptyImage) {
    const u32 inUse = allocator_.BytesInUse();
    {
        OffscreenBitmap b(FourCC("BMPX"), "Missing.bmc");
        EXPECT_EQ(b.width, 0);
        EXPECT_EQ(b.height, 0);
        EXPECT_EQ(b.buffer.pixels, nullptr);
        EXPECT_EQ(b.GetBlitter(), nullptr);
        Canvas canvas(4, 4, 8);
        EXPECT_TRUE(b.Draw(canvas.Port(), 0, 0, nullptr));
        EXPECT_EQ(canvas.Get(0, 0), kSentinel8);
        const Point p{0, 0};
        EXPECT_FALSE(b.Contains(&p));
    }
    EXPECT_EQ(allocator_.BytesInUse(), inUse);
}

TEST_F(BitmapResourceTest, FromABlockInMemoryOwnedOrNot) {
    const std::vector<u8> bytes = PlainBlock(false, 0);
    for (u8 owned : {0, 1}) {
        void* block = nullptr;
        ASSERT_EQ(NewResourceBlock(u32(bytes.size()), &block), 0);
        std::memcpy(block, bytes.data(), bytes.size());
        {
            OffscreenBitmap b(block, owned);
            EXPECT_EQ(b.ownsPixels, 0);
            EXPECT_EQ(b.rect, (Rect{10, 20, 15, 23}));
            ExpectPixels(b);
        }
        EXPECT_EQ(IsResourceBlock(block), owned == 0) << "released only when owned";
        ReleaseResource(block);
    }
}

}  // namespace
