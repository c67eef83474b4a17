// Arbitrary bytes through the ".afc" reader and, when it accepts them, the block
// decoder and the marker queries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/AfcCodec.h"
#include "engine/sound/SoundFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySoundInput input(data, u32(size));
    SoundFileInfo info;
    if (ReadSoundFile(input, SoundFileKind::kAifc, &info) != 0) return 0;
    for (const SoundMarker& m : info.markers) {
        i16 volume = 0;
        ParseVolumeMarkName(m.name, m.nameLength, &volume);
    }
    AfcCodeWidths widths;
    if (!widths.Init(info.codec)) __builtin_trap();  // the reader accepted limits the decoder cannot use
    // The codes are read from a copy as long as the coded data, as the sound does,
    // so that any read past it is seen.
    std::vector<u8> coded(data + info.dataOffset, data + info.dataOffset + info.dataBytes);
    std::vector<i16> pcm(kAfcFramesPerBlock * 2);
    AfcChannelState state[2];
    size_t blocks = info.blocks.size() < 64 ? info.blocks.size() : 64;
    for (size_t b = 0; b < blocks; ++b) {
        const AfcBlockRecord& block = info.blocks[b];
        DecodeAfcBlock(coded.data() + block.offset, block.bits, block, info.channels, kAfcFramesPerBlock, info.codec,
                       widths, pcm.data(), state);
    }
    return 0;
}
