// OffscreenBitmaps over bitmap blocks: from a packed resource file through the
// resource manager, and from blocks already in memory.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/ByteOrder.h"
#include "engine/core/ResourceBlock.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/resources/BitmapHeader.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/display/DisplayTestSupport.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

// Loads one small picture through OffscreenBitmap in its different stored forms and checks that
// the same pixels come out. The fixture encodes the entries, packs them into a file in a temporary
// folder and serves that file through a resource manager with the bitmap converters registered.
// Tests then open entries by name or hand over a block directly, and compare size, flags, palette
// slot and pixels. Bytes in use are measured around a bitmap's life to show that its block is
// released, also when its contents are refused.
constexpr int kW = 5, kH = 3, kRowBytes = 8;

// Each pixel has its own value, and none is 0: the rows hold 1 to 5, 11 to 15 and 21 to 25. A
// shifted, swapped or mirrored read therefore shows.
u8 PixelAt(int x, int y) { return u8(1 + x + 10 * y); }

IndexImage Picture() {
    IndexImage image(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) image.At(x, y) = PixelAt(x, y);
    }
    return image;
}

// A stored 'BMPX' entry of the picture, transparent and mirrored at (10, 20).
std::vector<u8> Entry(u8 format, bool bottomUp, u32 paletteId) {
    BitmapEntryOptions options;
    options.format = format;
    options.paletteId = paletteId;
    options.drawFlags = kImageTransparent | kImageMirrored;
    options.left = 10;
    options.top = 20;
    options.bottomUp = bottomUp;
    // Three bytes of padding bring a row of 5 pixels to 8 bytes, so width and row length cannot be
    // mistaken for each other.
    options.rowPadding = kRowBytes - kW;
    return EncodeBitmapEntry(Picture(), options);
}

// A plain entry as a loaded block holds it: the pixel field gives the top row's offset
// from the header.
std::vector<u8> LoadedPlainBlock() {
    std::vector<u8> bytes = Entry(kBitmapPlain, false, 0);
    BitmapHeader h;
    ReadBitmapHeader(bytes.data(), bytes.size(), h);
    // The pixels directly follow the header, so the top row's offset equals the header's size. The
    // header is written back over the encoded one.
    h.pixels.pixelOffset = i32(kBitmapHeaderSize);
    WriteBitmapHeader(h, bytes.data());
    return bytes;
}

