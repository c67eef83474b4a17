/*
 * Checks File and the folder functions against real files in a scratch folder. Tests usually set
 * up files with WriteFile, build full paths with At, act through a File and then look at the
 * result code, the position or the bytes on disk. A File starts closed: reading, seeking and
 * syncing need Open or Create first, while size, date, rename and delete calls also work without
 * it. Listings hand over File objects that the caller must delete, which Names does here.
 */
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "ResourceFixtures.h"
#include "engine/resources/File.h"
#include "engine/resources/FolderListing.h"

namespace {

class FileTest : public ScratchTest {};

TEST_F(FileTest, OpenTwiceKeepsTheFirstHandleAndMissingPathsAreNotFound) {
    WriteFile("a.bin", "0123456789");
    File file(At("a.bin").c_str());
    ASSERT_EQ(file.Open(File::kRead), 0);
    char c[2] = {};
    // Moves the position to 2, since a reopened file would be back at 0.
    ASSERT_EQ(file.Read(c, 2), 0);
    EXPECT_EQ(file.Open(File::kRead), 0);
    u32 position = 0;
    ASSERT_EQ(file.GetPosition(position), 0);
    EXPECT_EQ(position, 2u) << "a second Open must not reopen the file";

    // A missing file and a missing folder on the way both count as missing; a plain
    // file used as a folder does not.
    for (auto [path, expected] : {std::pair{"none.bin", kErrFileNotFound}, std::pair{"no/such/x.bin", kErrFileNotFound},
                                  std::pair{"a.bin/x.bin", kErrFileIo}}) {
        // Missing parts of the path and a plain file in a folder's place are different failures,
        // so callers can tell an absent file from a broken path.
        File missing(At(path).c_str());
        EXPECT_EQ(missing.Open(File::kRead), expected) << path;
        EXPECT_FALSE(missing.IsOpen());
    }
}

TEST_F(FileTest, CreateRefusesAnExistingFileAndMakesMissingFolders) {
    // The existing file must survive, so Create fails and leaves the File closed instead of
    // emptying it.
    WriteFile("old.bin", "x");
    File existing(At("old.bin").c_str());
    EXPECT_EQ(existing.Create(File::kReadWrite), kErrFileExists);
    EXPECT_FALSE(existing.IsOpen());

    // Neither folder exists yet, so Create has to make both before the file.
    File deep(At("one/two/new.bin").c_str());
    ASSERT_EQ(deep.Create(File::kReadWrite, FourCC("DATA"), FourCC("VTRL")), 0);
    EXPECT_TRUE(deep.IsOpen());
    EXPECT_EQ(deep.Create(File::kReadWrite), kErrFileExists) << "Create on an open file";
    EXPECT_EQ(deep.WriteString("hello"), 0);
    EXPECT_EQ(deep.WriteByte('!'), 0);
    EXPECT_EQ(deep.Close(), 0);
    EXPECT_EQ(ReadFile("one/two/new.bin"), Bytes("hello!"));
    // The first Close ended the open state, so a second one is an error and not a silent success.
    EXPECT_EQ(deep.Close(), kErrFileNotOpen);
}

TEST_F(FileTest, ShortReadReportsTheCountThatCame) {
    WriteFile("a.bin", "0123456789");
    File file(At("a.bin").c_str());
    char buffer[10] = {};
    // The start value of 99 shows that the count is written even when the read fails at once.
    u32 done = 99;
    EXPECT_EQ(file.Read(buffer, 10, &done), kErrFileNotOpen);
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(file.Open(File::kRead), 0);
    // Four before the end of ten bytes is position 6, so a read of ten gets only the last four.
    ASSERT_EQ(file.SetPosition(-4, File::kFromEnd), 0);
    EXPECT_EQ(file.Read(buffer, 10, &done), kErrShortTransfer);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.Write("x", 1), kErrFileAccess) << "a file opened for reading refuses writes";
}

TEST_F(FileTest, SeekOrigins) {
    WriteFile("a.bin", "0123456789");
    File file(At("a.bin").c_str());
    EXPECT_EQ(file.SetPosition(0, 0), kErrFileNotOpen);
    ASSERT_EQ(file.Open(File::kRead), 0);
    struct Case {
        i32 offset;
        u8 origin;
        u32 expected;
    };
    // Each case starts from position 5; origin 3 (unknown) counts from the start.
    for (Case c : {Case{2, 0, 2}, Case{2, 1, 7}, Case{-3, 2, 7}, Case{3, 3, 3}, Case{4, 200, 4}}) {
        ASSERT_EQ(file.SetPosition(5, File::kFromStart), 0);
        ASSERT_EQ(file.SetPosition(c.offset, c.origin), 0);
        u32 position = 0;
        ASSERT_EQ(file.GetPosition(position), 0);
        EXPECT_EQ(position, c.expected) << "origin " << int(c.origin);
    }
    EXPECT_NE(file.SetPosition(-20, File::kFromStart), 0) << "before the start";
}

