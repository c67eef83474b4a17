/*
 * Checks that a packed library on disk is looked up, read, listed and refused as its directory
 * demands. Each fixture test builds a file with PackedFileWriter, writes it to the scratch folder
 * and hands its path to PackedResFile, so writer and reader are tested against each other. One
 * test pins the layout: a directory offset at byte 0, the data, then a directory with a 10-byte
 * header, 12-byte type heads and padded entries. DamagedDirectoryTest uses the same offsets to
 * overwrite single fields, so a change of layout must be carried into both.
 */
#include "ResourceFixtures.h"
#include "engine/core/ByteOrder.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/TypeCode.h"

namespace {

class PackedResFileTest : public ScratchTest {
  protected:
    // Two types; names of odd and even length, one a prefix of another, one accented.
    std::string WriteSample(u16 version = 0) {
        // The lookup and list tests rely on this content: payloads of 6, 6, 8 and 6 bytes under
        // exactly two types. A further type or BMPC entry would change the counts they expect.
        PackedFileWriter writer;
        AddEntry(writer, "BMPC", "UI_Button.bmc", Bytes("button"));
        AddEntry(writer, "BMPC", "UI_Button.bmc2", Bytes("longer"));
        AddEntry(writer, "STR#", "Strings.str", Bytes("strings!"));
        AddEntry(writer, "STR#", "\xC9t\xE9.str", Bytes("summer"));  // "Été.str" in code page 1252
        return WritePacked("sample.dat", writer, version);
    }
};

TEST(ExtensionCodeTest, TakesThePointWithinTheLastFourCharacters) {
    struct Case {
        const char* name;
        u32 code;
    };
    // The code is the text from the point on, first character in the top byte, with zeros after a
    // short extension: "a.b" gives 0x2E, 0x62 and two zero bytes. Of two points in reach the
    // earlier one counts, as in "a..b"; in "name.abcd" the point is fifth from the end, so the
    // code is 0. Case is kept here, and folding is a separate step.
    for (Case c : {Case{"UI_Button.bmc", FourCC(".bmc")}, Case{"a.b", 0x2E620000u}, Case{"x.ab", 0x2E616200u},
                   Case{"name", 0}, Case{"name.abcd", 0}, Case{"", 0}, Case{"a..b", 0x2E2E6200u},
                   Case{"PIC.BMC", FourCC(".BMC")}, Case{".act", FourCC(".act")}}) {
        EXPECT_EQ(ExtensionCode(c.name), c.code) << c.name;
    }
    EXPECT_EQ(FoldTypeCode(FourCC("bmpc")), FourCC("BMPC"));
    // Each byte folds by itself: 0xE0 becomes 0xC0, 0x9A becomes 0x8A and the digit 0x31 stays.
    // 0xFF becomes 0x9F, which clearing the ASCII case bit would miss, as that gives 0xDF.
    EXPECT_EQ(FoldTypeCode(0xE0FF9A31u), 0xC09F8A31u) << "code page 1252 letters fold too";
}

TEST_F(PackedResFileTest, EntryRecordsArePaddedToEvenLengths) {
    PackedFileWriter writer;
    AddEntry(writer, "ABCD", "odd", Bytes("1"));    // 9 + 3 = 12: no pad
    AddEntry(writer, "ABCD", "even", Bytes("22"));  // 9 + 4 = 13: one pad byte
    std::vector<u8> file = writer.Build(7);
    u32 dir = LoadLE32(file.data());
    // The payloads of 1 and 2 bytes follow the 4-byte offset field without padding, so the
    // directory starts at the odd offset 7 and its fields are not aligned in the file.
    EXPECT_EQ(dir, 4u + 3u);
    EXPECT_EQ(LoadLE16(&file[dir]), 7);
    // The directory size includes its own header: 10 for the header, 12 for the type head, then
    // entries of 12 and 14 bytes, 48 in all.
    EXPECT_EQ(LoadLE32(&file[dir + 2]), 10u + 12u + 12u + 14u);
    EXPECT_EQ(LoadLE32(&file[dir + 6]), 1u);
    EXPECT_EQ(LoadLE32(&file[dir + 10]), FourCC("ABCD")) << "stored last character first";
    EXPECT_EQ(file[dir + 10], 'D');
    // The record length includes the 12 bytes in front of the entries, so it is 38 and not 26.
    EXPECT_EQ(LoadLE32(&file[dir + 14]), 12u + 12u + 14u);
    // The first entry starts at dir + 22 and the second 12 bytes later. The length byte lies
    // behind the 4-byte offset and 4-byte size, and leaves the pad byte out: it says 4 for "even",
    // whose entry takes 14 bytes.
    EXPECT_EQ(file[dir + 22 + 8], 3);
    EXPECT_EQ(file[dir + 34 + 8], 4);
    EXPECT_EQ(file.size(), dir + 48u);

    WriteFile("pad.dat", file);
    PackedResFile library(At("pad.dat").c_str());
    ASSERT_EQ(library.Open(), 0);
    char buffer[2];
    EXPECT_EQ(library.ReadEntry(FourCC("ABCD"), "even", 2, buffer), 0);
    EXPECT_EQ(std::string(buffer, 2), "22");
}

TEST_F(PackedResFileTest, LookupFoldsTypesAndComparesNamesWithTextEqual) {
    PackedResFile library(WriteSample(6).c_str());
    ASSERT_EQ(library.Open(), 0);
    u16 version = 0;
    ASSERT_EQ(library.GetVersion(version), 0);
    EXPECT_EQ(version, 6);

    struct Case {
        const char* type;
        const char* name;
        u32 size;  // 0: absent
    };
    // "UI_Button.bm" and "UI_Button.bmc22" are a prefix and an extension of stored names, so a
    // comparison that stops at the shorter length would wrongly find them. "ete.STR" must find the
    // accented name, and "Strings.str" exists but not under PALX.
    for (Case c :
         {Case{"BMPC", "UI_Button.bmc", 6}, Case{"bmpc", "ui_button.BMC", 6}, Case{"BMPC", "UI_Button.bmc2", 6},
          Case{"BMPC", "UI_Button.bm", 0}, Case{"BMPC", "UI_Button.bmc22", 0}, Case{"STR#", "ete.STR", 6},
          Case{"STR#", "Strings.str", 8}, Case{"PALX", "Strings.str", 0}}) {
        // Big-endian loading puts the first character in the top byte, the same order that FourCC
        // gives.
        u32 type = LoadBE32(reinterpret_cast<const u8*>(c.type));
        u32 size = 0, extension = 0;
        i16 result = library.GetEntryInfo(type, c.name, size, extension);
        EXPECT_EQ(result, c.size ? 0 : kErrResourceNotFound) << c.type << " " << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        // The extension comes from the requested name and is set even when the entry is absent.
        // For "ui_button.BMC" it is therefore ".BMC", not the stored spelling.
        EXPECT_EQ(extension, ExtensionCode(c.name)) << c.name;
        EXPECT_EQ(library.HasEntry(type, c.name), c.size != 0) << c.name;
    }
}

TEST_F(PackedResFileTest, ReadingEntriesAndOpeningThemSeparately) {
    PackedResFile library(WriteSample().c_str());
    ASSERT_EQ(library.Open(), 0);
    char buffer[8] = {};
    // The entry holds 8 bytes, so a buffer of 7 is refused as a whole instead of being filled in
    // part.
    EXPECT_EQ(library.ReadEntry(FourCC("STR#"), "Strings.str", 7, buffer), kErrBufferTooSmall);
    EXPECT_EQ(buffer[0], 0) << "nothing read";
    ASSERT_EQ(library.ReadEntry(FourCC("STR#"), "Strings.str", 8, buffer), 0);
    EXPECT_EQ(std::string(buffer, 8), "strings!");
    EXPECT_EQ(library.ReadEntry(FourCC("STR#"), "None.str", 8, buffer), kErrResourceNotFound);

    // A non-null start value shows that a failed OpenEntry itself sets the file to null.
    File* file = reinterpret_cast<File*>(1);
    u32 offset = 1;
    EXPECT_EQ(library.OpenEntry(FourCC("STR#"), "None.str", file, offset), kErrResourceNotFound);
    EXPECT_EQ(file, nullptr);
    ASSERT_EQ(library.OpenEntry(FourCC("BMPC"), "UI_Button.bmc2", file, offset), 0);
    u32 position = 99;
    ASSERT_EQ(file->GetPosition(position), 0);
    EXPECT_EQ(position, 0u) << "handed out at the start of the file";
    // The caller has to seek to the returned offset first; reading from position 0 would give the
    // start of the packed file instead of the entry.
    ASSERT_EQ(file->SetPosition(i32(offset), File::kFromStart), 0);
    // Reading through the library meanwhile does not move the entry file.
    ASSERT_EQ(library.ReadEntry(FourCC("STR#"), "Strings.str", 8, buffer), 0);
    ASSERT_EQ(file->Read(buffer, 6), 0);
    EXPECT_EQ(std::string(buffer, 6), "longer");
    EXPECT_EQ(library.CloseEntry(file), 0);
}

TEST_F(PackedResFileTest, NameAndTypeListsAreSortedByTheirOrderFunction) {
    PackedResFile library(WriteSample().c_str());
    ASSERT_EQ(library.Open(), 0);
    // The list sorts by the function given here. With std::string order a prefix comes first, so
    // "UI_Button.bmc" precedes "UI_Button.bmc2".
    NameList names([](const String& a, const String& b) { return std::string(a.CStr()) < std::string(b.CStr()); });
    ASSERT_EQ(library.GetResourceNameList(FourCC("bmpc"), names), 0);
    ASSERT_EQ(names.Count(), 2u);
    EXPECT_STREQ(names.First()->item.CStr(), "UI_Button.bmc");
    // A type that is not in the library is no error. The list keeps the two names it had, so a
    // call does not clear it.
    EXPECT_EQ(library.GetResourceNameList(FourCC("NONE"), names), 0);
    EXPECT_EQ(names.Count(), 2u);

    TypeList types([](const u32& a, const u32& b) { return a < b; });
    ASSERT_EQ(library.GetResourceTypeList(types), 0);
    // STR# holds two entries but is listed once. As the first character is in the top byte, number
    // order is also alphabetical order.
    ASSERT_EQ(types.Count(), 2u);
    EXPECT_EQ(types.First()->item, FourCC("BMPC"));
    EXPECT_EQ(types.Last()->item, FourCC("STR#"));
}

TEST_F(PackedResFileTest, ClosedLibraryRefusesEverything) {
    PackedResFile library(WriteSample().c_str());
    u16 version;
    u32 size, extension, offset;
    File* file;
    char buffer[8];
    NameList names([](const String&, const String&) { return true; });
    TypeList types([](const u32&, const u32&) { return true; });
    EXPECT_EQ(library.GetVersion(version), kErrFileNotOpen);
    EXPECT_EQ(library.GetEntryInfo(FourCC("STR#"), "Strings.str", size, extension), kErrFileNotOpen);
    EXPECT_EQ(library.ReadEntry(FourCC("STR#"), "Strings.str", 8, buffer), kErrFileNotOpen);
    EXPECT_EQ(library.OpenEntry(FourCC("STR#"), "Strings.str", file, offset), kErrFileNotOpen);
    EXPECT_FALSE(library.HasEntry(FourCC("STR#"), "Strings.str"));
    EXPECT_EQ(library.GetResourceNameList(FourCC("STR#"), names), kErrFileNotOpen);
    EXPECT_EQ(library.GetResourceTypeList(types), kErrFileNotOpen);
    // Closing a library that was never opened succeeds. The lines after it show that it can still
    // be opened, and that it refuses queries again once closed.
    EXPECT_EQ(library.Close(), 0);
    ASSERT_EQ(library.Open(), 0);
    EXPECT_EQ(library.Close(), 0);
    EXPECT_EQ(library.GetVersion(version), kErrFileNotOpen);
    EXPECT_EQ(PackedResFile(At("none.dat").c_str()).Open(), kErrFileNotFound);
}

TEST_F(PackedResFileTest, EmptyDirectoryFindsNothing) {
    PackedResFile library(WritePacked("empty.dat", PackedFileWriter()).c_str());
    ASSERT_EQ(library.Open(), 0);
    // A directory without types is valid: the library opens, lookups report the resource as not
    // found, and listing the types succeeds with an empty list.
    u32 size, extension;
    EXPECT_EQ(library.GetEntryInfo(FourCC("STR#"), "Strings.str", size, extension), kErrResourceNotFound);
    TypeList types([](const u32& a, const u32& b) { return a < b; });
    EXPECT_EQ(library.GetResourceTypeList(types), 0);
    EXPECT_TRUE(types.IsEmpty());
}

// A valid two-entry file whose fields each case damages.
class DamagedDirectoryTest : public PackedResFileTest {
  protected:
    // With names of 5 and 6 characters the entries take 14 and 16 bytes, so the type record is 12
    // + 14 + 16 = 42 bytes long and the directory 52. The damaged values below are chosen against
    // these sizes.
    DamagedDirectoryTest() {
        PackedFileWriter writer;
        AddEntry(writer, "ABCD", "first", Bytes("0123"));
        AddEntry(writer, "ABCD", "second", Bytes("456789"));
        file_ = writer.Build(0);
        dir_ = LoadLE32(file_.data());
    }
    // Also checks that a refused file leaves the library closed, so an error and an open state
    // cannot occur together.
    i16 OpenDamaged(std::vector<u8> file) {
        WriteFile("damaged.dat", file);
        PackedResFile library(At("damaged.dat").c_str());
        i16 result = library.Open();
        EXPECT_EQ(library.IsOpen(), result == 0);
        return result;
    }
    // Damages a copy, so each case starts from the intact file and has just one wrong field.
    std::vector<u8> With32(size_t at, u32 value) const {
        std::vector<u8> copy = file_;
        StoreLE32(&copy[at], value);
        return copy;
    }

