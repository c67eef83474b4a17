/*
 * Checks how ResourceManager finds a resource in its libraries, passes it through a converter and
 * hands it out as a block with a header. The fixture packs a source folder with the pack command
 * and sets a loose folder beside it, with some names in both, so the text that comes back tells
 * which library served. Small converters stand for each outcome: success, plain failure, failure
 * with a block left behind, and success with a foreign pointer. Block tests compare the
 * allocator's bytes in use to find anything not given back.
 */
#include <algorithm>
#include <cstring>
#include <sstream>

#include "ResourceFixtures.h"
#include "engine/core/ByteOrder.h"
#include "engine/resources/FolderResLib.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "tools/lib/PackCommand.h"

namespace {

// Reverses the stored bytes and reports one byte more than it stores: enough to tell
// converted reads from raw ones and the reported size from the stored one.
i16 ReverseConverter(u32, u32, File* file, u32 offset, u32* size, void** data) {
    // On entry *size is the stored size; on success it becomes the converted size. The block is
    // one byte larger than the input to make room for the mark, so "abc" comes back as "cba!" with
    // size 4.
    void* block = nullptr;
    if (i16 error = NewResourceBlock(*size + 1, &block)) return error;
    u8* out = static_cast<u8*>(block);
    // The file is not yet at the entry, so the converter seeks before it reads. The block is
    // released on either failure, and *data is set only at the end, so an error leaves nothing
    // behind for the caller.
    if (i16 error = file->SetPosition(i32(offset), File::kFromStart); error || (error = file->Read(out, *size))) {
        ReleaseResource(block);
        return error;
    }
    std::reverse(out, out + *size);
    out[*size] = '!';
    *size += 1;
    *data = block;
    return 0;
}

i16 FailingConverter(u32, u32, File*, u32, u32*, void**) { return kErrFormatUnknown; }

// Fails but leaves its block behind; the manager must give it back.
i16 LeakingConverter(u32, u32, File*, u32, u32*, void** data) {
    NewResourceBlock(16, data);
    return kErrFormatUnknown;
}

// Succeeds with memory that is no resource block.
i16 ForgingConverter(u32, u32, File*, u32, u32*, void** data) {
    // 44 bytes of the array lie in front of the pointer, so code that looked there for a header
    // would stay within the array. The refusal has to come from the manager, since the converter
    // itself returns 0.
    static u8 notABlock[64];
    *data = notABlock + 44;
    return 0;
}

// Fails in Open whatever the path, so the test does not depend on the file system.
class FailingLibrary : public FolderResLib {
  public:
    FailingLibrary() : FolderResLib("/nonexistent") {}
    i16 Open() override { return kErrFileNotFound; }
};

class ResourceManagerTest : public ScratchTest {
  protected:
    // The first library, packed with the command-line tool from a source folder; the
    // second a loose folder. "Both.txt" and "Broken.bmc" are in both.
    ResourceManagerTest() : packed_(nullptr), loose_(At("loose").c_str()) {
        // The folder under src or loose is the type and the file name is the entry name. Both.txt
        // and Broken.bmx differ in content between the two trees, which shows who answered.
        WriteFile("src/STR#/Both.txt", "packed");
        WriteFile("src/BMPC/Pic.bmc", "abc");
        WriteFile("src/BMPC/PIC2.BMC", "xyz");
        WriteFile("src/BMPC/Raw", "raw");
        WriteFile("src/BMPC/Pic.bmp", "bmp");
        WriteFile("src/BMPC/Broken.bmx", "broken");
        WriteFile("src/TEXT/" + std::string(40, 'N') + ".txt", "long");
        WriteFile("loose/STR#/Both.txt", "loose");
        WriteFile("loose/STR#/Only.txt", "only loose");
        WriteFile("loose/BMPC/Broken.bmx", "good");
        std::ostringstream out, err;
        // The archive must exist before a test opens it, so packing comes after the source files
        // are written. Demo.dat lies beside src, not in it, and so is no part of its own input.
        EXPECT_EQ(RunPackCommand({At("Demo.dat"), At("src")}, out, err), 0) << err.str();
        packed_ = std::make_unique<PackedResFile>(At("Demo.dat").c_str());
    }

    // Fetches a resource, copies its bytes into a string and releases the block, so callers have
    // nothing to free. The size is taken from the block, which makes it the converted size. On an
    // expected error the result is an empty string.
    std::string Read(u32 type, const char* name, i16 expected = 0) {
        void* data = nullptr;
        EXPECT_EQ(manager_.GetResource(type, name, &data), expected) << name;
        if (!data) return "";
        u32 size = 0;
        EXPECT_EQ(GetResourceInfo(data, nullptr, nullptr, 0, &size), 0);
        std::string text(static_cast<const char*>(data), size);
        ReleaseResource(data);
        return text;
    }

