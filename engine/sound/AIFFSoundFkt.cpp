/*
 * Reads AIFF sounds through the marked-sound base and converts the delivered bytes in place.
 */
#include "engine/sound/AIFFSoundFkt.h"

AIFFSoundFkt::AIFFSoundFkt(u16 soundId, u32 type, const char* name, u32 bufferBytes)
    : MarkedSoundFkt(soundId, type, name, bufferBytes) {}

i16 AIFFSoundFkt::ReadHeader() {
    SoundFileInfo info;
    return ReadContainer(SoundFileKind::kAiff, &info);
}

bool AIFFSoundFkt::Read(void* dest, u32* bytes, i16* markCount, SoundMark* marks) {
    bool all = MarkedSoundFkt::Read(dest, bytes, markCount, marks);
    u8* p = static_cast<u8*>(dest);
    if (bitsPerSample == 8) {
        // Flipping the top bit maps signed to unsigned: -128 (0x80) becomes 0 and 0 becomes 0x80.
        for (u32 i = 0; i < *bytes; ++i) p[i] ^= 0x80;
    } else {
        // An odd last byte has no partner and stays unswapped.
        for (u32 i = 0; i + 1 < *bytes; i += 2) {
            u8 high = p[i];
            p[i] = p[i + 1];
            p[i + 1] = high;
        }
    }
    return all;
}
