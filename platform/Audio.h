#pragma once
// The sound device the engine is written against: one output in a fixed primary
// format and any number of secondary buffers that a software mixer plays into it.
// A secondary buffer is a block of PCM bytes in its own format, played once or in a
// loop from a play cursor, with volume, pan and frequency. Writers lock a byte range,
// fill it and unlock it; the mixer reads buffer memory on its own thread.
//
// Volumes are in hundredths of a decibel from 0 (full) down to kAudioVolumeMin
// (silence); pans from kAudioPanLeft to kAudioPanRight, a pan towards one side
// attenuating the other by that many hundredths of a decibel.
#include <cstdint>
#include <memory>

namespace platform {

struct AudioFormat {
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;  // 8: unsigned bytes; 16: signed little-endian words
    std::uint16_t channels = 2;        // 1 mono, 2 stereo (left first)

    std::uint32_t BlockAlign() const { return std::uint32_t(bitsPerSample) * channels / 8; }
    std::uint32_t BytesPerSecond() const { return BlockAlign() * sampleRate; }
    bool operator==(const AudioFormat&) const = default;
};

// The one format the output plays.
inline AudioFormat PrimaryAudioFormat() { return AudioFormat{22050, 16, 2}; }

constexpr std::int32_t kAudioVolumeMax = 0;
constexpr std::int32_t kAudioVolumeMin = -10000;
constexpr std::int32_t kAudioPanLeft = -10000;
constexpr std::int32_t kAudioPanCenter = 0;
constexpr std::int32_t kAudioPanRight = 10000;
constexpr std::uint32_t kAudioFrequencyMin = 100;
constexpr std::uint32_t kAudioFrequencyMax = 100000;

// Status bits of a secondary buffer.
constexpr std::uint32_t kAudioStatusPlaying = 0x1;
constexpr std::uint32_t kAudioStatusLooping = 0x4;

enum class AudioResult { kOk, kBufferLost, kInvalidCall, kInvalidParam, kFailed };

struct AudioCaps {
    bool primary16Bit = true;
    bool primaryStereo = true;
};

class AudioBuffer {
  public:
    virtual ~AudioBuffer() = default;

    virtual AudioFormat Format() const = 0;
    virtual std::uint32_t Bytes() const = 0;

    // A range inside the buffer (no wrap-around): *data and *locked give the writable
    // bytes. kBufferLost until Restore once the buffer's memory was lost.
    virtual AudioResult Lock(std::uint32_t offset, std::uint32_t bytes, void** data, std::uint32_t* locked) = 0;
    // Publishes what was written to the mixer.
    virtual AudioResult Unlock(void* data, std::uint32_t bytes) = 0;
    virtual AudioResult Restore() = 0;

    // A buffer played once stops at its end with its cursor back at 0.
    virtual AudioResult Play(bool looping) = 0;
    virtual AudioResult Stop() = 0;            // the cursor stays where it is
    virtual std::uint32_t Status() const = 0;  // kAudioStatus* bits
    // The byte offset of the next frame the mixer plays.
    virtual AudioResult GetPlayCursor(std::uint32_t* cursor) const = 0;
    virtual AudioResult SetPosition(std::uint32_t offset) = 0;

    virtual AudioResult SetVolume(std::int32_t volume) = 0;
    virtual AudioResult SetPan(std::int32_t pan) = 0;
    virtual AudioResult SetFrequency(std::uint32_t hertz) = 0;
    virtual std::int32_t Volume() const = 0;
    virtual std::int32_t Pan() const = 0;
    virtual std::uint32_t Frequency() const = 0;
};

// The output itself: it takes a format and runs while it plays.
class AudioPrimaryBuffer {
  public:
    virtual ~AudioPrimaryBuffer() = default;
    virtual AudioResult SetFormat(const AudioFormat& format) = 0;
    virtual AudioResult Play() = 0;  // always in a loop
    virtual AudioResult Stop() = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual AudioCaps GetCaps() const = 0;
    virtual std::unique_ptr<AudioPrimaryBuffer> CreatePrimaryBuffer() = 0;
    // Null for a format the mixer does not take (a rate outside kAudioFrequencyMin..Max,
    // other than 8 or 16 bits, mono or stereo) or a size that is not a whole number of
    // frames.
    virtual std::unique_ptr<AudioBuffer> CreateBuffer(const AudioFormat& format, std::uint32_t bytes) = 0;
};

}  // namespace platform
