/*
 * ToBytes and FromBytes walk the same 44 words in the same order, so the caller's buffer must hold
 * 176 bytes and a change to one needs the other.
 */
#include "game/race/RAProgress.h"

#include "engine/core/ByteOrder.h"

void RAProgress::ToBytes(u8* out) const {
    for (u32 v : racesDone) {
        StoreLE32(out, v);
        out += 4;
    }
    for (u32 v : seeds) {
        StoreLE32(out, v);
        out += 4;
    }
}

void RAProgress::FromBytes(const u8* in) {
    for (u32& v : racesDone) {
        v = LoadLE32(in);
        in += 4;
    }
    for (u32& v : seeds) {
        v = LoadLE32(in);
        in += 4;
    }
}

u32 RAProgress::TotalDone() const {
    u32 sum = 0;
    for (u32 v : racesDone) sum += v;
    return sum;
}
