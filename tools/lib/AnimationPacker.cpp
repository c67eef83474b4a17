#include "tools/lib/AnimationPacker.h"

#include "engine/core/ByteOrder.h"
#include "engine/resources/AnimationConverter.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/RleEncoder.h"

namespace {
bool HasData(const AnimationFrameSpec& f) { return f.repeatOf < 0 && !f.noImage; }

bool IsPooledFrame(const AnimationFrameSpec& f) {
    return f.format == kBitmapRunLengthPooled || f.format == kBitmapRunLengthAlphaPooled;
}

bool PooledBlock(const AnimationFrameSpec& f, RlePoolEncoder& pool, std::vector<u8>& block, std::string& error) {
    RleEntryOptions options;
    options.alphaCodes = f.format == kBitmapRunLengthAlphaPooled;
    options.paletteId = f.paletteId;
    options.drawFlags = f.drawFlags;
    options.left = f.x;
    options.top = f.y;
    return pool.AddFrame(RlePicture{f.image, f.alpha}, options, block, error);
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
    size_t table = out.Size();
    out.Zeros(size_t(kAnimationEntrySize) * n);

    bool rowCoded = false;
    u32 poolFormat = 0;
    RlePoolEncoder pool;
    std::string error;
    u64 converted = out.Size();
    for (u32 i = 0; i < n; ++i) {
        const AnimationFrameSpec& f = spec.frames[i];
        size_t entry = table + size_t(kAnimationEntrySize) * i;
        if (f.repeatOf >= 0) {
            out.PatchLE32(entry + 4, u32(f.repeatOf));
            continue;
        }
        out.PatchLE32(entry, u32(out.Size()));
        if (f.noImage) continue;
        std::vector<u8> block;
        if (IsPooledFrame(f)) {
            if (!PooledBlock(f, pool, block, error)) return {FourCC("ANMC"), {}, error};
            poolFormat = f.format == kBitmapRunLengthAlphaPooled ? kAnimationPooledAlpha : kAnimationPooled;
        } else {
            block = FrameBlock(f);
        }
        out.PatchLE32(entry + 4, u32(block.size()));
        out.Bytes(block.data(), block.size());
        rowCoded |= f.format == 1;
        converted += f.format == 1 ? kBitmapHeaderSize + u64(f.image.width) * f.image.height : block.size();
    }
    if (poolFormat) {
        out.PatchLE32(12, poolFormat);
        out.PatchLE32(16, u32(out.Size()));
        out.PatchLE32(20, u32(pool.Pool().size()));
        converted += pool.Pool().size();
        out.Bytes(pool.Pool().data(), pool.Pool().size());
    }
    out.PatchLE32(4, u32(rowCoded ? converted : out.Size()));
    return {rowCoded ? FourCC("ANIM") : FourCC("ANMC"), out.Data(), {}};
}

void ShareRepeatedFrames(AnimationSpec& spec) {
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        AnimationFrameSpec& f = spec.frames[i];
        if (!HasData(f)) continue;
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
