// Arbitrary ".afc" files through the reader and, when it accepts them, the block
// decoder and the marker queries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/AfcCodec.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundFileFormat.h"
#include "fuzz/FuzzSoundInput.h"
#include "fuzz/FuzzSoundWorld.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/SoundSignals.h"

namespace {

const std::vector<u8>& Base() {
    static const std::vector<u8> base = [] {
        AfcEncodeOptions options;
        options.extras.markers = {{"Intro", 0}, {"VOL:40", 10}, {"VOL: x", 900}};
        options.extras.hasLoop = true;
        options.extras.loopStart = 100;
        options.extras.loopEnd = 2000;
        options.hasTalkTable = true;
        options.talkTable = {0x12, 0x34, 0x56};
        return EncodeAfc(MakeSpeechSignal(2500, 22050, 2), options);
    }();
    return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u8> file = FuzzSoundFile(data, size, Base());
    SoundFileInfo info;
    if (!FuzzSoundWorld::ReadAndPlay<AfcSound>(file, SoundFileKind::kAifc, &info)) return 0;
    AfcCodeWidths widths;
    if (!widths.Init(info.codec)) __builtin_trap();  // the reader accepted limits the decoder cannot use
    // The codes are decoded from a copy exactly as long as the coded data, so that a
    // read past it is seen.
    std::vector<u8> coded(file.begin() + info.dataOffset, file.begin() + info.dataOffset + info.dataBytes);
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
