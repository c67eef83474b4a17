// Arbitrary AIFF files through the reader and the marker queries.
#include <cstddef>
#include <cstdint>

#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/SoundFileFormat.h"
#include "fuzz/FuzzSoundInput.h"
#include "fuzz/FuzzSoundWorld.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/SoundSignals.h"

namespace {

const std::vector<u8>& Base() {
    // Built on the first call and reused for every later input; FuzzSoundFile edits a copy, so one
    // run's changes don't carry into the next.
    static const std::vector<u8> base = [] {
        SoundFileExtras extras;
        extras.markers = {{"Hit", 5}, {"VOL:50", 0}};
        extras.hasLoop = true;
        extras.loopStart = 10;
        extras.loopEnd = 300;
        return EncodeAiff(MakeToneSignal(400, 11025, 2), extras, 8);
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u8> file = FuzzSoundFile(data, size, Base());
    SoundFileInfo info;
    if (!FuzzSoundWorld::ReadAndPlay<AIFFSoundFkt>(file, SoundFileKind::kAiff, &info)) return 0;
    // The offset is widened before the addition, so a sum beyond 32 bits cannot wrap to a small
    // number and pass. A refused file has already returned above as a normal outcome.
    if (u64(info.dataOffset) + info.LengthBytes() > file.size()) __builtin_trap();  // samples promised past the file
    return 0;
}
