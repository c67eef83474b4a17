// String lists ("STR#") with arbitrary bytes: every string handed out, in every form
// and into buffers of every size, must lie inside the resource with its NUL.
#include <cstdint>
#include <initializer_list>

#include "engine/core/StringList.h"
#include "fuzz/FuzzResourceInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FuzzInputSource source(data, u32(size));
    StringList list("Fuzz.str");
    const u32 count = list.Count();
    for (u32 i = 0; i < count + 2 && i < 4096; ++i) {
        const char* text = nullptr;
        if (list.GetStringPtr(u16(i), &text) == 0) TouchText(text);
        String s;
        if (list.GetString(u16(i), &s) == 0) TouchText(s.CStr());
        for (u32 bytes : {1u, 4u, 300u}) {
            char buffer[300];
            u32 length = 0;
            if (list.GetCString(u16(i), buffer, bytes) == 0) TouchText(buffer);
            if (list.GetCStringAndLength(u16(i), buffer, bytes, &length) == 0 && length >= bytes) __builtin_trap();
        }
    }
    return 0;
}
