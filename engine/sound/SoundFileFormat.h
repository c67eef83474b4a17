#pragma once
// The "FORM" container of the two sound formats: plain AIFF and the compressed
// AIFC of ".afc" files. Every field is read big-endian and checked against the size
// of the stored file before it is used.
#include <vector>

#include "engine/core/Types.h"
#include "engine/resources/LibraryErrors.h"
#include "engine/sound/AfcCodec.h"
#include "engine/sound/SoundMarker.h"

// What a sound file that cannot be read answers, as for any resource of an unknown format.
constexpr i16 kSoundFileBadFormat = kErrFormatUnknown;

// Random-access view of one stored sound file.
class SoundFileInput {
  public:
    virtual ~SoundFileInput() = default;
    virtual u32 Size() const = 0;
    // Reads bytes at an offset from the start of the file; 0 or the read's error.
    virtual i16 ReadAt(u32 offset, void* dest, u32 bytes) = 0;
};

class MemorySoundInput : public SoundFileInput {
  public:
    MemorySoundInput(const void* data, u32 size) : data_(static_cast<const u8*>(data)), size_(data ? size : 0) {}
    u32 Size() const override { return size_; }
    i16 ReadAt(u32 offset, void* dest, u32 bytes) override;

  private:
    const u8* data_;
    u32 size_;
};

enum class SoundFileKind { kAiff, kAifc };

struct SoundFileInfo {
    u16 channels = 0;
    u32 frames = 0;
    u16 bitsPerSample = 0;
    u32 sampleRate = 22050;
    // AIFF: the first sample byte; AIFC: the first byte of the coded data.
    u32 dataOffset = 0;
    u32 dataBytes = 0;
    std::vector<SoundMarker> markers;
    // Sustain-loop marker ids of the instrument chunk; 0 when absent.
    u16 loopStartId = 0;
    u16 loopEndId = 0;
    // AIFC only.
    AfcCodecHeader codec;
    std::vector<AfcBlockRecord> blocks;
    bool hasTalkTable = false;
    std::vector<u8> talkTable;

    u32 BytesPerFrame() const { return u32((bitsPerSample + 7) / 8) * channels; }
    u32 LengthBytes() const { return frames * BytesPerFrame(); }
};

// The rate a stored sample rate stands for, by the low byte of its exponent.
u32 SampleRateFromExponent(u8 exponentLow);

// Reads the whole header: 0, kSoundFileBadFormat for anything that is not a sound of
// that kind or does not hold together, or the input's read error.
i16 ReadSoundFile(SoundFileInput& input, SoundFileKind kind, SoundFileInfo* info);
