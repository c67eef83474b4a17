/*
 * Holds one sound's samples and adds them, resampled, to a stereo float mix while other threads
 * may control playback. Play, Stop and SetPosition change a single atomic word that packs the byte
 * cursor, a seek count and the playing and looping flags. MixInto reads that word once, mixes from
 * its cursor, reports the frames used through OnPlayed, and writes the new cursor back only if the
 * word is unchanged. Volume, pan and frequency are separate atomics read on each playing pass. The
 * fraction between frames and the last seen seek count are touched by the mixing side alone.
 */
#include "platform/MixerBuffer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform {

namespace {

constexpr float kFractionScale = 1.0f / 65536.0f;

// Both widths come out on the 16-bit scale. An 8-bit sample is unsigned around 128, so 0 becomes
// -32768 and 255 becomes 32512; a 16-bit one is signed, low byte first.
template <int Bits>
float ReadSample(const std::uint8_t* p) {
    if constexpr (Bits == 8) {
        return float(int(p[0]) - 128) * 256.0f;
    } else {
        return float(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
    }
}

template <int Bits, int Channels>
void ReadFrame(const std::uint8_t* p, float* left, float* right) {
    *left = ReadSample<Bits>(p);
    *right = Channels == 2 ? ReadSample<Bits>(p + Bits / 8) : *left;
}

}  // namespace

// The input is in hundredths of a decibel, so -2000 is -20 dB and gives 10^-1 = 0.1. The minimum
// counts as full silence, and positive values never amplify.
float AudioGain(std::int32_t hundredthsDb) {
    if (hundredthsDb <= kAudioVolumeMin) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

// The constructor divides by the block size without checking, so a format should pass here first.
// A size that ends in a partial frame is refused.
bool MixerBuffer::Accepts(const AudioFormat& format, std::uint32_t bytes) {
    if (format.sampleRate < kAudioFrequencyMin || format.sampleRate > kAudioFrequencyMax) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    return bytes > 0 && bytes % format.BlockAlign() == 0;
}

MixerBuffer::MixerBuffer(const AudioFormat& format, std::uint32_t bytes)
    : format_(format),
      frameCount_(bytes / format.BlockAlign()),
      memory_(bytes, format.bitsPerSample == 8 ? 0x80 : 0),
      frequency_(format.sampleRate) {}

// A failed exchange reloads the word and calls the change again, so the change must depend on its
// argument alone. Sequential consistency matters for the handshake between Stop and MixInto.
template <class Change>
void MixerBuffer::ChangeState(Change change) {
    std::uint64_t word = state_.load(std::memory_order_acquire);
    while (!state_.compare_exchange_weak(word, change(word), std::memory_order_seq_cst)) {
    }
}

AudioResult MixerBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** data, std::uint32_t* locked) {
    *data = nullptr;
    *locked = 0;
    if (lost_.load(std::memory_order_relaxed)) return AudioResult::kBufferLost;
    // Subtracting instead of adding offset and bytes avoids overflow. A range past the end is
    // refused, not wrapped to the start.
    if (offset >= Bytes() || bytes == 0 || bytes > Bytes() - offset) return AudioResult::kInvalidParam;
    *data = memory_.data() + offset;
    *locked = bytes;
    return AudioResult::kOk;
}

AudioResult MixerBuffer::Unlock(void* data, std::uint32_t bytes) {
    auto* p = static_cast<std::uint8_t*>(data);
    if (!p || p < memory_.data() || bytes > std::uint32_t(memory_.data() + memory_.size() - p)) {
        return AudioResult::kInvalidParam;
    }
    // Publishes the caller's sample writes to the mixing thread; the acquire load in MixInto is
    // the other half.
    writes_.fetch_add(1, std::memory_order_release);
    return AudioResult::kOk;
}

AudioResult MixerBuffer::Restore() {
    lost_.store(false, std::memory_order_relaxed);
    return AudioResult::kOk;
}

AudioResult MixerBuffer::Play(bool looping) {
    const std::uint64_t flags = kPlayingBit | (looping ? kLoopingBit : 0);
    // The cursor is kept, so playing after Stop resumes there, and a call during playback only
    // changes the looping flag.
    ChangeState([flags](std::uint64_t w) { return Word(CursorOf(w), SeekOf(w), flags); });
    return AudioResult::kOk;
}

AudioResult MixerBuffer::Stop() {
    // The flags are cleared before inMix_ is read, while MixInto sets inMix_ before it reads the
    // flags. So either the pass sees the stop or this loop sees the pass. Calling Stop from
    // OnPlayed would wait forever on its own pass.
    ChangeState([](std::uint64_t w) { return Word(CursorOf(w), SeekOf(w), 0); });
    // Once stopped the buffer is the caller's: wait for a pass that saw it playing.
    while (inMix_.load(std::memory_order_seq_cst)) std::this_thread::yield();
    return AudioResult::kOk;
}

std::uint32_t MixerBuffer::Status() const {
    const std::uint64_t word = state_.load(std::memory_order_acquire);
    std::uint32_t status = 0;
    if (word & kPlayingBit) status |= kAudioStatusPlaying;
    if (word & kLoopingBit) status |= kAudioStatusLooping;
    return status;
}

AudioResult MixerBuffer::GetPlayCursor(std::uint32_t* cursor) const {
    *cursor = CursorOf(state_.load(std::memory_order_acquire));
    return AudioResult::kOk;
}

AudioResult MixerBuffer::SetPosition(std::uint32_t offset) {
    if (offset >= Bytes()) return AudioResult::kInvalidParam;
    // Rounds down to a whole frame: with 4-byte frames, offset 10 becomes 8.
    const std::uint32_t cursor = offset - offset % format_.BlockAlign();
    ChangeState([cursor](std::uint64_t w) {
        // The raised seek count changes the word even when the cursor stays the same, so a pass in
        // progress cannot overwrite the seek.
        return Word(cursor, std::uint16_t(SeekOf(w) + 1), w & (kPlayingBit | kLoopingBit));
    });
    return AudioResult::kOk;
}

AudioResult MixerBuffer::SetVolume(std::int32_t volume) {
    if (volume > kAudioVolumeMax || volume < kAudioVolumeMin) return AudioResult::kInvalidParam;
    volume_.store(volume, std::memory_order_relaxed);
    return AudioResult::kOk;
}

AudioResult MixerBuffer::SetPan(std::int32_t pan) {
    if (pan < kAudioPanLeft || pan > kAudioPanRight) return AudioResult::kInvalidParam;
    pan_.store(pan, std::memory_order_relaxed);
    return AudioResult::kOk;
}

AudioResult MixerBuffer::SetFrequency(std::uint32_t hertz) {
    if (hertz == 0) hertz = format_.sampleRate;  // back to the buffer's own rate
    if (hertz < kAudioFrequencyMin || hertz > kAudioFrequencyMax) return AudioResult::kInvalidParam;
    frequency_.store(hertz, std::memory_order_relaxed);
    return AudioResult::kOk;
}

// Interpolates linearly between neighbouring frames, with the position held as a frame index plus
// a 16-bit fraction. It adds to the mix without clipping, so several buffers can share it.
template <int Bits, int Channels>
MixerBuffer::Step MixerBuffer::Resample(float* mix, std::uint32_t frames, std::uint32_t frame, std::uint32_t step,
                                        bool looping, float leftGain, float rightGain) {
    constexpr std::uint32_t kBlock = Bits / 8 * Channels;
    const std::uint8_t* base = memory_.data();
    std::uint32_t fraction = fraction_;
    std::uint64_t advanced = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::uint32_t next = frame + 1;
        // The last frame blends into the first when looping, and otherwise holds its own value so
        // no read passes the end.
        if (next >= frameCount_) next = looping ? 0 : frame;
        float l0, r0, l1, r1;
        ReadFrame<Bits, Channels>(base + frame * kBlock, &l0, &r0);
        ReadFrame<Bits, Channels>(base + next * kBlock, &l1, &r1);
        const float t = float(fraction) * kFractionScale;
        mix[2 * i] += (l0 + (l1 - l0) * t) * leftGain;
        mix[2 * i + 1] += (r0 + (r1 - r0) * t) * rightGain;
        fraction += step;
        const std::uint32_t moved = fraction >> 16;
        fraction &= 0xFFFF;
        advanced += moved;
        frame += moved;
        if (frame >= frameCount_) {
            if (!looping) {
                fraction_ = 0;
                // Leaves out the frames stepped over past the end: with 100 frames, going from 98
                // by 3 reaches 101, and 3 - 1 = 2 were played.
                return {0, advanced - (frame - frameCount_), true};
            }
            // A modulo, because one step can exceed the length of a very short loop.
            frame %= frameCount_;
        }
    }
    fraction_ = fraction;
    return {frame, advanced, false};
}