class BitmapResourceTest : public DisplayTest {
  protected:
    BitmapResourceTest() {
        // The registry is given the address of this fixture's blitter, so the destructor clears
        // the registry while the member still exists.
        RegisterBlitter(kBlitter8Keyed, &keyed_, 0);
        PaletteManager& palettes = UsePaletteManager();
        std::vector<PaletteEntry> colors = DefaultColors();
        colors[0] = PaletteEntry{1, 2, 3, 0};
        palettes.SetPalette(6, 0, 256, colors.data());
        // The id has to be read before the entries are encoded, because they carry it; loading
        // must lead from the id back to slot 6.
        paletteId_ = palettes.GetPalette(6)->id;

        // mkdtemp writes the folder's final name over the X's, so the pattern must be a writable
        // array.
        char pattern[] = "/tmp/vintrel-bitmaps-XXXXXX";
        root_ = mkdtemp(pattern);
        PackedFileWriter writer;
        std::string error;
        EXPECT_TRUE(writer.Add("BMPX", "Picture.bmc", Entry(kBitmapPlain, false, paletteId_), error)) << error;
        // This entry names a palette id that no slot holds, and its rows are stored from the
        // bottom up.
        EXPECT_TRUE(writer.Add("BMPX", "Upside.bmc", Entry(kBitmapPlain, true, 0x1234), error)) << error;
        EXPECT_TRUE(writer.Add("BMPX", "Coded.bmc", Entry(kBitmapRowCoded, false, paletteId_), error)) << error;
        EXPECT_TRUE(writer.Add("BMPX", "Blocks.bmc", Entry(kBitmapBlockCoded, true, paletteId_), error)) << error;
        // Entries without a converter come back as stored.
        std::vector<u8> liar = LoadedPlainBlock();
        // Offset 24 is the header's height field. A hundred rows of 8 bytes would need 800 bytes,
        // while the picture has three rows.
        StoreLE32(liar.data() + 24, 100);  // a height the block does not hold
        EXPECT_TRUE(writer.Add("BMPX", "Liar.raw", liar, error)) << error;
        // Ten bytes are too few even for the header, whose height field alone starts at 24.
        EXPECT_TRUE(writer.Add("BMPX", "Tiny.raw", std::vector<u8>(10, 1), error)) << error;
        EXPECT_TRUE(writer.Add("BMPX", "Plain.raw", LoadedPlainBlock(), error)) << error;
        const std::vector<u8> packed = writer.Build(0);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the library opens the file.
        std::ofstream(root_ + "/Art.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        library_ = std::make_unique<PackedResFile>((root_ + "/Art.dat").c_str());
        EXPECT_EQ(manager_.AddLibrary(library_.get()), 0);
        RegisterBitmapConverters(manager_);
    }
    ~BitmapResourceTest() override {
        // The library is declared after the manager and so is destroyed first; it must be taken
        // out of the manager before that.
        manager_.RemoveLibrary(library_.get());
        std::filesystem::remove_all(root_);
        ClearBlitters();
    }

    // Reads by picture coordinates, so the same check serves rows stored in either direction. The
    // mirrored flag does not matter here, as it concerns drawing.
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
    // Taken before the bitmap exists; the inner scope ends its life before the count is compared
    // again.
    const u32 inUse = allocator_.BytesInUse();
    {
        OffscreenBitmap b(FourCC("BMPX"), "Picture.bmc");
        EXPECT_EQ(b.width, kW);
        EXPECT_EQ(b.height, kH);
        EXPECT_EQ(b.depth, 8);
        EXPECT_EQ(b.flags, kImageTransparent | kImageMirrored);
        // The right and bottom edges are the stored corner plus the size: 10 + 5 and 20 + 3.
        EXPECT_EQ(b.rect, (Rect{10, 20, 15, 23}));
        EXPECT_EQ(b.GetPaletteSlot(), 6u) << "the slot of the palette the block names";
        EXPECT_EQ(b.GetBlitter(), &keyed_);
        EXPECT_EQ(b.buffer.rowBytes, kRowBytes);
        EXPECT_EQ(b.ownsBlock, 1);
        ExpectPixels(b);

        Canvas canvas(7, 4, 8);
        ASSERT_TRUE(b.Draw(canvas.Port(), 1, 0, nullptr));
        // Drawn at x = 1, the first column shows the picture's last one, value 5; unmirrored it
        // would show 1.
        EXPECT_EQ(canvas.Get(1, 0), PixelAt(4, 0)) << "drawn mirrored, as its flags say";
        EXPECT_TRUE(canvas.BorderIntact());
    }
    EXPECT_EQ(allocator_.BytesInUse(), inUse) << "the block goes with the bitmap";

    OffscreenBitmap upside(FourCC("BMPX"), "Upside.bmc");
    // A negative row length steps backwards through memory, so the rows still read from the top
    // down.
    EXPECT_EQ(upside.buffer.rowBytes, -kRowBytes);
    EXPECT_EQ(upside.GetPaletteSlot(), 0u) << "an unknown palette id gives slot 0";
    ExpectPixels(upside);
    for (const char* decoded : {"Coded.bmc", "Blocks.bmc"}) {
        OffscreenBitmap b(FourCC("BMPX"), decoded);
        EXPECT_EQ(b.width, kW) << decoded;
        EXPECT_EQ(b.GetPaletteSlot(), 6u);
        ExpectPixels(b);
    }
}

TEST_F(BitmapResourceTest, BlocksWhosePixelsLieOutsideThemAreRefused) {
    OffscreenBitmap plain(FourCC("BMPX"), "Plain.raw");
    EXPECT_EQ(plain.width, kW) << "a block that holds its rows is taken";
    ExpectPixels(plain);
    // Counted while the plain bitmap is alive, so its block belongs to the baseline and only the
    // refused blocks can change the figure.
    const u32 inUse = allocator_.BytesInUse();
    for (const char* name : {"Liar.raw", "Tiny.raw"}) {
        {
            OffscreenBitmap b(FourCC("BMPX"), name);
            EXPECT_EQ(b.width, 0) << name;
            EXPECT_EQ(b.buffer.pixels, nullptr);
            EXPECT_EQ(b.GetBlitter(), nullptr);
        }
        EXPECT_EQ(allocator_.BytesInUse(), inUse) << "the block was released";
    }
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
        // Drawing an empty image reports success and leaves the canvas as it was.
        EXPECT_TRUE(b.Draw(canvas.Port(), 0, 0, nullptr));
        EXPECT_EQ(canvas.Get(0, 0), kSentinel8);
        const Point p{0, 0};
        // An empty image contains no point, not even its own corner.
        EXPECT_FALSE(b.Contains(&p));
    }
    EXPECT_EQ(allocator_.BytesInUse(), inUse);
}

TEST_F(BitmapResourceTest, FromABlockInMemoryOwnedOrNot) {
    const std::vector<u8> bytes = LoadedPlainBlock();
    for (u8 owned : {0, 1}) {
        void* block = nullptr;
        // Each pass needs a fresh copy, because the owned pass gives its block away to the bitmap.
        ASSERT_EQ(NewResourceBlock(u32(bytes.size()), &block), 0);
        std::memcpy(block, bytes.data(), bytes.size());
        {
            OffscreenBitmap b(block, owned);
            // The pixels lie inside the block, so the bitmap never owns them separately; ownership
            // concerns the block alone.
            EXPECT_EQ(b.ownsPixels, 0);
            EXPECT_EQ(b.rect, (Rect{10, 20, 15, 23}));
            ExpectPixels(b);
        }
        EXPECT_EQ(IsResourceBlock(block), owned == 0) << "released only when owned";
        ReleaseResource(block);
    }
}

}  // namespace
