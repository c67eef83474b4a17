/*
 * Packs frames into one stored animation: a header, a table with one entry per frame, the frames'
 * blocks and, for pooled formats, the rows they share. PackAnimation writes zeros for values it
 * cannot know yet and patches them once the blocks are out; the pool encoders collect rows
 * meanwhile, which follow the last frame. ShareRepeatedFrames belongs before packing, since
 * PackAnimation itself compares no frames.
 */
#include "tools/lib/AnimationPacker.h"

#include "engine/core/ByteOrder.h"
#include "engine/resources/AnimationConverter.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/Rle4Encoder.h"
#include "tools/lib/RleEncoder.h"

namespace {
bool HasData(const AnimationFrameSpec& f) { return f.repeatOf < 0 && !f.noImage; }

bool IsPooledFrame(const AnimationFrameSpec& f) {
    return f.format == kBitmapRunLengthPooled || f.format == kBitmapRunLength4BitPooled ||
           f.format == kBitmapRunLengthAlphaPooled;
}

// The shared pool of whichever run-length format the frames use.
struct PoolEncoders {
    RlePoolEncoder rows8;
    Rle4PoolEncoder rows4;
    // Just one of the two pools is stored, so an animation must not mix 4-bit pooled frames with
    // 8-bit ones.
    const std::vector<u8>& Pool(u32 format) const {
        return format == kAnimationPooled4Bit ? rows4.Pool() : rows8.Pool();
    }
};

// Expects a pooled frame; any other format would come out as kAnimationPooled.
u32 AnimationFormatOf(const AnimationFrameSpec& f) {
    if (f.format == kBitmapRunLength4BitPooled) return kAnimationPooled4Bit;
    return f.format == kBitmapRunLengthAlphaPooled ? kAnimationPooledAlpha : kAnimationPooled;
}

bool PooledBlock(const AnimationFrameSpec& f, PoolEncoders& pool, std::vector<u8>& block, std::string& error) {
    RleEntryOptions options;
    options.alphaCodes = f.format == kBitmapRunLengthAlphaPooled;
    options.paletteId = f.paletteId;
    options.drawFlags = f.drawFlags;
    options.left = f.x;
    options.top = f.y;
    if (f.format == kBitmapRunLength4BitPooled) return pool.rows4.AddFrame(f.image, options, block, error);
    return pool.rows8.AddFrame(RlePicture{f.image, f.alpha}, options, block, error);
}

std::vector<u8> FrameBlock(const AnimationFrameSpec& f) {
    BitmapEntryOptions options;
    options.format = f.format;
    options.paletteId = f.paletteId;
    options.drawFlags = f.drawFlags;
    options.left = f.x;
    options.top = f.y;
    options.bottomUp = f.bottomUp;
    return EncodeBitmapEntry(f.image, options);
}
}  // namespace

PackedAnimation PackAnimation(const AnimationSpec& spec) {
    u32 n = u32(spec.frames.size());
    ByteWriter out;
    out.LE32(n);
    out.LE32(0);  // converted size, patched below
    out.LE16(u16(spec.x));
    out.LE16(u16(spec.y));
    out.LE32(0);  // frames hold their own rows
    out.LE32(0);
    out.LE32(0);
    // The header before the table is 24 bytes long, and the patches at 4, 12, 16 and 20 below
    // depend on the order of the writes above.
    size_t table = out.Size();
    out.Zeros(size_t(kAnimationEntrySize) * n);

    bool rowCoded = false;
    u32 poolFormat = 0;
    PoolEncoders pool;
    std::string error;
    u64 converted = out.Size();
    for (u32 i = 0; i < n; ++i) {
        const AnimationFrameSpec& f = spec.frames[i];
        size_t entry = table + size_t(kAnimationEntrySize) * i;
        if (f.repeatOf >= 0) {
            // A repeat leaves its first field 0 and puts the index of the shown frame in the
            // second, where other frames have their size.
            out.PatchLE32(entry + 4, u32(f.repeatOf));
            continue;
        }
        // Set before the noImage test, so a blank frame has an offset with size 0 and differs from
        // a repeat.
        out.PatchLE32(entry, u32(out.Size()));
        if (f.noImage) continue;
        std::vector<u8> block;
        if (IsPooledFrame(f)) {
            if (!PooledBlock(f, pool, block, error)) return {FourCC("ANMC"), {}, error};
            poolFormat = AnimationFormatOf(f);
        } else {
            block = FrameBlock(f);
        }
        out.PatchLE32(entry + 4, u32(block.size()));
        out.Bytes(block.data(), block.size());
        rowCoded |= f.format == 1;
        // Counts the size after loading: a row-coded frame of 10 by 4 adds its header and 40 pixel
        // bytes, whatever its coded length.
        converted += f.format == 1 ? kBitmapHeaderSize + u64(f.image.width) * f.image.height : block.size();
    }
    // Without pooled frames poolFormat stays 0, and so do the three pool fields of the header.
    if (poolFormat) {
        out.PatchLE32(12, poolFormat);
        out.PatchLE32(16, u32(out.Size()));
        const std::vector<u8>& rows = pool.Pool(poolFormat);
        out.PatchLE32(20, u32(rows.size()));
        converted += rows.size();
        out.Bytes(rows.data(), rows.size());
    }
    // With no row-coded frame nothing grows on loading, so the stored size is used as it is.
    out.PatchLE32(4, u32(rowCoded ? converted : out.Size()));
    return {rowCoded ? FourCC("ANIM") : FourCC("ANMC"), out.Data(), {}};
}

void ShareRepeatedFrames(AnimationSpec& spec) {
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        AnimationFrameSpec& f = spec.frames[i];
        if (!HasData(f)) continue;
        // Only earlier frames with an image of their own are candidates, so a repeat never points
        // to another repeat: of three equal frames, the second and third both name the first.
        for (size_t j = 0; j < i; ++j) {
            const AnimationFrameSpec& e = spec.frames[j];
            if (HasData(e) && e.x == f.x && e.y == f.y && e.format == f.format && e.paletteId == f.paletteId &&
                e.drawFlags == f.drawFlags && e.bottomUp == f.bottomUp && e.image.width == f.image.width &&
                e.image.pixels == f.image.pixels && e.alpha == f.alpha) {
                f.repeatOf = i32(j);
                break;
            }
        }
    }
}
