/*
 * Decodes a complete sound from memory into interleaved PCM: ReadSoundFile parses the container,
 * then each block is decoded into its own slot of the output.
 */
#include "tools/lib/AfcFileDecoder.h"

#include "engine/sound/AfcCodec.h"
#include "engine/sound/SoundFileFormat.h"

i16 DecodeAfcFile(const std::vector<u8>& file, PcmSound* out) {
    MemorySoundInput input(file.data(), u32(file.size()));
    SoundFileInfo info;
    if (i16 err = ReadSoundFile(input, SoundFileKind::kAifc, &info)) return err;
    AfcCodeWidths widths;
    widths.Init(info.codec);
    out->channels = info.channels;
    out->sampleRate = info.sampleRate;
    // A short last block gets a full slot too, and the final resize cuts the surplus: 2500 frames
    // in three blocks start out as 3072.
    out->samples.assign(size_t(info.blocks.size()) * kAfcFramesPerBlock * info.channels, 0);
    const u8* coded = file.data() + info.dataOffset;
    AfcChannelState state[2];
    for (size_t b = 0; b < info.blocks.size(); ++b) {
        const AfcBlockRecord& block = info.blocks[b];
        DecodeAfcBlock(coded + block.offset, block.bits, block, info.channels, kAfcFramesPerBlock, info.codec, widths,
                       out->samples.data() + b * kAfcFramesPerBlock * info.channels, state);
    }
    out->samples.resize(size_t(info.frames) * info.channels);
    return 0;
}
