/*
 * Turns each twelfth of a second of sound into one byte from its level and its sign changes, with
 * the channels averaged first. No frames or no sample rate gives an empty result.
 */
#include "tools/lib/LipsAnalyzer.h"

#include <cmath>

namespace {

// Loudness from -48 dB (closed) to full scale (wide open) over the nibble's range.
constexpr double kQuietDb = -48.0;
// A crossing on every other sample is treated as the widest mouth.
constexpr double kWidestCrossingRate = 0.5;

u8 Nibble(double x) {
    long v = std::lround(x * 15.0);
    return u8(v < 0 ? 0 : (v > 15 ? 15 : v));
}

}  // namespace

std::vector<u8> AnalyzeLips(const PcmSound& sound) {
    std::vector<u8> lips;
    u32 frames = sound.Frames();
    if (frames == 0 || sound.sampleRate == 0) return lips;
    // Rounded up, so a partial last window still gets a byte: 22051 frames at 22050 Hz give 13.
    u32 count = u32((u64(frames) * kLipsPerSecond + sound.sampleRate - 1) / sound.sampleRate);
    for (u32 k = 0; k < count; ++k) {
        u32 first = u32(u64(k) * sound.sampleRate / kLipsPerSecond);
        u32 end = u32(u64(k + 1) * sound.sampleRate / kLipsPerSecond);
        if (end > frames) end = frames;
        double energy = 0;
        u32 crossings = 0;
        int previous = 0;
        for (u32 f = first; f < end; ++f) {
            int mono = 0;
            for (u16 c = 0; c < sound.channels; ++c) mono += sound.samples[size_t(f) * sound.channels + c];
            mono /= sound.channels;
            energy += double(mono) * mono;
            if (f > first && ((mono < 0) != (previous < 0))) ++crossings;
            previous = mono;
        }
        u32 n = end > first ? end - first : 1;
        double rms = std::sqrt(energy / n);
        // This also keeps zero away from the logarithm.
        if (rms < 1.0) {
            lips.push_back(0);
            continue;
        }
        double db = 20.0 * std::log10(rms / 32768.0);
        // An rms of 3276.8 is -20 dB, so 28 / 48 of the range gives 9; crossings on a quarter of
        // the samples give 8, and the byte is 0x98.
        u8 high = Nibble((db - kQuietDb) / -kQuietDb);
        u8 low = high ? Nibble(double(crossings) / n / kWidestCrossingRate) : 0;
        lips.push_back(u8(high << 4 | low));
    }
    return lips;
}
