/*
 * Checks the record store behind the options and player files: what it reads and writes byte by
 * byte, and what it keeps when something fails. Most tests write a file image, load it into a
 * store, change or save it, and compare the file or a freshly loaded store with the expected
 * records. Saving writes a temporary file and renames it over the real one, so faults injected at
 * each step must leave the old file whole. Load results matter later as well: after some failures
 * a save is refused, while after a damaged file it goes ahead.
 */
#include <cstring>

#include "RecordFixtures.h"
#include "engine/core/ByteOrder.h"
#include "game/framework/PrefsFile.h"

namespace {

const u32 kBrit = FourCC("BRIT");
const u32 kVolu = FourCC("VOLU");
const u32 kFlag = FourCC("ASFT");
const u32 kMusic = FourCC("DFMU");

// A record file image: each record's key and length big-endian, then its bytes.
Blob Image(const std::vector<Record>& records) {
    ByteWriter out;
    for (const auto& [key, value] : records) {
        out.Bytes(key.data(), 4);
        out.BE32(u32(value.size()));
        out.Bytes(value.data(), value.size());
    }
    return out.Data();
}

// Values are low byte first, unlike the lengths in Image: 5 becomes 05 00 00 00 here, but a length
// of 4 is written 00 00 00 04.
Blob Le32(u32 v) { return {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)}; }

// A failed assertion here ends only this helper, not the test that called it. The temporary from
// Le32 lives until Put returns, so its pointer stays valid during the call.
void PutU32(PrefsStore& store, u32 key, u32 value) { ASSERT_EQ(store.Put(key, Le32(value).data(), 4), 0); }

class PrefsFileTest : public RecordTest {};

TEST_F(PrefsFileTest, SavesByteExactImagesInPutOrder) {
    PrefsFile store(At("Options").c_str());
    PutU32(store, kBrit, 5);
    ASSERT_EQ(store.Save(false), 0);
    // The bytes are spelled out here rather than made with Image, so that the helper used by the
    // other checks is not the only witness of the format.
    EXPECT_EQ(ReadFile("Options"), (Blob{0x42, 0x52, 0x49, 0x54, 0, 0, 0, 4, 5, 0, 0, 0}));

    // A flag is its header alone; a record put again keeps its place.
    ASSERT_EQ(store.Put(kFlag, nullptr, 0), 0);
    PutU32(store, kVolu, 10);
    PutU32(store, kBrit, 7);
    ASSERT_EQ(store.Save(true), 0);
    EXPECT_EQ(ReadFile("Options"), Image({{"BRIT", Le32(7)}, {"ASFT", {}}, {"VOLU", Le32(10)}}));

    auto again = Loaded("Options");
    EXPECT_EQ(RecordsOf(*again), RecordsOf(store)) << "records load in file order";
}

TEST_F(PrefsFileTest, TheFirstRecordOfARepeatedKeyIsTheOneUsed) {
    WriteFile("Options", Image({{"DFMU", Le32(1)}, {"VOLU", Le32(3)}, {"DFMU", Le32(2)}}));
    auto store = Loaded("Options");
    u32 value = 0;
    ASSERT_EQ(store->Get(kMusic, &value, 4), 0);
    EXPECT_EQ(value, 1u);

    // Put changes the first match only; the later DFMU record keeps its 2 and its place at the
    // end.
    PutU32(*store, kMusic, 9);
    ASSERT_EQ(store->Save(true), 0);
    EXPECT_EQ(ReadFile("Options"), Image({{"DFMU", Le32(9)}, {"VOLU", Le32(3)}, {"DFMU", Le32(2)}}));

    ASSERT_EQ(store->Remove(kMusic), 0);
    ASSERT_EQ(store->Get(kMusic, &value, 4), 0);
    EXPECT_EQ(value, 2u) << "the second record shows once the first is gone";
    PrefsRecord* second = nullptr;
    // The index counts from 0 among records with the same key. One DFMU is left, so index 1 finds
    // nothing and the pointer must be null.
    EXPECT_EQ(store->FindNthRecord(1, kMusic, &second), kErrRecordMissing);
    EXPECT_EQ(second, nullptr);
}

