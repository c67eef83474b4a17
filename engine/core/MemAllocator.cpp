/*
 * Hands out heap blocks with a header in front, linked per allocator from newest to oldest.
 * Allocate adds at the head of that list; MemFree steps back from the block to its header, finds
 * the owner there and has it unlink and release the block. FreeAll releases whatever is still
 * linked, after which those blocks must not be given to MemFree.
 */
#include "engine/core/MemAllocator.h"

#include <cstdlib>
#include <limits>

MemAllocator* gDefaultAllocator = nullptr;

namespace {
constexpr u32 kHeaderSize = sizeof(MemBlockHeader);

MemBlockHeader* HeaderOf(void* block) {
    return reinterpret_cast<MemBlockHeader*>(static_cast<u8*>(block) - kHeaderSize);
}
}  // namespace

MemAllocator::MemAllocator(const char* /*name*/) {}

MemAllocator::~MemAllocator() { FreeAll(); }

void MemAllocator::FreeAll() {
    MemBlockHeader* h = newest_;
    newest_ = nullptr;
    bytesInUse_ = 0;
    while (h) {
        // Read before the release, since the link lies in the memory being freed.
        MemBlockHeader* older = h->next;
        RawFree(h);
        h = older;
    }
}

void MemAllocator::RawFree(MemBlockHeader* header) { std::free(header); }

i16 MemAllocator::RawAlloc(u32 bytes, void** out) {
    // Rounded up so aligned_alloc accepts it; blocks stay 16-byte aligned.
    size_t rounded = (size_t(bytes) + 15) & ~size_t(15);
    *out = std::aligned_alloc(alignof(MemBlockHeader), rounded);
    return *out ? 0 : kErrNoMemory;
}

i16 MemAllocator::Allocate(u32 size, void** out) {
    *out = nullptr;
    if (size == 0) return kErrZeroSize;
    // A size within a header of the limit would wrap around to a tiny raw block.
    if (size > std::numeric_limits<u32>::max() - kHeaderSize) return kErrNoMemory;
    void* raw = nullptr;
    // With a 32-byte header, a request for 20 asks for 52 bytes, which RawAlloc rounds up to 64;
    // bytesInUse_ still grows by 20.
    i16 err = RawAlloc(size + kHeaderSize, &raw);
    if (err != 0) return err;
    auto* h = static_cast<MemBlockHeader*>(raw);
    h->owner = this;
    h->next = newest_;
    h->prev = nullptr;
    h->size = size;
    if (newest_) newest_->prev = h;
    newest_ = h;
    bytesInUse_ += size;
    *out = reinterpret_cast<u8*>(h) + kHeaderSize;
    return 0;
}

void MemAllocator::Unlink(MemBlockHeader* h) {
    // No newer neighbour means this block is the head, so the head moves to the next older one.
    if (h->prev)
        h->prev->next = h->next;
    else
        newest_ = h->next;
    if (h->next) h->next->prev = h->prev;
    bytesInUse_ -= h->size;
}

void MemFree(void* block) {
    if (!block) return;
    MemBlockHeader* h = HeaderOf(block);
    MemAllocator* owner = h->owner;
    owner->Unlink(h);
    owner->RawFree(h);
}
