#pragma once
// A secondary buffer as the software mixer plays it. The controlling threads and the
// mixing thread share only atomics and the buffer's bytes:
// - cursor, play flags and a seek count live in one atomic word; control calls
//   change it with compare-and-swap, and the mixer publishes its new cursor with a
//   compare-and-swap (release) after it has read the bytes, dropping its update when
//   a control call came in between;
// - Unlock bumps a write count with release ordering and the mixer reads it with
//   acquire ordering before it reads the bytes.
// A writer only ever fills bytes the cursor has left, so the two never touch the same
// bytes at once.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class MixerBuffer : public AudioBuffer {
  public:
    static bool Accepts(const AudioFormat& format, std::uint32_t bytes);

    MixerBuffer(const AudioFormat& format, std::uint32_t bytes);

    AudioFormat Format() const override { return format_; }
    std::uint32_t Bytes() const override { return std::uint32_t(memory_.size()); }
    AudioResult Lock(std::uint32_t offset, std::uint32_t bytes, void** data, std::uint32_t* locked) override;
    AudioResult Unlock(void* data, std::uint32_t bytes) override;
    AudioResult Restore() override;
    AudioResult Play(bool looping) override;
    // Once it returns the mixer no longer reads the buffer, so all of it may be written.
    AudioResult Stop() override;
    std::uint32_t Status() const override;
    AudioResult GetPlayCursor(std::uint32_t* cursor) const override;
    AudioResult SetPosition(std::uint32_t offset) override;
    AudioResult SetVolume(std::int32_t volume) override;
    AudioResult SetPan(std::int32_t pan) override;
    AudioResult SetFrequency(std::uint32_t hertz) override;
    std::int32_t Volume() const override { return volume_.load(std::memory_order_relaxed); }
    std::int32_t Pan() const override { return pan_.load(std::memory_order_relaxed); }
    std::uint32_t Frequency() const override { return frequency_.load(std::memory_order_relaxed); }

    // The memory is gone until Restore (what a lost device buffer looks like).
    void MarkLost() { lost_.store(true, std::memory_order_relaxed); }

    // Mixing thread only: adds the next `frames` output frames, resampled to
    // outputRate, to mix (interleaved left/right).
    void MixInto(float* mix, std::uint32_t frames, std::uint32_t outputRate);

  protected:
    // The bytes the cursor moved over, in playing order (mixing thread).
    virtual void OnPlayed(const std::uint8_t* bytes, std::uint32_t count) { (void)bytes, (void)count; }

  private:
    // Cursor in the low 32 bits, seek count in the next 16, then the flags.
    static constexpr std::uint64_t kPlayingBit = std::uint64_t(1) << 48;
    static constexpr std::uint64_t kLoopingBit = std::uint64_t(1) << 49;
    static std::uint32_t CursorOf(std::uint64_t word) { return std::uint32_t(word); }
    static std::uint16_t SeekOf(std::uint64_t word) { return std::uint16_t(word >> 32); }
    static std::uint64_t Word(std::uint32_t cursor, std::uint16_t seek, std::uint64_t flags) {
        return std::uint64_t(cursor) | (std::uint64_t(seek) << 32) | flags;
    }
    template <class Change>
    void ChangeState(Change change);

    struct Step {
        std::uint32_t frame;     // the frame the cursor is on when the pass ends
        std::uint64_t advanced;  // frames moved over
        bool ended;
    };
    template <int Bits, int Channels>
    Step Resample(float* mix, std::uint32_t frames, std::uint32_t frame, std::uint32_t step, bool looping,
                  float leftGain, float rightGain);
    void ReportPlayed(std::uint32_t firstFrame, std::uint64_t frames);

    AudioFormat format_;
    std::uint32_t frameCount_;
    std::vector<std::uint8_t> memory_;
    std::atomic<std::uint64_t> state_{0};
    std::atomic<std::uint32_t> writes_{0};
    std::atomic<std::int32_t> volume_{kAudioVolumeMax};
    std::atomic<std::int32_t> pan_{kAudioPanCenter};
    std::atomic<std::uint32_t> frequency_;
    std::atomic<bool> lost_{false};
    std::atomic<bool> inMix_{false};  // a mixing pass is reading the buffer
    // The mixing thread's own.
    std::uint32_t fraction_ = 0;  // position between two frames, 16 bits
    std::uint16_t seenSeek_ = 0;
};

// Gain factor of a level in hundredths of a decibel; the minimum is silence.
float AudioGain(std::int32_t hundredthsDb);

}  // namespace platform
