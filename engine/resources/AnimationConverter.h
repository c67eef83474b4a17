#pragma once
// The converter for animation resources ('ANMC' and 'ANIM' entries named ".amc"): a
// header, a frame table and the frames, each a bitmap block, with the rows of
// run-length animations in one shared pool. The converted block keeps that layout
// with the frames packed behind the table, the table pointing at them, row-coded
// frames decoded, and each frame's pixel offset filled in.
#include "engine/core/Types.h"
#include "engine/resources/BitmapHeader.h"

class File;

constexpr u32 kAnimationHeaderSize = 24;
constexpr u32 kAnimationEntrySize = 8;

#pragma pack(push, 1)
// An entry of the frame table. Offset 0: the frame shows the image of the earlier
// frame whose number is in size. Size 0: the frame has no image. Otherwise the frame's
// bitmap block of size bytes lies at offset from the start of the animation block.
struct AnimationFrameEntry {
    u32 offset;
    u32 size;
};

// The animation block as it lies in memory after conversion, in its stored
// little-endian layout; the frame table follows it.
struct AnimationHeader {
    u32 frameCount;
    u32 convertedSize;  // the block size an 'ANIM' entry asks for
    i16 x;              // the animation's placement
    i16 y;
    u32 format;      // 4, 5 or 7 when the frames' rows lie in the shared pool
    i32 poolOffset;  // from the start of this header; 0 without a pool
    u32 poolSize;

    // The shared pool of row data, or null when the animation has none.
    const u8* Pool() const { return poolSize ? reinterpret_cast<const u8*>(this) + poolOffset : nullptr; }

    const AnimationFrameEntry& Entry(u32 frame) const {
        return reinterpret_cast<const AnimationFrameEntry*>(this + 1)[frame];
    }
    // The header of the frame's own bitmap block; null for a repeat or a frame
    // without image.
    const BitmapHeader* Frame(u32 frame) const {
        const AnimationFrameEntry& e = Entry(frame);
        if (e.offset == 0 || e.size == 0) return nullptr;
        return reinterpret_cast<const BitmapHeader*>(reinterpret_cast<const u8*>(this) + e.offset);
    }
};
#pragma pack(pop)

static_assert(sizeof(AnimationHeader) == kAnimationHeaderSize);
static_assert(sizeof(AnimationFrameEntry) == kAnimationEntrySize);

// Animation formats whose frames keep their rows in the shared pool.
constexpr u32 kAnimationPooled = 4;
constexpr u32 kAnimationPooled4Bit = 5;
constexpr u32 kAnimationPooledAlpha = 7;

// The resource converter for 'ANMC' and 'ANIM'. On success data is the animation
// block and size the end of its last frame (the pool is not counted). A frame kept
// "as stored" or a repeat of a frame that is not earlier gets no image; an entry
// whose tables, frames or pool do not fit gives an error and nothing stays allocated.
i16 ConvertAnimationResource(u32 type, u32 extension, File* file, u32 offset, u32* size, void** data);
