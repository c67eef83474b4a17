#pragma once
// The encoder of ".afc" sounds: 16-bit PCM into 1024-frame blocks of adaptive codes
// (widths 4 to 7 following the step index, an escape with the raw sample where no
// code comes close), inside an AIFC container with markers, a sustain loop and a
// table of mouth positions.
#include <vector>

#include "engine/sound/AfcCodec.h"
#include "tools/lib/PcmSound.h"
#include "tools/lib/SoundFileWriter.h"

struct AfcEncodeOptions {
    SoundFileExtras extras;
    bool hasTalkTable = false;
    std::vector<u8> talkTable;  // twelve mouth positions a second
};

// The coded part of a sound: the codec limits, a record per block and the codes.
struct AfcCodedSound {
    AfcCodecHeader header;
    std::vector<AfcBlockRecord> blocks;
    std::vector<u8> codes;
};

AfcCodedSound EncodeAfcBlocks(const PcmSound& sound);

// The whole file. The sound's rate is stored as it is; the reader knows 11025, 22050
// and 44100 Hz.
std::vector<u8> EncodeAfc(const PcmSound& sound, const AfcEncodeOptions& options);
