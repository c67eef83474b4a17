/*
 * Reads the stored colour bytes into a temporary buffer and expands them into a new resource
 * block. Once the buffer exists, the steps share one running error code: after the first failure
 * the later ones are skipped, and control still reaches the single release of the buffer. The
 * output pointer stays null until everything has succeeded.
 */
#include "engine/display/PaletteConverter.h"

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/resources/File.h"
#include "engine/resources/LibraryErrors.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TypeCode.h"

namespace {
constexpr i16 kErrNotAPaletteFile = -9999;
}

i16 ConvertPaletteResource(u32 type, u32 extension, File* file, u32 offset, u32* size, void** data) {
    *data = nullptr;
    if (FoldTypeCode(type) != FourCC("PALX")) return kErrFormatUnknown;
    const u32 ext = FoldTypeCode(extension);
    if (ext != FourCC(".PAL") && ext != FourCC(".ACT")) return kErrNotAPaletteFile;
    if (!gDefaultAllocator) return kErrNoMemory;

    // The size comes in as the byte count in the file and changes to the block's byte count on
    // success only.
    const u32 stored = *size;
    void* raw = nullptr;
    if (i16 error = gDefaultAllocator->Allocate(stored, &raw)) return error;
    const u8* triples = static_cast<const u8*>(raw);
    i16 result = file->SetPosition(i32(offset), File::kFromStart);
    if (result == 0) result = file->Read(raw, stored);
    // A trailing partial triple is dropped: 770 bytes give 256 entries, a block of 1024 bytes.
    const u32 count = stored / 3;
    void* block = nullptr;
    if (result == 0) result = NewResourceBlock(4 * count, &block);
    if (result == 0) {
        u8* out = static_cast<u8*>(block);
        for (u32 i = 0; i < count; ++i) {
            out[4 * i] = triples[3 * i];
            out[4 * i + 1] = triples[3 * i + 1];
            out[4 * i + 2] = triples[3 * i + 2];
            out[4 * i + 3] = 0;
        }
        *size = 4 * count;
        *data = block;
    }
    MemFree(raw);
    return result;
}

void RegisterPaletteConverters(ResourceManager& manager) {
    manager.RegisterConverter(FourCC("PALX"), FourCC(".pal"), ConvertPaletteResource);
    manager.RegisterConverter(FourCC("PALX"), FourCC(".act"), ConvertPaletteResource);
}