    // The order of these members matters: manager_ is declared last and so destroyed first, and
    // its destructor closes the libraries it still holds, which must exist until then.
    std::unique_ptr<PackedResFile> packed_;
    FolderResLib loose_;
    ResourceManager manager_;
};

TEST_F(ResourceManagerTest, LibrariesAreSearchedInTheOrderTheyWereAdded) {
    // Without a library the error differs from the one for a name that no library has.
    EXPECT_EQ(Read(FourCC("STR#"), "Both.txt", kErrNoResourceLibrary), "");
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);
    ASSERT_EQ(manager_.AddLibrary(&loose_), 0);
    EXPECT_EQ(Read(FourCC("STR#"), "Both.txt"), "packed");
    EXPECT_EQ(Read(FourCC("str#"), "only.TXT"), "only loose");
    EXPECT_EQ(Read(FourCC("STR#"), "None.txt", kErrResourceNotFound), "");
    EXPECT_TRUE(manager_.HasResource(FourCC("STR#"), "Only.txt"));
    EXPECT_FALSE(manager_.HasResource(FourCC("STR#"), "None.txt"));
    u32 size = 99;
    EXPECT_EQ(manager_.FindResource(FourCC("STR#"), "Both.txt", size), 0);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(manager_.FindResource(FourCC("STR#"), "None.txt", size), kErrResourceNotFound);
    // A failed search sets the size to 0 instead of leaving the 6 from the search before.
    EXPECT_EQ(size, 0u);

    // After removing the first library the second one serves.
    EXPECT_EQ(manager_.RemoveLibrary(packed_.get()), 0);
    // Removal also closes the library, but the object remains with its owner and can be added
    // again.
    EXPECT_FALSE(packed_->IsOpen());
    EXPECT_EQ(manager_.RemoveLibrary(packed_.get()), kErrLibraryNotAdded);
    EXPECT_EQ(Read(FourCC("STR#"), "Both.txt"), "loose");
}

TEST_F(ResourceManagerTest, ConvertersChooseByFoldedTypeAndExtension) {
    // Registered in lower-case type and upper-case extension, yet found under "BMPC" and ".bmc",
    // as both codes are folded. The first registration for a pair wins, and a null converter is
    // not stored, so Pic.bmp below is read raw.
    manager_.RegisterConverter(FourCC("bmpc"), FourCC(".BMC"), ReverseConverter);
    manager_.RegisterConverter(FourCC("BMPC"), FourCC(".bmc"), FailingConverter);  // later: never used
    manager_.RegisterConverter(FourCC("BMPC"), FourCC(".bmp"), nullptr);           // ignored
    EXPECT_EQ(manager_.FindConverter(FourCC("BMPC"), FourCC(".bmc")), &ReverseConverter);
    EXPECT_EQ(manager_.FindConverter(FourCC("BMPC"), FourCC(".bmp")), nullptr);
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);

    struct Case {
        const char* type;
        const char* name;
        const char* expected;
    };
    // "pic2.bmc" is stored as PIC2.BMC and must still reach the converter. "Raw" has no extension
    // and comes back unchanged, without the added mark.
    for (Case c : {Case{"BMPC", "Pic.bmc", "cba!"}, Case{"bmpc", "pic2.bmc", "zyx!"}, Case{"BMPC", "Raw", "raw"},
                   Case{"BMPC", "Pic.bmp", "bmp"}}) {
        EXPECT_EQ(Read(LoadBE32(reinterpret_cast<const u8*>(c.type)), c.name), c.expected) << c.name;
    }
}

TEST_F(ResourceManagerTest, AFailureInTheServingLibraryIsNotRetriedInTheNext) {
    manager_.RegisterConverter(FourCC("BMPC"), FourCC(".bmx"), FailingConverter);
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);
    ASSERT_EQ(manager_.AddLibrary(&loose_), 0);
    // The loose folder has a readable Broken.bmx with "good". Falling back to it would hide the
    // damage in the first library, so the converter's error is returned.
    EXPECT_EQ(Read(FourCC("BMPC"), "Broken.bmx", kErrFormatUnknown), "");
}

TEST_F(ResourceManagerTest, ConverterErrorsLeaveNothingAllocated) {
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);
    // Taken while the library is open, so that whatever opening allocates is part of the figure.
    // The comparison in the loop is therefore made before RemoveLibrary closes it.
    u32 before = allocator_.BytesInUse();
    for (ResourceConverter convert : {&LeakingConverter, &ForgingConverter}) {
        ResourceManager manager;
        ASSERT_EQ(manager.AddLibrary(packed_.get()), 0);
        manager.RegisterConverter(FourCC("BMPC"), FourCC(".bmx"), convert);
        // A non-null start value shows that GetResource clears the pointer on failure, also when
        // the converter left a block or a foreign pointer in it.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_NE(manager.GetResource(FourCC("BMPC"), "Broken.bmx", &data), 0);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(allocator_.BytesInUse(), before);
        // Closes the shared library; AddLibrary in the next round opens it again.
        manager.RemoveLibrary(packed_.get());
    }
}

