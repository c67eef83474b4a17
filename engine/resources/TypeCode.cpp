/*
 * Folds type codes byte by byte and cuts extension codes out of resource names, unfolded, so
 * callers fold before comparing.
 */
#include "engine/resources/TypeCode.h"

#include <cstring>

#include "engine/core/UpperCase.h"

u32 FoldTypeCode(u32 code) {
    u32 folded = 0;
    for (int shift = 24; shift >= 0; shift -= 8) folded |= u32(UpperCaseTable[(code >> shift) & 0xFF]) << shift;
    return folded;
}

u32 ExtensionCode(const char* name, size_t length) {
    // For "a.b.c" the search starts at index 1 and the code is 0x2E622E63, both points included.
    size_t from = length > 4 ? length - 4 : 0;
    for (size_t i = from; i < length; ++i) {
        if (name[i] != '.') continue;
        u32 code = 0;
        for (size_t k = 0; k < 4; ++k) {
            u8 c = i + k < length ? u8(name[i + k]) : 0;
            code |= u32(c) << (24 - 8 * k);
        }
        return code;
    }
    return 0;
}

u32 ExtensionCode(const char* name) { return ExtensionCode(name, std::strlen(name)); }
