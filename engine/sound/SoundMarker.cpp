/*
 * Recognises a volume mark by its name and reads the percentage after the colon, with every access
 * bounded by the given length.
 */
#include "engine/sound/SoundMarker.h"

#include "engine/core/SystemUtil.h"

namespace {

bool IsBlank(char c) { return c == '\t' || c == '\f' || c == '\r' || c == ' '; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

bool ParseVolumeMarkName(const char* name, u32 length, i16* volume) {
    if (length < 5 || Upper(name[0]) != 'V' || Upper(name[1]) != 'O' || Upper(name[2]) != 'L') return false;
    // Without a result pointer the prefix and length decide alone, so "VOLUME" passes here but
    // fails once a value is asked for.
    if (!volume) return true;
    *volume = 100;
    u32 i = 3;
    while (i < length && name[i] != ':') ++i;
    if (i == length) return false;
    ++i;
    while (i < length && IsBlank(name[i])) ++i;
    if (i == length || name[i] < '0' || name[i] > '9') {
        DebugPrintf("Invalid volume mark value declared!!!!\n");
        return false;
    }
    u32 value = 0;
    for (; i < length && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + u32(name[i] - '0');
        // Held at each digit, so a long number cannot overflow.
        if (value > 100) value = 100;  // a volume is 0..100; larger values mean full volume
    }
    *volume = i16(value);
    return true;
}
