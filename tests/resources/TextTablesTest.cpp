// String lists, key maps and rectangle tables loaded through the resource manager
// from packed fixtures.
#include "ResourceFixtures.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/KeyMap.h"
#include "engine/core/RectTable.h"
#include "engine/core/StringList.h"
#include "engine/core/TextReader.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tools/lib/TextTables.h"

namespace {

// Packs intact and deliberately damaged resources into one library and keeps it registered for the
// length of a test. The tests then name only the resource, and the tables find it through the
// manager.
class TextTablesTest : public ScratchTest {
  protected:
    TextTablesTest() {
        PackedFileWriter writer;
        // N = 3 with offsets 16, 20, 26.
        AddEntry(writer, "STR#", "Strings.str", BuildStringList({"one", "three", "last"}));
        AddEntry(writer, "VOC#", "Voices.str", BuildStringList({"voice"}));
        std::vector<u8> broken = BuildStringList({"ab", "cd"});
        // After the 4-byte count, offset 0 is at byte 4 and offset 1 at byte 8. The block is only
        // 18 bytes long, so 1000 lies far outside it.
        StoreLE32(&broken[8], 1000);  // string 1 points past the block
        AddEntry(writer, "STR#", "Broken.str", broken);
        // The count reads as 0x7FFFFFFF, but the 10-byte block has room for one offset after the
        // count: (10 - 4) / 4 = 1. That offset, 8, leads to the \"x\".
        AddEntry(writer, "STR#", "Overcounted.str", {0xFF, 0xFF, 0xFF, 0x7F, 8, 0, 0, 0, 'x', 0});
        // An entry is a command, then triples of a key and two modifier values, then a 0. Here 'q'
        // has the triple 'q', 1, 1 and 'h' has 15, 0, 0; the last 0 ends the map.
        AddEntry(writer, "KEYS", "XX_Keys.txt", Bytes("'q', 'q', 1, 1, 0, 'h', 15, 0, 0, 0, 0"));
        AddEntry(writer, "KEYS", "Cut.txt", Bytes("'a', 65, 0, 0, 0, 'b', 66, 0"));
        AddEntry(writer, "KEYS", "Long.txt",
                 Bytes("7, 1,0,0, 2,0,0, 3,0,0, 4,0,0, 5,0,0, 6,0,0, 7,0,0, 8,0,0, "
                       "9,0,0, 10,0,0, 8, 11,0,0, 0"));
        std::vector<u8> rects = BuildRectTable({{0, 0, 10, 10}, {1, 2, 3, 4}, {-5, -6, 7, 8}, {}, {9, 9, 9, 9}});
        rects.push_back(0x55);  // a partial record is ignored
        AddEntry(writer, "RECT", "Table.rct", rects);
        AddEntry(writer, "TEXT", "Layout.txt", Bytes("10, \"ab\" \"cd\""));
        library_ = std::make_unique<PackedResFile>(WritePacked("Demo.dat", writer).c_str());
        EXPECT_EQ(manager_.AddLibrary(library_.get()), 0);
    }
    // The manager was given only a raw pointer, so the library is taken out while both objects
    // still exist.
    ~TextTablesTest() override { manager_.RemoveLibrary(library_.get()); }

    std::unique_ptr<PackedResFile> library_;
    ResourceManager manager_;
};

TEST_F(TextTablesTest, StringListsIndexTheirStrings) {
    StringList list("Strings.str");
    ASSERT_TRUE(list.IsLoaded());
    EXPECT_EQ(list.Count(), 3u);
    const char* text = nullptr;
    ASSERT_EQ(list.GetStringPtr(2, &text), 0);
    EXPECT_STREQ(text, "last");
    // The offsets start at byte 4, so the third is at 4 + 2 * 4 = 12. Stepping back 26 bytes from
    // the text reaches the start of the block, which works only because the pointer leads into the
    // block and not to a copy.
    EXPECT_EQ(LoadLE32(reinterpret_cast<const u8*>(text) - 26 + 12), 26u) << "the third offset is 26";
    // Index 3 equals the count and is the first one refused. Unlike GetString below, a failed
    // Lookup overwrites its output, with null.
    EXPECT_EQ(list.Lookup(3, &text), kErrStringIndex);
    EXPECT_EQ(text, nullptr);

    String s("untouched");
    ASSERT_EQ(list.GetString(1, &s), 0);
    EXPECT_STREQ(s.CStr(), "three");
    EXPECT_EQ(list.GetString(7, &s), kErrStringIndex);
    EXPECT_STREQ(s.CStr(), "three") << "left untouched on error";

    char small[4];
    u32 length = 0;
    // Four bytes hold three characters and the NUL. Cutting the text is not an error: the call
    // still returns 0.
    ASSERT_EQ(list.GetCString(1, small, sizeof small), 0);
    EXPECT_STREQ(small, "thr") << "cut to the buffer with a NUL";
    ASSERT_EQ(list.GetCStringAndLength(0, small, sizeof small, &length), 0);
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(small, "one");

    // The one-argument constructor finds entries stored as STR#; a list under another type has to
    // name it.
    StringList voices(FourCC("VOC#"), "Voices.str");
    EXPECT_EQ(voices.Count(), 1u);
}

TEST_F(TextTablesTest, DamagedAndMissingStringListsFailCleanly) {
    StringList broken("Broken.str");
    const char* text = nullptr;
    EXPECT_EQ(broken.Lookup(0, &text), 0);
    EXPECT_EQ(broken.Lookup(1, &text), kErrStringIndex) << "offset past the block";
    // The count comes from the offset table, so a bad offset costs only its own string and string
    // 0 stays readable.
    EXPECT_EQ(broken.Count(), 2u);

    StringList over("Overcounted.str");
    EXPECT_EQ(over.Count(), 1u) << "the count is cut to the offsets the block holds";
    EXPECT_EQ(over.Lookup(0, &text), 0);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(over.Lookup(1, &text), kErrStringIndex);

    StringList missing("None.str");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Count(), 0u);
    EXPECT_EQ(missing.Lookup(0, &text), kErrStringIndex);
    // Lookup reports a missing list as a bad index; Load is the call that gives the real cause.
    EXPECT_EQ(missing.Load(), kErrResourceNotFound);
}