TEST_F(PrefsFileTest, LoadsWhatTheFileHoldsUpToTheFirstFault) {
    Blob good = Image({{"BRIT", Le32(5)}, {"ASFT", {}}});
    Blob longLength = good;
    // The header promises five bytes but four follow, so this record is dropped and the two before
    // it stay.
    longLength.insert(longLength.end(), {'V', 'O', 'L', 'U', 0, 0, 0, 5, 1, 2, 3, 4});
    Blob cutHeader = good;
    cutHeader.insert(cutHeader.end(), {'V', 'O', 'L'});
    struct Case {
        const char* what;
        bool present;
        Blob file;
        i16 result;
        std::vector<Record> records;
    };
    const std::vector<Record> goodRecords = {{"BRIT", Le32(5)}, {"ASFT", {}}};
    const Case cases[] = {
        {"missing file", false, {}, kErrFileNotFound, {}},
        {"empty file", true, {}, 0, {}},
        {"three bytes", true, {1, 2, 3}, kErrShortTransfer, {}},
        {"whole records", true, good, 0, goodRecords},
        {"a length past the end", true, longLength, kErrShortTransfer, goodRecords},
        {"a cut header", true, cutHeader, kErrShortTransfer, goodRecords},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(At("Options"));
        if (c.present) WriteFile("Options", c.file);
        // Starting from 1, which no case expects, proves that Loaded really stored a result, even
        // where that is 0.
        i16 result = 1;
        auto store = Loaded("Options", &result);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(RecordsOf(*store), c.records) << c.what;
    }
}

// Refuses every block over 64 KB, as a real allocator would refuse 4 GB.
class SmallAllocator : public MemAllocator {
  public:
    SmallAllocator() : MemAllocator("Small") {}
    ~SmallAllocator() override { FreeAll(); }
    i16 RawAlloc(u32 bytes, void** out) override {
        if (bytes > 64 * 1024) {
            // The count separates a request that was refused from one that was never made, which
            // the first half of the next test relies on.
            ++refused;
            *out = nullptr;
            return kErrNoMemory;
        }
        return MemAllocator::RawAlloc(bytes, out);
    }
    int refused = 0;
};

TEST_F(PrefsFileTest, AHugeLengthEndsTheLoadBeforeAnythingIsAllocatedAndNoMemoryKeepsTheFile) {
    Blob file = Image({{"BRIT", Le32(5)}});
    // The length is 0xFFFFFFF0 with only two bytes behind it. Asking for memory first would raise
    // the refusal count and give the wrong error.
    file.insert(file.end(), {'P', 'L', 'A', 'Y', 0xFF, 0xFF, 0xFF, 0xF0, 'x', 'y'});
    WriteFile("Options", file);
    SmallAllocator small;
    gDefaultAllocator = &small;
    {
        i16 result = 0;
        auto store = Loaded("Options", &result);
        EXPECT_EQ(result, kErrShortTransfer) << "not kErrNoMemory: the length is checked against the file first";
        EXPECT_EQ(RecordsOf(*store), (std::vector<Record>{{"BRIT", Le32(5)}}));
    }
    EXPECT_EQ(small.refused, 0);

    // A sound value too big for the memory ends the load too, but the file is kept.
    const Blob sound = Image({{"BRIT", Le32(5)}, {"MURC", Blob(70000, 7)}, {"VOLU", Le32(1)}});
    WriteFile("Options", sound);
    {
        i16 result = 0;
        auto store = Loaded("Options", &result);
        EXPECT_EQ(result, kErrNoMemory);
        EXPECT_EQ(RecordsOf(*store), (std::vector<Record>{{"BRIT", Le32(5)}}));
        // After a memory failure the file itself is still good but the store holds only BRIT.
        // Writing that out would lose MURC and VOLU, so saving is refused with the load's error,
        // unlike after a damaged file.
        EXPECT_EQ(store->Save(true), kErrNoMemory);
    }
    EXPECT_EQ(ReadFile("Options"), sound) << "the records after the failure are not lost";
    // The fixture's allocator must be back before small is destroyed at the end of the test. The
    // blocks above have already ended both stores that were loaded while small was in use.
    gDefaultAllocator = &allocator_;
}

