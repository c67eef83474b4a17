// Key maps ("KEYS") with arbitrary text: the map keeps what reads before the first
// error, and looking up any key under any modifiers stays inside it.
#include <cstdint>

#include "engine/core/KeyMap.h"
#include "fuzz/FuzzResourceInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    FuzzInputSource source(data, u32(size));
    KeyMap keys(FourCC("KEYS"), "Fuzz.txt");
    for (const KeyMapEntry& e : keys.Entries()) {
        if (e.count > KeyMapEntry::kMaxKeys) __builtin_trap();
        for (u32 i = 0; i < e.count; ++i) keys.Lookup(e.keys[i], e.values[i]);
    }
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) keys.Lookup(u16(data[i] | data[i + 1] << 8), data[i]);
    return 0;
}