void MixerBuffer::ReportPlayed(std::uint32_t firstFrame, std::uint64_t frames) {
    const std::uint32_t block = format_.BlockAlign();
    while (frames > 0) {
        // Splits the range where it wraps: 25 frames from frame 90 of 100 are reported as 10, then
        // 15.
        const std::uint32_t run = std::uint32_t(std::min<std::uint64_t>(frames, frameCount_ - firstFrame));
        OnPlayed(memory_.data() + std::size_t(firstFrame) * block, run * block);
        frames -= run;
        firstFrame = 0;
    }
}

void MixerBuffer::MixInto(float* mix, std::uint32_t frames, std::uint32_t outputRate) {
    inMix_.store(true, std::memory_order_seq_cst);
    std::uint64_t word = state_.load(std::memory_order_seq_cst);
    if (!(word & kPlayingBit) || frames == 0) {
        inMix_.store(false, std::memory_order_release);
        return;
    }
    writes_.load(std::memory_order_acquire);  // everything unlocked so far is visible
    // After a seek the old fraction belongs to another place, so playback starts exactly on the
    // new frame.
    if (SeekOf(word) != seenSeek_) {
        seenSeek_ = SeekOf(word);
        fraction_ = 0;
    }
    const bool looping = word & kLoopingBit;
    const std::uint32_t block = format_.BlockAlign();
    const std::uint32_t first = CursorOf(word) / block;
    // Source frames per output frame in 16.16 fixed point: 22050 Hz into 44100 Hz gives 32768,
    // half a frame.
    const std::uint32_t step =
        std::uint32_t((std::uint64_t(frequency_.load(std::memory_order_relaxed)) << 16) / outputRate);
    const float volume = AudioGain(volume_.load(std::memory_order_relaxed));
    const std::int32_t pan = pan_.load(std::memory_order_relaxed);
    // Pan only weakens the opposite side: 2000 leaves the right at full volume and cuts the left
    // to a tenth.
    const float left = volume * (pan > 0 ? AudioGain(-pan) : 1.0f);
    const float right = volume * (pan < 0 ? AudioGain(pan) : 1.0f);

    Step result;
    // Joins both format fields in one number, such as 8 * 10 + 2 = 82 for 8-bit stereo; 16-bit
    // stereo takes the default.
    const int kind = format_.bitsPerSample * 10 + format_.channels;
    switch (kind) {
        case 81:
            result = Resample<8, 1>(mix, frames, first, step, looping, left, right);
            break;
        case 82:
            result = Resample<8, 2>(mix, frames, first, step, looping, left, right);
            break;
        case 161:
            result = Resample<16, 1>(mix, frames, first, step, looping, left, right);
            break;
        default:
            result = Resample<16, 2>(mix, frames, first, step, looping, left, right);
            break;
    }
    ReportPlayed(first, result.advanced);

    // A finished sound is stopped and rewound, so the next Play starts from the beginning.
    const std::uint64_t next = result.ended
                                   ? Word(0, SeekOf(word), 0)
                                   : Word(result.frame * block, SeekOf(word), word & (kPlayingBit | kLoopingBit));
    // A control call in between wins; its change shows from the next pass.
    state_.compare_exchange_strong(word, next, std::memory_order_release, std::memory_order_relaxed);
    inMix_.store(false, std::memory_order_release);
}

}  // namespace platform
