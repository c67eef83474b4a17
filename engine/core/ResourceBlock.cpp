/*
 * Allocates, checks, describes and frees resource blocks. NewResourceBlock enters the payload
 * address in a set and writes the header; ReleaseResource and GetResourceInfo act only on an
 * address that IsResourceBlock finds there. SetResourceHeader relies on its caller to pass the
 * address of a block.
 */
#include "engine/core/ResourceBlock.h"

#include <cstring>
#include <unordered_set>

#include "engine/core/ByteOrder.h"
#include "engine/core/CallerBuffer.h"
#include "engine/core/MemAllocator.h"

namespace {

std::unordered_set<const void*>& LiveBlocks() {
    static std::unordered_set<const void*> blocks;
    return blocks;
}

u8* HeaderOf(const void* data) { return const_cast<u8*>(static_cast<const u8*>(data)) - kResourceHeaderSize; }

}  // namespace

i16 NewResourceBlock(u32 size, void** data) {
    *data = nullptr;
    // The largest size accepted is 0xFFFFFFFF - 44, so adding the header below cannot wrap.
    if (!gDefaultAllocator || size > 0xFFFFFFFFu - kResourceHeaderSize) return kErrNoMemory;
    void* block = nullptr;
    if (i16 error = gDefaultAllocator->Allocate(size + kResourceHeaderSize, &block)) return error;
    void* payload = static_cast<u8*>(block) + kResourceHeaderSize;
    LiveBlocks().insert(payload);
    SetResourceHeader(payload, 0, "", size);
    *data = payload;
    return 0;
}

bool IsResourceBlock(const void* data) {
    return data && LiveBlocks().count(data) && LoadBE32(HeaderOf(data)) == kResourceTag;
}

void ReleaseResource(void* data) {
    if (!IsResourceBlock(data)) return;
    // Forgotten before it is freed, so a second release finds nothing until the address is handed
    // out again.
    LiveBlocks().erase(data);
    MemFree(HeaderOf(data));
}

i16 GetResourceInfo(const void* data, u32* type, char* name, u32 nameSize, u32* size) {
    if (!IsResourceBlock(data)) return kErrNotResourceBlock;
    const u8* header = HeaderOf(data);
    if (type) *type = LoadBE32(header + 4);
    if (size) *size = LoadLE32(header + 8);
    const char* stored = reinterpret_cast<const char*>(header + 12);
    CopyToCallerBuffer(name, nameSize, stored, strnlen(stored, kResourceNameSize - 1));
    return 0;
}

void SetResourceHeader(void* data, u32 type, const char* name, u32 size) {
    u8* header = HeaderOf(data);
    StoreBE32(header, kResourceTag);
    StoreBE32(header + 4, type);
    StoreLE32(header + 8, size);
    // Clearing all 32 bytes first leaves a NUL after the at most 31 copied.
    std::memset(header + 12, 0, kResourceNameSize);
    if (name) std::memcpy(header + 12, name, strnlen(name, kResourceNameSize - 1));
}
