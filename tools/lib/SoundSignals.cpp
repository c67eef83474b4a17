/*
 * Generates repeatable test sounds and measures how closely a decoded sound matches its source.
 * Both signals come from Generate, which calls a formula with the time and channel of each sample
 * and stores the clamped result. Calls run frame by frame with channel 0 first, an order the
 * speech formula needs because it carries its phase, noise and filter state from one call to the
 * next.
 */
#include "tools/lib/SoundSignals.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

i16 ToSample(double v) {
    long s = std::lround(v);
    return i16(s < -32768 ? -32768 : (s > 32767 ? 32767 : s));
}

// A small linear congruential generator so fixtures are the same on every machine.
class Noise {
  public:
    double Next() {
        // The state wraps modulo 2^32. Dropping the low 8 bits discards the least random part of
        // such a generator and leaves 24 bits, scaled to -1 up to but not including 1.
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

  private:
    u32 state_ = 12345;
};

template <class F>
PcmSound Generate(u32 frames, u32 rate, u16 channels, F&& value) {
    PcmSound s;
    s.channels = channels;
    s.sampleRate = rate;
    s.samples.resize(size_t(frames) * channels);
    for (u32 f = 0; f < frames; ++f) {
        // Channels are interleaved: in stereo, channel 1 of frame 3 is sample 7.
        for (u16 c = 0; c < channels; ++c) s.samples[size_t(f) * channels + c] = ToSample(value(double(f) / rate, c));
    }
    return s;
}

}  // namespace

PcmSound MakeToneSignal(u32 frames, u32 rate, u16 channels) {
    return Generate(frames, rate, channels, [](double t, u16 c) {
        double f0 = c ? 330.0 : 220.0;
        // Swings between 0.1 and 1.0 every two seconds. The harmonics add up to 1.75 at most, so
        // the peak stays within 21000 and never clips.
        double swell = 0.55 + 0.45 * std::sin(2 * kPi * 0.5 * t);
        double v =
            std::sin(2 * kPi * f0 * t) + 0.5 * std::sin(2 * kPi * 2 * f0 * t) + 0.25 * std::sin(2 * kPi * 3 * f0 * t);
        return 12000.0 * swell * v;
    });
}

PcmSound MakeSpeechSignal(u32 frames, u32 rate, u16 channels) {
    Noise noise;
    double phase = 0, r1[2] = {0, 0}, r2[2] = {0, 0};
    return Generate(frames, rate, channels, [&](double t, u16 c) {
        constexpr double kSyllable = 0.28;
        double within = std::fmod(t, kSyllable);
        double envelope = within < 0.22 ? std::sin(kPi * within / 0.22) : 0.0;
        double pitch = 140.0 + 30.0 * std::sin(2 * kPi * 1.3 * t);
        // Advances once a frame, not once a channel; otherwise stereo would double the pitch.
        if (c == 0) phase += pitch / rate;
        // A glottal pulse falls off by 12 dB an octave: a parabola over each period.
        double x = phase - std::floor(phase);
        // Runs from -1 at the period's ends to 0.5 in its middle and averages zero, so the buzz
        // adds no constant offset.
        double buzz = 6.0 * x * (1.0 - x) - 1.0;
        double hiss = within < 0.03 ? noise.Next() * 0.6 : noise.Next() * 0.02;
        // Two resonators whose centres move with the syllable.
        double in = buzz * envelope + hiss;
        double f1 = 500.0 + 300.0 * std::sin(2 * kPi * 3.0 * t), f2 = 1500.0 + 600.0 * std::cos(2 * kPi * 2.2 * t);
        double out = 0;
        for (int k = 0; k < 2; ++k) {
            double fc = k ? f2 : f1, q = 0.97;
            // The poles lie at radius q; below 1 the ringing dies away, and nearer 1 the resonance
            // sharpens.
            double a1 = 2 * q * std::cos(2 * kPi * fc / rate), a2 = -q * q;
            double y = in * (1 - q) + a1 * r1[k] + a2 * r2[k];
            r2[k] = r1[k];
            r1[k] = y;
            out += y;
        }
        return 3000.0 * out;
    });
}

double SignalToNoiseDb(const PcmSound& source, const PcmSound& decoded) {
    double signal = 0, noise = 0;
    // Only the common length is compared, so a decoder's extra samples at the end do not count as
    // noise.
    size_t n = source.samples.size() < decoded.samples.size() ? source.samples.size() : decoded.samples.size();
    for (size_t i = 0; i < n; ++i) {
        double s = source.samples[i], d = decoded.samples[i];
        signal += s * s;
        noise += (s - d) * (s - d);
    }
    // Avoids dividing by zero for identical sounds, and for empty ones. Otherwise a sample of 1000
    // decoded as 990 gives 1000000 / 100, or 40 dB.
    if (noise == 0) return 200.0;
    return 10.0 * std::log10(signal / noise);
}
