#pragma once
// Tracked allocators: every block carries a header naming the allocator that made it,
// so MemFree needs nothing but the block, and an allocator releases whatever is still
// linked when it goes away.
#include "engine/core/Types.h"

class MemAllocator;

constexpr i16 kErrNoMemory = -10500;
constexpr i16 kErrZeroSize = -10501;

// Sits directly before every block. Aligned to 16 so that blocks keep the alignment
// the system heap gives; on 64-bit the three links make it 32 bytes.
struct alignas(16) MemBlockHeader {
    MemAllocator* owner;
    MemBlockHeader* next;  // allocated before this one (older), or null
    MemBlockHeader* prev;  // allocated after this one (newer), or null
    u32 size;              // bytes asked for, header not included
};

class MemAllocator {
  public:
    // The name labels the allocator at its creation site only; it is not kept.
    explicit MemAllocator(const char* name);
    // Releases every block still linked through this class's RawFree. An allocator
    // that overrides RawAlloc/RawFree calls FreeAll in its own destructor, while its
    // overrides are still in force.
    virtual ~MemAllocator();

    MemAllocator(const MemAllocator&) = delete;
    MemAllocator& operator=(const MemAllocator&) = delete;

    virtual void FreeAll();
    virtual void RawFree(MemBlockHeader* header);
    virtual i16 RawAlloc(u32 bytes, void** out);

    // Out is set to null first; 0, kErrZeroSize or kErrNoMemory. Contents are not cleared.
    i16 Allocate(u32 size, void** out);

    u32 BytesInUse() const { return bytesInUse_; }
    const MemBlockHeader* Newest() const { return newest_; }

  private:
    friend void MemFree(void* block);
    void Unlink(MemBlockHeader* header);

    u32 bytesInUse_ = 0;
    MemBlockHeader* newest_ = nullptr;
};

// Frees a block from any allocator; null is ignored.
void MemFree(void* block);

// The first allocator the application makes; used wherever no specific allocator is
// at hand. It is not reset when that allocator is deleted at the end of teardown.
extern MemAllocator* gDefaultAllocator;
