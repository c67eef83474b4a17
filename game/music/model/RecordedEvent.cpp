/*
 * Converts recorder events to and from their 16-byte stored form and works out how many stored
 * events may be read. Bytes are placed one field at a time, so the layout does not depend on the
 * struct's padding or the machine's byte order.
 */
#include "game/music/model/RecordedEvent.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/ByteOrder.h"

namespace {

constexpr u32 kKindOffset = 0;
constexpr u32 kValueOffset = 1;
constexpr u32 kReservedOffset = 2;
constexpr u32 kReservedBytes = 6;
constexpr u32 kSecondsOffset = 8;

void StoreLE64(u8* p, u64 v) {
    StoreLE32(p, u32(v));
    StoreLE32(p + 4, u32(v >> 32));
}

u64 LoadLE64(const u8* p) { return u64(LoadLE32(p)) | (u64(LoadLE32(p + 4)) << 32); }

}  // namespace

void StoreRecordedEvent(u8* at, const RecordedEvent& event) {
    at[kKindOffset] = event.kind;
    at[kValueOffset] = event.value;
    std::memset(at + kReservedOffset, 0, kReservedBytes);
    // The double's bit pattern is stored, so the time comes back exactly, without rounding.
    StoreLE64(at + kSecondsOffset, std::bit_cast<u64>(event.seconds));
}

RecordedEvent LoadRecordedEvent(const u8* at) {
    RecordedEvent event;
    event.kind = at[kKindOffset];
    event.value = at[kValueOffset];
    event.seconds = std::bit_cast<double>(LoadLE64(at + kSecondsOffset));
    return event;
}

u32 UsableRecordedEvents(const u8* count, u32 countBytes, const u8* events, u32 eventBytes) {
    if (!count || countBytes < 4 || !events) return 0;
    // The division drops a partial event at the end: 40 bytes hold 2 events, even if the stored
    // count says 5.
    return std::min({LoadLE32(count), kMaxRecordedEvents, eventBytes / kRecordedEventBytes});
}
