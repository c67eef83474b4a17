#include "engine/resources/RowRle.h"

#include <algorithm>
#include <cstring>

namespace {
// Decodes one row; false when the code ends first (the row is then completed with 0).
bool UnpackRow(const u8*& code, const u8* end, u8* row, u32 width) {
    u32 done = 0;
    while (done < width) {
        if (code == end) {
            std::memset(row + done, 0, width - done);
            return false;
        }
        u8 control = *code++;
        u32 room = width - done;
        if (control == kRowCodeEndOfRow) {
            std::memset(row + done, 0, room);
            return true;
        }
        if (control <= kRowCodeRunMax) {
            if (code == end) continue;  // the next pass completes the row and fails
            std::memset(row + done, *code++, std::min<u32>(control + 1u, room));
            done += std::min<u32>(control + 1u, room);
            continue;
        }
        size_t count = size_t(control) - kRowCodeRunMax;
        size_t present = std::min<size_t>(count, size_t(end - code));
        size_t kept = std::min<size_t>(present, room);
        std::memcpy(row + done, code, kept);
        done += u32(kept);
        code += present;  // bytes past the row's end are consumed all the same
        if (present < count) {
            std::memset(row + done, 0, width - done);
            return false;
        }
    }
    return true;
}
}  // namespace

bool UnpackRunRows(const u8* code, const u8* end, const PixelBuffer& target) {
    bool complete = true;
    for (u32 y = 0; y < target.height; ++y) {
        u8* row = target.pixels + i64(y) * target.rowBytes;
        if (complete) {
            complete = UnpackRow(code, end, row, target.width);
        } else {
            std::memset(row, 0, target.width);
        }
    }
    return complete;
}
