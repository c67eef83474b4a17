/*
 * Checks that MemAllocator keeps its chain of blocks and its byte count right, by reading the
 * header in front of each block. Two subclasses replace the raw step: one records which raw blocks
 * are live, the other refuses every request. Blocks go back one at a time through MemFree, which
 * is given no allocator, or all together through FreeAll or the destructor. After each change the
 * tests compare the links, BytesInUse and, where it is kept, the set of raw blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/MemAllocator.h"

namespace {

// Counts raw blocks so tests can see exactly what goes back to the system.
class CountingAllocator : public MemAllocator {
  public:
    CountingAllocator() : MemAllocator("Counting") {}
    // FreeAll has to run here: once this destructor has finished, live is gone and a virtual call
    // from the base no longer reaches the RawFree override.
    ~CountingAllocator() override { FreeAll(); }

    i16 RawAlloc(u32 bytes, void** out) override {
        i16 err = MemAllocator::RawAlloc(bytes, out);
        // The address stored is that of the header, not the one Allocate hands out, which is why
        // the tests look blocks up through HeaderOf.
        if (err == 0) live.insert(*out);
        return err;
    }
    void RawFree(MemBlockHeader* header) override {
        live.erase(header);
        MemAllocator::RawFree(header);
    }
    std::set<void*> live;
};

class FailingAllocator : public MemAllocator {
  public:
    FailingAllocator() : MemAllocator("Failing") {}
    i16 RawAlloc(u32, void** out) override {
        *out = nullptr;
        return kErrNoMemory;
    }
};

// The header ends where the caller's bytes begin, so one MemBlockHeader back from the block is its
// header.
const MemBlockHeader* HeaderOf(void* block) { return static_cast<const MemBlockHeader*>(block) - 1; }

TEST(MemAllocator, ChainsBlocksNewestFirstAndFixesItOnFree) {
    MemAllocator a("Test");
    void *b1, *b2, *b3;
    ASSERT_EQ(a.Allocate(10, &b1), 0);
    ASSERT_EQ(a.Allocate(20, &b2), 0);
    ASSERT_EQ(a.Allocate(30, &b3), 0);
    // Only the requested bytes count, 10 + 20 + 30 = 60; headers are left out.
    EXPECT_EQ(a.BytesInUse(), 60u);
    EXPECT_EQ(a.Newest(), HeaderOf(b3));
    EXPECT_EQ(HeaderOf(b3)->next, HeaderOf(b2));
    EXPECT_EQ(HeaderOf(b2)->prev, HeaderOf(b3));
    EXPECT_EQ(HeaderOf(b2)->owner, &a);
    EXPECT_EQ(HeaderOf(b2)->size, 20u);

    MemFree(b2);  // a middle block
    EXPECT_EQ(HeaderOf(b3)->next, HeaderOf(b1));
    EXPECT_EQ(HeaderOf(b1)->prev, HeaderOf(b3));
    EXPECT_EQ(a.BytesInUse(), 40u);

    MemFree(b3);  // the newest
    EXPECT_EQ(a.Newest(), HeaderOf(b1));
    EXPECT_EQ(HeaderOf(b1)->prev, nullptr);
    MemFree(b1);
    EXPECT_EQ(a.Newest(), nullptr);
    EXPECT_EQ(a.BytesInUse(), 0u);
}

TEST(MemAllocator, MemFreeFindsTheOwnerThroughTheHeader) {
    CountingAllocator a, b;
    void *pa, *pb;
    ASSERT_EQ(a.Allocate(8, &pa), 0);
    ASSERT_EQ(b.Allocate(8, &pb), 0);
    MemFree(pb);
    EXPECT_EQ(b.live.size(), 0u);
    EXPECT_EQ(a.live.size(), 1u);
    EXPECT_EQ(a.BytesInUse(), 8u);
    MemFree(nullptr);  // ignored
    MemFree(pa);
    EXPECT_TRUE(a.live.empty());
}

TEST(MemAllocator, FreeAllReleasesExactlyTheBlocksStillLinked) {
    CountingAllocator a;
    void* blocks[5];
    for (void*& p : blocks) ASSERT_EQ(a.Allocate(100, &p), 0);
    MemFree(blocks[1]);
    MemFree(blocks[4]);
    std::set<void*> expected = {const_cast<MemBlockHeader*>(HeaderOf(blocks[0])),
                                const_cast<MemBlockHeader*>(HeaderOf(blocks[2])),
                                const_cast<MemBlockHeader*>(HeaderOf(blocks[3]))};
    EXPECT_EQ(a.live, expected);
    a.FreeAll();
    EXPECT_TRUE(a.live.empty());
    EXPECT_EQ(a.BytesInUse(), 0u);
    EXPECT_EQ(a.Newest(), nullptr);
}

TEST(MemAllocator, DestroyingANonEmptyAllocatorFreesItsBlocks) {
    // Leak detection under the sanitizer build checks that nothing stays behind.
    auto* a = new MemAllocator("Teardown");
    void* p;
    // The sizes are 64, 128, 256 and 512. As p is overwritten each time, only the allocator's
    // chain still leads to the earlier blocks.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(a->Allocate(u32(64 << i), &p), 0);
    delete a;
}

TEST(MemAllocator, FailuresGiveNullAndTheirCodes) {
    MemAllocator a("Test");
    // Starting from a non-null pointer proves that the null seen after a failure was written by
    // Allocate.
    void* p = &a;
    EXPECT_EQ(a.Allocate(0, &p), kErrZeroSize);
    EXPECT_EQ(p, nullptr);
    p = &a;
    EXPECT_EQ(a.Allocate(0xFFFFFFFFu, &p), kErrNoMemory);  // would wrap with the header
    EXPECT_EQ(p, nullptr);
    FailingAllocator f;
    p = &a;
    EXPECT_EQ(f.Allocate(16, &p), kErrNoMemory);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(f.BytesInUse(), 0u);
    EXPECT_EQ(a.BytesInUse(), 0u);
}

TEST(MemAllocator, BlocksAreSixteenByteAligned) {
    MemAllocator a("Test");
    for (u32 size : {1u, 3u, 17u, 100u}) {
        void* p;
        ASSERT_EQ(a.Allocate(size, &p), 0);
        EXPECT_EQ(std::uintptr_t(p) % 16, 0u) << size;
    }
}

}  // namespace
