#pragma once
// Resource blocks: what the resource manager hands out. A block is one allocation
// from gDefaultAllocator that starts with a 44-byte header ("RSRC", type, size, name)
// and is passed around by the address of the data behind that header. Every live
// block is remembered, so a pointer that is not one is refused without reading the
// memory before it; blocks are therefore made only by NewResourceBlock and freed only
// by ReleaseResource.
#include "engine/core/Types.h"

constexpr u32 kResourceHeaderSize = 44;
constexpr u32 kResourceNameSize = 32;  // at most 31 characters and a NUL
constexpr u32 kResourceTag = FourCC("RSRC");

constexpr i16 kErrNotResourceBlock = -10204;

// data becomes the address of size bytes behind a header with tag "RSRC", type 0, the
// size and an empty name; it is null on failure (the allocator's error is returned).
i16 NewResourceBlock(u32 size, void** data);

// Frees a live block; null and any other pointer are ignored.
void ReleaseResource(void* data);

// True for the data address of a live block.
bool IsResourceBlock(const void* data);

// Fills each output that is given: the type, the name (cut to nameSize - 1 characters
// and NUL-terminated) and the data size. kErrNotResourceBlock for a pointer that is not
// a live block.
i16 GetResourceInfo(const void* data, u32* type, char* name, u32 nameSize, u32* size);

// Writes the header of a live block: tag, type, size and the name cut to 31 characters.
void SetResourceHeader(void* data, u32 type, const char* name, u32 size);
