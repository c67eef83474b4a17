/*
 * Reads a rectangle resource into an array the table owns, so lookups need no resource afterwards.
 */
#include "engine/core/RectTable.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"

RectTable::RectTable(const char* name) {
    void* data = nullptr;
    u32 size = 0;
    if (GetAppResource(FourCC("RECT"), name, &data) != 0) return;
    GetResourceInfo(data, nullptr, nullptr, 0, &size);
    // Whole records only: 20 bytes give two rectangles, and the last 4 bytes stay unread.
    count_ = size / 8;
    if (count_) rects_ = std::make_unique<Rect[]>(count_);
    ByteReader in(data, size);
    for (u32 i = 0; i < count_; ++i) {
        u16 l = 0, t = 0, r = 0, b = 0;
        in.LE16(l), in.LE16(t), in.LE16(r), in.LE16(b);
        // The cast back to i16 restores negative coordinates: 0xFFFF becomes -1.
        rects_[i] = Rect{i16(l), i16(t), i16(r), i16(b)};
    }
    ReleaseResource(data);
}

const Rect* RectTable::GetRect(u32 index) const {
    if (count_ == 0) return nullptr;
    return &rects_[index < count_ ? index : 0];
}