TEST_F(ResourceManagerTest, BlockHeadersCarryTypeSizeAndACutName) {
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);
    std::string name(40, 'N');
    name += ".txt";
    void* data = nullptr;
    ASSERT_EQ(manager_.GetResource(FourCC("TEXT"), name.c_str(), &data), 0);
    // The header lies directly before the data: the tag at 0, the type at 4 in reading order, the
    // size at 8 in little-endian order and the name at 12. The 44-character name is cut to 31
    // characters and a zero, though the lookup used all of it.
    const u8* header = static_cast<const u8*>(data) - kResourceHeaderSize;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header), 4), "RSRC");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 4), 4), "TEXT");
    EXPECT_EQ(LoadLE32(header + 8), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 12)), std::string(31, 'N'));
    u32 type = 0, size = 0;
    char stored[kResourceNameSize];
    ASSERT_EQ(GetResourceInfo(data, &type, stored, sizeof stored, &size), 0);
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(stored), std::string(31, 'N'));
    ReleaseResource(data);
    // The pointer is stale here, so it may be compared with the live blocks but its header must
    // not be read.
    EXPECT_EQ(GetResourceInfo(data, nullptr, nullptr, 0, &size), kErrNotResourceBlock) << "released";
}

TEST_F(ResourceManagerTest, PointersThatAreNoLiveBlockAreRefusedWithoutBeingRead) {
    ReleaseResource(nullptr);
    // A buffer whose first bytes spell the tag: only the live-block set tells it apart,
    // and nothing before the pointer may be read.
    u8* fake = new u8[8];
    // The buffer has only 8 bytes and no header in front, so stepping back from the pointer to
    // look for one would read outside the allocation.
    std::memcpy(fake, "RSRC", 4);
    ReleaseResource(fake);
    u32 size = 0;
    EXPECT_EQ(GetResourceInfo(fake, nullptr, nullptr, 0, &size), kErrNotResourceBlock);
    EXPECT_EQ(GetResourceInfo(nullptr, nullptr, nullptr, 0, &size), kErrNotResourceBlock);
    delete[] fake;

    void* block = nullptr;
    // A block of size 0 is still a live block with a header: it has its own pointer, reports size
    // 0 and must be released.
    ASSERT_EQ(NewResourceBlock(0, &block), 0);
    ASSERT_EQ(GetResourceInfo(block, nullptr, nullptr, 0, &size), 0);
    EXPECT_EQ(size, 0u);
    ReleaseResource(block);
    ReleaseResource(block);  // a second release is ignored
    EXPECT_EQ(allocator_.BytesInUse(), 0u);
}

TEST_F(ResourceManagerTest, AddingALibraryThatDoesNotOpenChangesNothing) {
    FailingLibrary failing;
    EXPECT_EQ(manager_.AddLibrary(&failing), kErrFileNotFound);
    // The failed library was not kept, so removing it reports that it was never added, and the
    // calls below still find a manager without libraries.
    EXPECT_EQ(manager_.RemoveLibrary(&failing), kErrLibraryNotAdded);
    File* file = nullptr;
    u32 offset = 0;
    EXPECT_EQ(manager_.OpenResource(FourCC("STR#"), "Both.txt", file, offset), kErrNoResourceLibrary);
    u32 size = 0;
    EXPECT_EQ(manager_.FindResource(FourCC("STR#"), "Both.txt", size), kErrNoResourceLibrary);
}

TEST_F(ResourceManagerTest, OpenResourceHandsOutTheEntryForPiecewiseReading) {
    ASSERT_EQ(manager_.AddLibrary(packed_.get()), 0);
    ASSERT_EQ(manager_.AddLibrary(&loose_), 0);
    File* file = nullptr;
    u32 offset = 0;
    ASSERT_EQ(manager_.OpenResource(FourCC("STR#"), "Only.txt", file, offset), 0);
    char buffer[10];
    // The offset is needed whichever library serves, since an entry of a packed file does not
    // start at position 0.
    ASSERT_EQ(file->SetPosition(i32(offset), File::kFromStart), 0);
    ASSERT_EQ(file->Read(buffer, 10), 0);
    EXPECT_EQ(std::string(buffer, 10), "only loose");
    EXPECT_EQ(manager_.CloseResource(file), 0);
    EXPECT_EQ(manager_.OpenResource(FourCC("STR#"), "None.txt", file, offset), kErrResourceNotFound);
    // The variable still held the closed file, so null shows that the failed call cleared it.
    EXPECT_EQ(file, nullptr);
}

TEST_F(ResourceManagerTest, TheManagerIsTheCurrentSourceWhileItLives) {
    EXPECT_EQ(gResourceSource, &manager_);
    {
        ResourceManager inner;
        // The newest manager takes over as the source and its destructor puts back the one before,
        // so managers are expected to end in the reverse order of their making.
        EXPECT_EQ(gResourceSource, &inner);
    }
    EXPECT_EQ(gResourceSource, &manager_) << "the one made before is current again";
}

TEST_F(ResourceManagerTest, DestructionClosesLibrariesWithoutDeletingThem) {
    {
        ResourceManager manager;
        ASSERT_EQ(manager.AddLibrary(packed_.get()), 0);
        EXPECT_TRUE(packed_->IsOpen());
    }
    // The fixture owns the library and the manager only borrows it, so it can still be asked for
    // its state after the manager is gone.
    EXPECT_FALSE(packed_->IsOpen());
}

}  // namespace