TEST_F(TextTablesTest, StringWithoutItsNulIsRefused) {
    PackedFileWriter writer;
    std::vector<u8> block = BuildStringList({"ab"});
    // The offset is still inside the block, but no NUL follows before the block ends, so the text
    // has no certain end.
    block.pop_back();
    AddEntry(writer, "STR#", "NoNul.str", block);
    PackedResFile second(WritePacked("Second.dat", writer).c_str());
    ASSERT_EQ(manager_.AddLibrary(&second), 0);
    StringList list("NoNul.str");
    const char* text = nullptr;
    EXPECT_EQ(list.Lookup(0, &text), kErrStringIndex);
    // The manager is a fixture member and outlives this local library, so the library must be
    // taken out before it goes out of scope.
    manager_.RemoveLibrary(&second);
}

TEST_F(TextTablesTest, KeyMapsMatchKeyAndModifierMask) {
    KeyMap keys(FourCC("KEYS"), "XX_Keys.txt");
    ASSERT_EQ(keys.Entries().size(), 2u);
    struct Case {
        u16 key;
        u32 modifiers;
        u16 command;
    };
    // Command 0 means no match. Key 113 needs modifier bit 1 and ignores others, so 3 matches as
    // well as 1. Key 15 has a mask of 0 and matches under any modifiers.
    for (Case c :
         {Case{113, 0, 0}, Case{113, 1, 113}, Case{113, 3, 113}, Case{15, 16, 104}, Case{15, 0, 104}, Case{16, 0, 0}}) {
        EXPECT_EQ(keys.Lookup(c.key, c.modifiers), c.command) << c.key << "/" << c.modifiers;
    }
}

TEST_F(TextTablesTest, KeyMapsEndCleanlyOnCutOrOverlongEntries) {
    KeyMap cut(FourCC("KEYS"), "Cut.txt");
    ASSERT_EQ(cut.Entries().size(), 1u) << "the entry cut off mid-record is dropped";
    EXPECT_EQ(cut.Lookup(65, 0), 'a');
    EXPECT_EQ(cut.Lookup(66, 0), 0);

    // Ten triples end an entry without a 0; the eleventh key starts the next entry.
    KeyMap full(FourCC("KEYS"), "Long.txt");
    ASSERT_EQ(full.Entries().size(), 2u);
    // The list of triples is full at ten, so the 8 after it is read as the next command and not as
    // an eleventh key.
    EXPECT_EQ(full.Entries()[0].count, 10u);
    EXPECT_EQ(full.Lookup(10, 0), 7);
    EXPECT_EQ(full.Lookup(11, 0), 8);

    EXPECT_TRUE(KeyMap(FourCC("KEYS"), "None.txt").Entries().empty());
}

TEST_F(TextTablesTest, RectTablesFallBackToTheFirstRectangle) {
    RectTable table("Table.rct");
    ASSERT_EQ(table.Count(), 5u);
    EXPECT_EQ(*table.GetRect(2), (Rect{-5, -6, 7, 8}));
    EXPECT_EQ(*table.GetRect(99), (Rect{0, 0, 10, 10}));
    // Index 5 equals the count and already falls back to rectangle 0. Only a table without
    // rectangles gives null.
    EXPECT_EQ(*table.GetRect(5), (Rect{0, 0, 10, 10}));
    RectTable missing("None.rct");
    EXPECT_EQ(missing.Count(), 0u);
    EXPECT_EQ(missing.GetRect(0), nullptr);
}

TEST_F(TextTablesTest, TextReadersLoadAndReleaseTheirResource) {
    // The inner scope ends the reader before the second measurement, so the two byte counts can be
    // compared.
    u32 before = allocator_.BytesInUse();
    {
        TextReader reader(FourCC("TEXT"), "Layout.txt");
        i32 n = 0;
        String s;
        EXPECT_EQ(reader.ReadInt32(&n), 0);
        EXPECT_EQ(n, 10);
        EXPECT_EQ(reader.ReadString(&s), 0);
        EXPECT_STREQ(s.CStr(), "abcd");
    }
    EXPECT_EQ(allocator_.BytesInUse(), before) << "the block is released with the reader";
    TextReader missing(FourCC("TEXT"), "None.txt");
    // Starting from 5 shows that a failed read stores 0 instead of leaving the variable alone.
    i32 n = 5;
    EXPECT_EQ(missing.ReadInt32(&n), kErrTextEnd);
    EXPECT_EQ(n, 0);
}

}  // namespace