// A call on a closed file opens it and closes it again, so it must not leave a handle behind.
TEST_F(FileTest, SizeAndTruncationOpenAClosedFileForTheCall) {
    WriteFile("a.bin", "0123456789");
    File file(At("a.bin").c_str());
    u32 size = 0;
    ASSERT_EQ(file.GetSize(size), 0);
    EXPECT_EQ(size, 10u);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.SetSize(4), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFile("a.bin"), Bytes("0123"));

    // On an open file the position stays where it was.
    ASSERT_EQ(file.Open(File::kReadWrite), 0);
    ASSERT_EQ(file.SetPosition(2, File::kFromStart), 0);
    // Growing from 4 to 8 bytes must not move the position, although the end of the file does
    // move.
    ASSERT_EQ(file.SetSize(8), 0);
    u32 position = 0;
    ASSERT_EQ(file.GetPosition(position), 0);
    EXPECT_EQ(position, 2u);
    ASSERT_EQ(file.GetSize(size), 0);
    EXPECT_EQ(size, 8u);

    File missing(At("none.bin").c_str());
    EXPECT_EQ(missing.GetSize(size), kErrFileNotFound);
}

TEST_F(FileTest, RenameAndDelete) {
    WriteFile("a.bin", "abc");
    File file(At("a.bin").c_str());
    ASSERT_EQ(file.Open(File::kRead), 0);
    // The path held by the object follows the file, so later calls such as Delete act on the new
    // name.
    ASSERT_EQ(file.Rename(At("b.bin").c_str()), 0);
    EXPECT_STREQ(file.Path(), At("b.bin").c_str());
    EXPECT_TRUE(file.IsOpen()) << "renaming does not close";
    ASSERT_EQ(file.Delete(), 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Exists());
    // The object outlives its file and keeps the last path, so further calls fail as not found.
    EXPECT_EQ(file.Delete(), kErrFileNotFound);
    EXPECT_EQ(file.Rename(At("c.bin").c_str()), kErrFileNotFound);
    EXPECT_STREQ(file.Path(), At("b.bin").c_str()) << "a failed rename keeps the path";

    std::filesystem::create_directories(At("folder"));
    EXPECT_TRUE(File(At("folder").c_str()).Exists()) << "a folder of that name counts";
    EXPECT_EQ(File(At("folder").c_str()).Open(File::kRead), kErrFileAccess) << "but does not open";
}

// The name is what follows the last backslash, slash or drive colon, and is empty when the path
// ends in a separator.
TEST_F(FileTest, NamesAndPathsCopyIntoSizedBuffers) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (Case c : {Case{"Data\\Demo.dat", "Demo.dat"}, Case{"Data\\", ""}, Case{"Demo.dat", "Demo.dat"},
                   Case{"C:Demo.dat", "Demo.dat"}, Case{"data/players/Bob.dat", "Bob.dat"}}) {
        char name[64];
        File(c.path).GetName(name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.path;
    }
    char small[5];
    // Filling the buffer first means the end of the text can only come from a NUL that GetPath
    // wrote. Five bytes hold four characters and that NUL.
    std::memset(small, 'x', sizeof small);
    File("Data\\Demo.dat").GetPath(small, sizeof small);
    EXPECT_STREQ(small, "Data") << "cut to the buffer, NUL included";
}

TEST_F(FileTest, DatesAreCoordinatedUniversalTime) {
    WriteFile("a.bin", "x");
    // 2001-02-03 04:05:06 UTC, a Saturday.
    struct timeval times[2] = {{981173106, 0}, {981173106, 0}};
    // The first time is the access time and the second the modification time; both are set alike.
    ASSERT_EQ(utimes(At("a.bin").c_str(), times), 0);
    File file(At("a.bin").c_str());
    FileDate date;
    ASSERT_EQ(file.GetModificationDate(date), 0);
    EXPECT_EQ(date.year, 2001);
    // Months count from 1 here, unlike the tm structure of the C library, while weekdays count
    // from Sunday as 0.
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 3);
    EXPECT_EQ(date.hour, 4);
    EXPECT_EQ(date.minute, 5);
    EXPECT_EQ(date.second, 6);
    EXPECT_EQ(date.dayOfWeek, 6);
    EXPECT_FALSE(file.IsOpen());
    FileDate created;
    EXPECT_EQ(file.GetCreationDate(created), 0);
    // No creation time is passed to utimes, so only a lower bound can be checked.
    EXPECT_GE(created.year, 2001);
    EXPECT_EQ(File(At("none.bin").c_str()).GetModificationDate(date), kErrFileNotFound);
}

