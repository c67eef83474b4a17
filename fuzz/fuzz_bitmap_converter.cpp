// Any bytes as a 'BMPX' or 'BMPC' entry: the converter gives 0 with a block whose
// pixels lie inside it, or an error; never a bad access.
#include "engine/resources/BitmapConverter.h"
#include "engine/resources/BitmapHeader.h"
#include "fuzz/FuzzConverterInput.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    const FuzzConversion c =
        FuzzConvert(data, size, FourCC("BMPX"), FourCC("BMPC"), FourCC(".bmc"), ConvertBitmapResource);
    if (!c.converted) return 0;
    const BitmapHeader& h = *static_cast<const BitmapHeader*>(c.block);
    if (c.type == FourCC("BMPX")) {
        Require(h.format == kBitmapPlain);
        volatile u32 sum = TouchPlainRows(h);
        (void)sum;
    } else {
        Require(h.format == kBitmapRowCodedWithTable || h.format == kBitmapRunLengthAlpha);
        Require(h.Pixels() == static_cast<const u8*>(c.block) + 36 + 4 * u64(h.pixels.height));
        Require(36 + 4 * u64(h.pixels.height) <= c.entrySize);
    }
    FuzzRelease(c.block);
    return 0;
}
