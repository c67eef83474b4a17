/*
 * Checks that a folder tree can stand in for a packed resource file: subfolders are types and the
 * files in them are entries. The constructor lays out a tree with awkward names, and the tests
 * open it and query it by type and name. Open has to come first, and queries fail again after
 * Close.
 */
#include "ResourceFixtures.h"
#include "engine/resources/File.h"
#include "engine/resources/FolderResLib.h"

namespace {

class FolderResLibTest : public ScratchTest {
  protected:
    FolderResLibTest() {
        WriteFile("lib/bmpc/Pic.bmc", "pic");                // type folder folded
        WriteFile("lib/STR#/\xC3\x89t\xC3\xA9.str", "ete");  // "Été.str" in UTF-8
        WriteFile("lib/STR#/a.txt", "first");
        WriteFile("lib/STR#/A.TXT", "second");  // equal under TextEqual: "A.TXT" sorts first
        WriteFile("lib/STR#/bad\xFF.txt", "no code page form");
        WriteFile("lib/LONGTYPE/x.txt", "ignored");
        WriteFile("lib/VERSION", "6\n");
    }
};

TEST_F(FolderResLibTest, AnswersAsAPackedFileWould) {
    FolderResLib library(At("lib").c_str());
    u32 size = 0, extension = 0;
    EXPECT_EQ(library.GetEntryInfo(FourCC("BMPC"), "Pic.bmc", size, extension), kErrFileNotOpen);
    ASSERT_EQ(library.Open(), 0);
    u16 version = 0;
    ASSERT_EQ(library.GetVersion(version), 0);
    EXPECT_EQ(version, 6);

    // The extension comes back in capitals although the file on disk ends in .bmc.
    ASSERT_EQ(library.GetEntryInfo(FourCC("BMPC"), "PIC.BMC", size, extension), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(extension, FourCC(".BMC"));
    // The match ignores accents as well as letter case; the next line asks for the same file by
    // its single-byte name.
    EXPECT_TRUE(library.HasEntry(FourCC("str#"), "ete.str")) << "UTF-8 names compare in code page 1252";
    EXPECT_TRUE(library.HasEntry(FourCC("STR#"), "\xC9t\xE9.str"));
    EXPECT_FALSE(library.HasEntry(FourCC("STR#"), "bad\xFF.txt")) << "a name without a code-page form is left out";
    EXPECT_FALSE(library.HasEntry(FourCC("LONG"), "x.txt"));

    char buffer[8] = {};
    // Five bytes would hold "first", so the refusal already shows that the six byte file was
    // chosen.
    EXPECT_EQ(library.ReadEntry(FourCC("STR#"), "a.txt", 5, buffer), kErrBufferTooSmall);
    ASSERT_EQ(library.ReadEntry(FourCC("STR#"), "a.txt", 8, buffer), 0);
    EXPECT_EQ(std::string(buffer, 6), "second") << "of equal names the first in name order wins";

    File* file = nullptr;
    // A start value other than 0 shows that OpenEntry sets the offset; an entry with a file of its
    // own starts at 0.
    u32 offset = 9;
    ASSERT_EQ(library.OpenEntry(FourCC("BMPC"), "Pic.bmc", file, offset), 0);
    EXPECT_EQ(offset, 0u);
    ASSERT_EQ(file->Read(buffer, 3), 0);
    EXPECT_EQ(std::string(buffer, 3), "pic");
    EXPECT_EQ(library.CloseEntry(file), 0);

    TypeList types([](const u32& a, const u32& b) { return a < b; });
    ASSERT_EQ(library.GetResourceTypeList(types), 0);
    // LONGTYPE is no four-character type and VERSION is a plain file, so neither is listed.
    ASSERT_EQ(types.Count(), 2u);
    EXPECT_EQ(types.First()->item, FourCC("BMPC"));
    NameList names([](const String& a, const String& b) { return std::string(a.CStr()) < std::string(b.CStr()); });
    ASSERT_EQ(library.GetResourceNameList(FourCC("STR#"), names), 0);
    // Four files give two names: the equal pair counts once and the unconvertible name is dropped.
    EXPECT_EQ(names.Count(), 2u);
}

TEST_F(FolderResLibTest, MissingFolderAndVersion) {
    EXPECT_EQ(FolderResLib(At("none").c_str()).Open(), kErrNoFolder);
    WriteFile("bare/TEXT/a.txt", "a");
    FolderResLib bare(At("bare").c_str());
    ASSERT_EQ(bare.Open(), 0);
    // Starts at 9 so that the 0 below must have been written by the call.
    u16 version = 9;
    ASSERT_EQ(bare.GetVersion(version), 0);
    EXPECT_EQ(version, 0) << "no VERSION file";
    EXPECT_EQ(bare.Close(), 0);
    EXPECT_EQ(bare.GetVersion(version), kErrFileNotOpen);
}

}  // namespace