TEST_F(PrefsFileTest, GetCopiesAtMostTheStoredValueAndLeavesTheBufferOnErrors) {
    PrefsFile store(At("Options").c_str());
    // Stored low byte first, this value is 01 02 03 04, so a one-byte read gives 1.
    PutU32(store, kVolu, 0x04030201);
    ASSERT_EQ(store.Put(kFlag, nullptr, 0), 0);
    EXPECT_TRUE(store.Has(kFlag)) << "a value of 0 bytes is a flag";
    EXPECT_FALSE(store.Has(kBrit));

    u8 buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    ASSERT_EQ(store.Get(kVolu, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0xAA) << "only the asked byte is copied";

    struct Case {
        u32 key;
        u32 size;
        i16 result;
    };
    // Asking for more than is stored, 8 bytes of a 4-byte value, is reported as a missing record
    // rather than answered with a partial copy. A flag gives its own error even when 0 bytes are
    // asked for.
    for (Case c : {Case{kVolu, 8, kErrRecordMissing}, Case{kBrit, 4, kErrRecordMissing},
                   Case{kFlag, 1, kErrRecordIsFlag}, Case{kFlag, 0, kErrRecordIsFlag}}) {
        std::memset(buffer, 0xAA, sizeof buffer);
        EXPECT_EQ(store.Get(c.key, buffer, c.size), c.result) << KeyText(c.key) << " " << c.size;
        EXPECT_EQ(Blob(buffer, buffer + 8), Blob(8, 0xAA)) << KeyText(c.key);
    }
}

TEST_F(PrefsFileTest, ASaveAfterLoadingRewritesTheFileAndASecondTouchesNothing) {
    WriteFile("Options", Image({{"BRIT", Le32(5)}}));
    auto store = Loaded("Options");
    // A rename puts a different file under the name, so a changed inode number reveals a rewrite
    // even when the bytes are the same.
    ino_t before = Inode("Options");
    ASSERT_EQ(store->Save(true), 0);
    ino_t rewritten = Inode("Options");
    EXPECT_NE(rewritten, before) << "the first save after a load writes a new file";
    EXPECT_FALSE(store->IsChanged());

    // Created only now, so its list of created files leaves out the first save.
    FaultyFileSystem files;
    ASSERT_EQ(store->Save(true), 0);
    EXPECT_EQ(Inode("Options"), rewritten);
    EXPECT_TRUE(files.created.empty()) << "an unchanged store touches no file";

    // An empty file loads nothing, so there is nothing to rewrite; a fresh store
    // neither.
    WriteFile("Empty", Blob());
    auto empty = Loaded("Empty");
    ASSERT_EQ(empty->Save(true), 0);
    PrefsFile fresh(At("Fresh").c_str());
    ASSERT_EQ(fresh.Save(true), 0);
    EXPECT_TRUE(files.created.empty());
    EXPECT_FALSE(Exists("Fresh"));
}

TEST_F(PrefsFileTest, TemporaryNames) {
    PrefsFile store("Options");
    struct Case {
        const char* name;
        const char* temp;
    };
    // The last four characters give way to ".tmp", whether or not they are an ending: "Options"
    // becomes "Opt.tmp". A file name of four characters or fewer would have nothing left, so it
    // becomes "Agent.tmp"; the folder part is kept and not counted.
    for (Case c :
         {Case{"Options", "Opt.tmp"}, Case{"Abcd", "Agent.tmp"}, Case{"Abcde", "A.tmp"},
          Case{"/home/u/Players/Bob.dat", "/home/u/Players/Bob.tmp"}, Case{"Players\\Al.dat", "Players\\Al.tmp"},
          Case{"/home/u/Abc", "/home/u/Agent.tmp"}, Case{"", "Agent.tmp"}}) {
        String name(c.name);
        store.MakeTempName(name);
        EXPECT_STREQ(name.CStr(), c.temp) << c.name;
    }

    // A save goes through the temporary file and leaves only the real one.
    FaultyFileSystem files;
    for (const char* name : {"Options", "Abcd", "Players/Bob.dat"}) {
        PrefsFile file(At(name).c_str());
        ASSERT_EQ(file.Put(kFlag, nullptr, 0), 0);
        ASSERT_EQ(file.Save(true), 0) << name;
    }
    EXPECT_EQ(files.created, (std::vector<std::string>{At("Opt.tmp"), At("Agent.tmp"), At("Players/Bob.tmp")}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Abcd", "Options", "Players"}));
    EXPECT_EQ(Names("Players"), (std::vector<std::string>{"Bob.dat"}));
}

TEST_F(PrefsFileTest, AFailedSaveKeepsTheOldFileAndTheChangedMarks) {
    const Blob old = Image({{"BRIT", Le32(5)}, {"VOLU", Le32(10)}});
    struct Case {
        const char* what;
        Step step;
        i16 code;
        bool folderInTheWay;
    };
    const Case cases[] = {
        {"a folder where the temporary file goes", Step::kCreate, 0, true},
        {"creating the temporary file", Step::kCreate, kErrFileAccess, false},
        {"writing", Step::kWrite, kErrDiskFull, false},
        {"syncing", Step::kSync, kErrFileIo, false},
        {"renaming", Step::kRename, kErrFileIo, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(At("Opt.tmp"));
        WriteFile("Options", old);
        auto store = Loaded("Options");
        // The first save settles the rewrite that is due after a load, so the change to BRIT below
        // is the only one pending when the fault strikes.
        ASSERT_EQ(store->Save(true), 0);
        PutU32(*store, kBrit, 2);

        FaultyFileSystem files;
        if (c.folderInTheWay) {
            // The inner folder keeps the obstacle from being removed as an empty folder.
            std::filesystem::create_directories(At("Opt.tmp/inside"));
        } else {
            files.Fail(c.step, c.code);
        }
        i16 result = store->Save(true);
        EXPECT_NE(result, 0) << c.what;
        // For the folder in the way, code 0 means that any error will do.
        if (c.code) {
            EXPECT_EQ(result, c.code) << c.what;
        }
        EXPECT_TRUE(store->IsChanged()) << c.what;
        // A separate store reads the disk here, since this one already holds the new value 2 in
        // memory.
        EXPECT_EQ(RecordsOf(*Loaded("Options")), (std::vector<Record>{{"BRIT", Le32(5)}, {"VOLU", Le32(10)}}))
            << c.what;

        // Once the obstacle is gone, the same store saves its changes.
        files.Heal();
        std::filesystem::remove_all(At("Opt.tmp"));
        ASSERT_EQ(store->Save(true), 0) << c.what;
        EXPECT_EQ(RecordsOf(*Loaded("Options")), (std::vector<Record>{{"BRIT", Le32(2)}, {"VOLU", Le32(10)}}))
            << c.what;
        EXPECT_EQ(Names(), (std::vector<std::string>{"Options"})) << c.what;
    }
}

TEST_F(PrefsFileTest, AFileThatCannotBeOpenedIsNeverReplaced) {
    const Blob old = Image({{"BRIT", Le32(5)}});
    WriteFile("Options", old);
    FaultyFileSystem files;
    // The file exists but cannot be read, so the store does not know its contents. A save holding
    // only the new VOLU would wipe out BRIT, which is why both kinds of save must return the
    // load's error and create nothing.
    files.Fail(Step::kOpen, kErrFileAccess, "Options");
    i16 result = 0;
    auto store = Loaded("Options", &result);
    EXPECT_EQ(result, kErrFileAccess);
    PutU32(*store, kVolu, 10);
    EXPECT_EQ(store->Save(true), kErrFileAccess);
    EXPECT_EQ(store->Save(false), kErrFileAccess);
    EXPECT_TRUE(files.created.empty());
    EXPECT_EQ(ReadFile("Options"), old);
}

TEST_F(PrefsFileTest, AFileRefusingWritesLoadsAndSavesThroughTheTemporaryFile) {
    WriteFile("Options", Image({{"BRIT", Le32(5)}}));
    FaultyFileSystem files;
    // Only opening for writing fails. Loading needs no more than reading, and saving replaces the
    // file by a rename, so neither is stopped.
    files.Fail(Step::kOpenForWriting, kErrFileAccess, "Options");
    i16 result = 1;
    auto store = Loaded("Options", &result);
    EXPECT_EQ(result, 0);
    PutU32(*store, kVolu, 10);
    ASSERT_EQ(store->Save(true), 0);
    EXPECT_EQ(files.created, (std::vector<std::string>{At("Opt.tmp")}));
    EXPECT_EQ(ReadFile("Options"), Image({{"BRIT", Le32(5)}, {"VOLU", Le32(10)}}));
}

TEST_F(PrefsFileTest, ADamagedFileIsRewrittenWithTheRecordsBeforeTheFault) {
    struct Case {
        const char* what;
        Blob file;
        Blob saved;
    };
    Blob cut = Image({{"BRIT", Le32(5)}, {"VOLU", Le32(10)}});
    // Each record takes 12 bytes, 8 of header and 4 of value. Cutting 24 to 22 leaves VOLU with
    // half its value, so only BRIT survives. In the three-byte case no record survives and the
    // saved file is empty.
    cut.resize(cut.size() - 2);
    for (const Case& c :
         {Case{"three bytes", {1, 2, 3}, {}}, Case{"cut in a value", cut, Image({{"BRIT", Le32(5)}})}}) {
        WriteFile("Options", c.file);
        auto store = Loaded("Options");
        ASSERT_EQ(store->Save(true), 0) << c.what;
        EXPECT_EQ(ReadFile("Options"), c.saved) << c.what;
    }
}

TEST_F(PrefsFileTest, ChangedMarksFollowTheChanges) {
    PrefsFile store(At("Options").c_str());
    EXPECT_FALSE(store.IsChanged());
    EXPECT_EQ(store.RemoveAll(), 0);
    EXPECT_FALSE(store.IsChanged()) << "removing nothing changes nothing";
    EXPECT_EQ(store.Remove(kBrit), kErrRecordMissing);
    EXPECT_FALSE(store.IsChanged());
    PutU32(store, kBrit, 1);
    PutU32(store, kVolu, 1);
    ASSERT_EQ(store.Save(true), 0);

    PrefsRecord* record = nullptr;
    ASSERT_EQ(store.FindRecord(kVolu, &record), 0);
    // The key changes behind the store's back, so IsChanged has to take the records' own marks
    // into account. The renamed record keeps its place and value in the next image.
    record->SetKey(kMusic);
    EXPECT_TRUE(store.IsChanged()) << "a record's own change counts";
    ASSERT_EQ(store.Save(true), 0);
    EXPECT_EQ(ReadFile("Options"), Image({{"BRIT", Le32(1)}, {"DFMU", Le32(1)}}));

    EXPECT_EQ(store.RemoveAll(), 0);
    EXPECT_TRUE(store.IsChanged());
    ASSERT_EQ(store.Save(true), 0);
    // Removing all records leaves an empty file after the save; the file is not deleted.
    EXPECT_EQ(ReadFile("Options"), Blob());
}

TEST_F(PrefsFileTest, AnEmptyNameIsRefused) {
    PrefsFile store("");
    EXPECT_EQ(store.Load(), kErrFileBadName);
    // Records can be put in a store without a usable name; only loading and saving report it.
    ASSERT_EQ(store.Put(kFlag, nullptr, 0), 0);
    EXPECT_EQ(store.Save(true), kErrFileBadName);
    EXPECT_EQ(store.Save(false), kErrFileBadName);
}

TEST_F(PrefsFileTest, SetValueMayBeGivenTheRecordsOwnData) {
    PrefsRecord record(kBrit);
    const u8 value[] = {1, 2, 3, 4};
    ASSERT_EQ(record.SetValue(value, 4), 0);
    // The source is the record's own buffer, so the two bytes must be copied before that buffer is
    // released or overwritten. Of 1, 2, 3, 4 the first two remain.
    ASSERT_EQ(record.SetValue(record.GetData(), 2), 0);
    const u8* data = static_cast<const u8*>(record.GetData());
    EXPECT_EQ(Blob(data, data + record.GetSize()), (Blob{1, 2}));
    ASSERT_EQ(record.SetValue(nullptr, 0), 0);
    EXPECT_EQ(record.GetData(), nullptr);
    EXPECT_EQ(record.GetSize(), 0u);
}

}  // namespace
