// Rectangle tables ("RECT") with arbitrary bytes: every record of the table, and any
// index past it, answers a rectangle of the table or nothing.
#include <cstdint>

#include "engine/core/RectTable.h"
#include "fuzz/FuzzResourceInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FuzzInputSource source(data, u32(size));
    RectTable table("Fuzz.rct");
    if (table.Count() != size / 8) __builtin_trap();  // a partial record at the end is left out
    for (u32 i = 0; i < table.Count() + 2; ++i) {
        const Rect* r = table.GetRect(i);
        if (!r && table.Count() != 0) __builtin_trap();
        if (r) Touch(reinterpret_cast<const u8*>(r), sizeof *r);
    }
    return 0;
}