    std::vector<u8> file_;
    u32 dir_ = 0;
};

TEST_F(DamagedDirectoryTest, ShortFilesGiveShortTransfer) {
    EXPECT_EQ(OpenDamaged(file_), 0);
    struct Case {
        const char* what;
        std::vector<u8> file;
    };
    // The last byte is the pad byte of "second" (9 + 6 = 15, padded to 16). No name needs it, yet
    // the file counts as short because the directory size includes it.
    std::vector<u8> cut = file_;
    cut.pop_back();
    for (const Case& c :
         {Case{"directory offset past the end", With32(0, u32(file_.size()) + 100)},
          Case{"offset near u32 max", With32(0, 0xFFFFFFF0u)}, Case{"header cut off", With32(0, u32(file_.size()) - 4)},
          Case{"directory larger than the file", With32(dir_ + 2, 0xFFFFFFFFu)}, Case{"last byte missing", cut},
          Case{"three bytes", std::vector<u8>{1, 2, 3}}}) {
        EXPECT_EQ(OpenDamaged(c.file), kErrShortTransfer) << c.what;
    }
}

TEST_F(DamagedDirectoryTest, BrokenRecordsAreRefusedAsCorrupt) {
    // The type record follows the 10-byte header, and its first entry follows the 12 bytes of
    // type, length and count.
    const u32 type = dir_ + 10;
    const u32 entry = type + 12;
    struct Case {
        const char* what;
        size_t at;
        u32 value;
    };
    // Each value breaks one bound. A length of 12 + 14 has room for the first entry while the
    // count still says two; a count of 3 asks for more than the 42 bytes hold. The offset
    // 0xFFFFFFFE plus the size 4 wraps to 2 in 32 bits, so a plain sum would seem to lie within
    // the file.
    for (Case c :
         {Case{"directory size below its header", dir_ + 2, 9}, Case{"too many types", dir_ + 6, 2},
          Case{"type count near u32 max", dir_ + 6, 0xFFFFFFFFu}, Case{"record length below 12", type + 4, 11},
          Case{"record past the directory", type + 4, 1000}, Case{"record shorter than its entries", type + 4, 12 + 14},
          Case{"entry count past the record", type + 8, 3}, Case{"entry offset past the file", entry, 100000},
          Case{"entry size past the file", entry + 4, 0xFFFFFFFFu},
          Case{"offset plus size wraps", entry, 0xFFFFFFFEu}}) {
        EXPECT_EQ(OpenDamaged(With32(c.at, c.value)), kErrDirectoryCorrupt) << c.what;
    }
    // The name length is a single byte, so it is set directly; With32 would overwrite the first
    // three characters of the name too.
    std::vector<u8> longName = file_;
    longName[entry + 8] = 200;
    EXPECT_EQ(OpenDamaged(longName), kErrDirectoryCorrupt) << "name running past the record";
}

}  // namespace
