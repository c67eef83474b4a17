// Arbitrary bytes through the AIFF reader and the marker queries.
#include <cstddef>
#include <cstdint>

#include "engine/sound/SoundFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySoundInput input(data, u32(size));
    SoundFileInfo info;
    if (ReadSoundFile(input, SoundFileKind::kAiff, &info) != 0) return 0;
    if (u64(info.dataOffset) + info.LengthBytes() > size) __builtin_trap();  // samples promised past the file
    for (const SoundMarker& m : info.markers) {
        i16 volume = 0;
        ParseVolumeMarkName(m.name, m.nameLength, &volume);
    }
    return 0;
}
