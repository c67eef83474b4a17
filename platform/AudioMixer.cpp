/*
 * Sums the playing buffers in float and writes them out as 16-bit stereo. A request longer than
 * the scratch vector is mixed in several passes, each cleared first so that stopped output is
 * silence.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

AudioMixer::AudioMixer(std::uint32_t outputRate, std::uint32_t maxFrames)
    : outputRate_(outputRate), sum_(std::size_t(maxFrames) * 2) {}

void AudioMixer::Add(MixerBuffer* buffer) { buffers_.push_back(buffer); }

void AudioMixer::Remove(MixerBuffer* buffer) { std::erase(buffers_, buffer); }

void AudioMixer::Mix(std::int16_t* out, std::uint32_t frames) {
    while (frames > 0) {
        const std::uint32_t pass = std::min<std::uint32_t>(frames, std::uint32_t(sum_.size() / 2));
        std::fill(sum_.begin(), sum_.begin() + std::ptrdiff_t(pass) * 2, 0.0f);
        if (Running()) {
            for (MixerBuffer* buffer : buffers_) buffer->MixInto(sum_.data(), pass, outputRate_);
        }
        for (std::uint32_t i = 0; i < pass * 2; ++i) {
            // Clamping comes after the sum, so loud buffers flatten at the limits: 30000 + 10000
            // gives 32767.
            const float v = std::nearbyint(sum_[i]);
            out[i] = std::int16_t(std::clamp(v, -32768.0f, 32767.0f));
        }
        out += std::size_t(pass) * 2;
        frames -= pass;
    }
}

}  // namespace platform
