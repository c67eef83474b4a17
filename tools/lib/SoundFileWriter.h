#pragma once
// Writing the "FORM" container shared by the AIFF and AIFC encoders: the common
// chunk, markers with their sustain loop, and chunk framing with even padding.
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Types.h"

struct SoundFileMarker {
    std::string name;
    u32 frame = 0;
};

// What a stored sound carries besides its samples.
struct SoundFileExtras {
    std::vector<SoundFileMarker> markers;
    bool hasLoop = false;
    u32 loopStart = 0;  // frames; the loop plays loopStart .. loopEnd
    u32 loopEnd = 0;
};

// Names of the markers written for the sustain loop.
extern const char kLoopStartMarkerName[];
extern const char kLoopEndMarkerName[];

class FormWriter {
  public:
    explicit FormWriter(u32 formType);
    void BeginChunk(u32 id);
    void EndChunk();  // sets the chunk's size and pads it to an even length
    ByteWriter& Out() { return out_; }
    std::vector<u8> Finish();

  private:
    ByteWriter out_;
    size_t chunkStart_ = 0;
};

// The rate as the ten-byte extended number of the common chunk.
void WriteExtendedRate(ByteWriter& out, u32 rate);

struct CommonChunk {
    u16 channels = 1;
    u32 frames = 0;
    u16 bits = 16;
    u32 rate = 22050;
    u32 compressionType = 0;  // AIFC only, with its name
    const char* compressionName = nullptr;
};
void WriteCommonChunk(FormWriter& form, const CommonChunk& comm);

// The marker chunk and, with a loop, the instrument chunk naming its markers. Plain
// markers are numbered from 1, volume marks from 1000, so that no volume mark can be
// taken for the start or end of the sound.
void WriteMarkerChunks(FormWriter& form, const SoundFileExtras& extras);
