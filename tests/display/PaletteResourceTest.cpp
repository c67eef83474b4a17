// Palettes from ".act" and ".pal" files: the converter, through a packed resource file
// and the resource manager, and PaletteManager::LoadPalette on top.
#include <filesystem>
#include <fstream>

#include "engine/core/ResourceBlock.h"
#include "engine/display/PaletteConverter.h"
#include "engine/resources/File.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/display/DisplayTestSupport.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

// 257 whole triples and one byte more: triple i is (i, 2i, 3i) cut to bytes, the last
// one (7, 8, 9).
std::vector<u8> Act772() {
    std::vector<u8> bytes;
    // The casts wrap at 256: triple 100 is (100, 200, 44), because 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) bytes.insert(bytes.end(), {u8(i), u8(2 * i), u8(3 * i)});
    // 256 * 3 + 3 + 1 = 772 bytes. The 99 is the odd byte that the converter has to leave out.
    bytes.insert(bytes.end(), {7, 8, 9, 99});
    return bytes;
}

class PaletteResourceTest : public DisplayTest {
  protected:
    PaletteResourceTest() {
        // A writable array is needed, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/vintrel-palettes-XXXXXX";
        root_ = mkdtemp(pattern);
        PackedFileWriter writer;
        std::string error;
        std::vector<u8> shortPal;
        // Ten triples whose red runs from 10 to 19, far fewer than a full palette.
        for (int i = 0; i < 10; ++i) shortPal.insert(shortPal.end(), {u8(10 + i), 20, 30});
        EXPECT_TRUE(writer.Add("PALX", "Colors.act", Act772(), error)) << error;
        EXPECT_TRUE(writer.Add("PALX", "Short.pal", shortPal, error)) << error;
        Write("Palettes.dat", writer.Build(0));
        // A loose copy beside the packed file, for the test that hands an open file straight to
        // the converter.
        Write("Colors.act", Act772());
        // The packed file must be written before it is opened here.
        library_ = std::make_unique<PackedResFile>((root_ + "/Palettes.dat").c_str());
        RegisterPaletteConverters(manager_);
        EXPECT_EQ(manager_.AddLibrary(library_.get()), 0);
    }
    // The library is taken out of the manager first. Members are destroyed in reverse order, so
    // library_ goes before manager_, which would otherwise be left holding a pointer to a dead
    // library.
    ~PaletteResourceTest() override {
        manager_.RemoveLibrary(library_.get());
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& name, const std::vector<u8>& bytes) {
        std::ofstream out(root_ + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::string root_;
    ResourceManager manager_;
    std::unique_ptr<PackedResFile> library_;
};

TEST_F(PaletteResourceTest, An772ByteActGivesTwoHundredFiftySevenEntries) {
    void* data = nullptr;
    ASSERT_EQ(manager_.GetResource(FourCC("PALX"), "Colors.act", &data), 0);
    u32 size = 0;
    ASSERT_EQ(GetResourceInfo(data, nullptr, nullptr, 0, &size), 0);
    // 772 / 3 gives 257 whole triples, and each becomes four bytes with a zero at the end: 1028
    // bytes in all.
    EXPECT_EQ(size, 4u * 257);
    const u8* entries = static_cast<const u8*>(data);
    EXPECT_EQ(std::vector<u8>(entries + 4 * 100, entries + 4 * 101), (std::vector<u8>{100, 200, 44, 0}));
    EXPECT_EQ(std::vector<u8>(entries + 4 * 256, entries + 4 * 257), (std::vector<u8>{7, 8, 9, 0}));
    ReleaseResource(data);
}

TEST_F(PaletteResourceTest, TheConverterChecksTypeExtensionAndTheFile) {
    File file((root_ + "/Colors.act").c_str());
    ASSERT_EQ(file.Open(File::kRead), 0);
    // Measured once the file is open, so the file's own allocations do not count against the
    // converter.
    const u32 inUse = allocator_.BytesInUse();
    // Failures give a code and no entries. The offset counts in bytes: 3 skips one triple, and 9
    // bytes from there make 3 entries. In the last case 700 + 200 = 900 runs past the 772 bytes of
    // the file.
    struct Case {
        u32 type, extension, offset, size;
        i16 result;
        u32 entries;
    } cases[] = {
        {FourCC("PALX"), FourCC(".ACT"), 0, 772, 0, 257},  // letter case does not matter
        {FourCC("palx"), FourCC(".pal"), 3, 9, 0, 3},      // from an offset
        {FourCC("BMPX"), FourCC(".act"), 0, 772, -10205, 0},   {FourCC("PALX"), FourCC(".bmp"), 0, 772, -9999, 0},
        {FourCC("PALX"), FourCC(".act"), 700, 200, -10008, 0},  // the file is shorter
    };
    for (const Case& c : cases) {
        u32 size = c.size;
        // A non-null start value, so that null after a failure proves the converter cleared it.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_EQ(ConvertPaletteResource(c.type, c.extension, &file, c.offset, &size, &data), c.result);
        if (c.result == 0) {
            EXPECT_EQ(size, 4 * c.entries);
            // Triple i begins with the value i, so the first byte names the triple that was read
            // first: 0 from offset 0 and 1 from offset 3.
            EXPECT_EQ(static_cast<u8*>(data)[0], u8(c.offset / 3));
            ReleaseResource(data);
        } else {
            EXPECT_EQ(data, nullptr);
        }
        EXPECT_EQ(allocator_.BytesInUse(), inUse) << "nothing stays allocated";
    }
}

TEST_F(PaletteResourceTest, LoadPaletteCountsReferencesAndGivesTheResourceBack) {
    PaletteManager& palettes = UsePaletteManager();
    ASSERT_TRUE(palettes.LoadPalette(3, "Colors.act"));
    const Palette* p = palettes.GetPalette(3);
    ASSERT_NE(p, nullptr);
    // The file holds 257 entries and a slot takes 256, so the extra (7, 8, 9) is dropped. Entry
    // 255 wraps to 510 - 256 = 254 and 765 - 512 = 253.
    EXPECT_EQ(p->count, 256u);
    EXPECT_EQ(p->colors[255].red, 255);
    EXPECT_EQ(p->colors[255].green, 254);
    EXPECT_EQ(p->colors[255].blue, 253);
    // Taken after the first load, when the palette already exists. The second load finds equal
    // colours and only adds a reference, so any growth would be memory it did not give back.
    const u32 inUse = allocator_.BytesInUse();
    ASSERT_TRUE(palettes.LoadPalette(3, "Colors.act"));
    EXPECT_EQ(palettes.GetRefCount(3), 2u);
    EXPECT_EQ(palettes.GetPalette(3), p);
    EXPECT_EQ(allocator_.BytesInUse(), inUse) << "the resource block was released";

    EXPECT_FALSE(palettes.LoadPalette(4, "Missing.act"));
    EXPECT_EQ(palettes.GetPalette(4), nullptr);
}

TEST_F(PaletteResourceTest, AShortPaletteFillsTheRestWithTheDefaultColour) {
    PaletteManager& palettes = UsePaletteManager();
    ASSERT_TRUE(palettes.LoadPalette(8, "Short.pal"));
    const Palette* p = palettes.GetPalette(8);
    // The last colour from the file: 10 + 9 = 19.
    EXPECT_EQ(p->colors[9].red, 19);
    EXPECT_EQ(p->colors[9].flags, 0);
    // Samples the first filled entry, one in the middle and the last. The filler is magenta,
    // unlike a partial SetPalette, which takes the missing colours from slot 0.
    for (int i : {10, 100, 255}) {
        EXPECT_EQ(p->colors[i].red, 255) << i;
        EXPECT_EQ(p->colors[i].green, 0);
        EXPECT_EQ(p->colors[i].blue, 255);
        EXPECT_EQ(p->colors[i].flags, 0);
    }
}

}  // namespace
