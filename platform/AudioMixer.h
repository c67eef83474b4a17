#pragma once
// The software mixer behind both backends' sound devices: sums the playing buffers
// into interleaved 16-bit stereo at the output rate. It never waits and never
// allocates while mixing; the owner keeps Add, Remove and Mix from overlapping (the
// SDL backend through the audio device lock, the headless one with a mutex).
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/MixerBuffer.h"

namespace platform {

class AudioMixer {
  public:
    // maxFrames: the largest pass Mix is asked for without allocating.
    AudioMixer(std::uint32_t outputRate, std::uint32_t maxFrames);

    std::uint32_t OutputRate() const { return outputRate_; }

    void Add(MixerBuffer* buffer);
    void Remove(MixerBuffer* buffer);
    std::size_t BufferCount() const { return buffers_.size(); }

    // The output runs only while the primary buffer plays; stopped, Mix gives
    // silence and no buffer moves on.
    void SetRunning(bool running) { running_.store(running, std::memory_order_relaxed); }
    bool Running() const { return running_.load(std::memory_order_relaxed); }

    // Interleaved left/right samples for `frames` frames.
    void Mix(std::int16_t* out, std::uint32_t frames);

  private:
    std::uint32_t outputRate_;
    std::vector<MixerBuffer*> buffers_;
    std::vector<float> sum_;
    std::atomic<bool> running_{false};
};

}  // namespace platform