TEST_F(FileTest, WindowsStylePathsFindALowerCaseTree) {
    WriteFile("data/demo.dat", "packed");
    // On a file system that tells letter case apart, this path names nothing as written; both the
    // separators and the case have to be adapted.
    File file((root_ + "\\Data\\Demo.dat").c_str());
    ASSERT_EQ(file.Open(File::kRead), 0);
    char buffer[6];
    EXPECT_EQ(file.Read(buffer, 6), 0);
    EXPECT_EQ(std::string(buffer, 6), "packed");
    // A new file in the same folder lands next to it, not in a second "Data".
    File created((root_ + "\\Data\\Options").c_str());
    ASSERT_EQ(created.Create(File::kReadWrite), 0);
    EXPECT_TRUE(std::filesystem::exists(At("data/Options")));
}

// Empties the list and deletes its File objects, returning the names in list order. The item is
// taken before its node is removed, and the name is copied before the object is deleted.
std::vector<std::string> Names(PtrList<File>& list) {
    std::vector<std::string> names;
    while (!list.IsEmpty()) {
        File* f = list.First()->item;
        char name[256];
        f->GetName(name, sizeof name);
        names.push_back(name);
        EXPECT_FALSE(f->IsOpen());
        list.RemoveNode(list.First());
        delete f;
    }
    return names;
}

TEST_F(FileTest, ListingByTypeSkipsFoldersAndIgnoresLetterCase) {
    WriteFile("p/Bob.dat", "1");
    WriteFile("p/ann.DAT", "2");
    WriteFile("p/notes.txt", "3");
    WriteFile("p/data", "4");
    std::filesystem::create_directories(At("p/sub.dat"));
    // The closing slash is needed because file names are appended to this text directly.
    std::string folder = At("p") + "/";
    PtrList<File> files(false);
    u32 count = 99;
    ASSERT_EQ(ListFilesOfType(folder.c_str(), files, FourCC(".dat"), count), 0);
    // The folder sub.dat has the right ending but isn't a file, and the file called data has no
    // extension, which leaves two.
    EXPECT_EQ(count, 2u);
    ASSERT_FALSE(files.IsEmpty());
    EXPECT_EQ(std::string(files.First()->item->Path()), folder + "Bob.dat") << "folder text and name, nothing between";
    // Capitals sort before small letters by byte value, so Bob comes ahead of ann.
    EXPECT_EQ(Names(files), (std::vector<std::string>{"Bob.dat", "ann.DAT"}));

    ASSERT_EQ(ListFilesOfType(folder.c_str(), files, 0, count), 0);
    EXPECT_EQ(count, 4u) << "code 0 lists every file";
    // Called to free the objects and empty the list before it is used again; the names don't
    // matter.
    Names(files);

    ASSERT_EQ(ListSubFolders(folder.c_str(), files, count), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(Names(files), (std::vector<std::string>{"sub.dat"}));
}

// The working directory belongs to the whole process, so a failed listing that left it changed
// would break relative paths elsewhere.
TEST_F(FileTest, ListingAMissingFolderLeavesEverythingAsItWas) {
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    PtrList<File> files(false);
    u32 count = 99;
    EXPECT_EQ(ListFilesOfType((At("none") + "/").c_str(), files, FourCC(".dat"), count), kErrNoFolder);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(files.IsEmpty());
    count = 99;
    EXPECT_EQ(ListSubFolders((At("none") + "/").c_str(), files, count), kErrNoFolder);
    EXPECT_EQ(count, 0u);
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

TEST_F(FileTest, SyncNeedsAnOpenFileAndFolderSyncFindsTheFolder) {
    File file(At("a.bin").c_str());
    EXPECT_EQ(file.Sync(), kErrFileNotOpen);
    ASSERT_EQ(file.Create(File::kWrite), 0);
    ASSERT_EQ(file.WriteString("kept"), 0);
    EXPECT_EQ(file.Sync(), 0);
    ASSERT_EQ(file.Close(), 0);

    WriteFile("Sub/b.bin", "x");
    struct Case {
        std::string path;
        i16 result;
    };
    // The folder is found the way the program writes paths, letter case aside; a path
    // without a folder names the current one.
    for (const Case& c :
         {Case{At("a.bin"), 0}, Case{At("sub\\b.bin"), 0}, Case{At("Sub/new.bin"), 0}, Case{"relative.bin", 0},
          Case{At("none/x.bin"), kErrFileNotFound}, Case{At("a.bin/x.bin"), kErrFileIo}}) {
        EXPECT_EQ(SyncFolderOf(c.path.c_str()), c.result) << c.path;
    }
}

}  // namespace
