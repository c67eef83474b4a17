/*
 * Sounds are computed sample by sample as doubles, then clamped and rounded to 16 bits. Clicks and
 * tunes are built on the plain tone: a click mixes noise into one, a tune joins tones and rests
 * end to end.
 */
#include "tools/data/lib/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/data/lib/Seed.h"

namespace {

// The fraction of a frame is dropped, and a negative length gives no frames.
u32 FramesOf(double seconds) { return u32(std::max(0.0, seconds) * kSynthRate); }

i16 ToSample(double v) { return i16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

// Rises over 5 ms, then falls off exponentially to about -40 dB at the end.
double Envelope(u32 i, u32 frames) {
    const double attack = std::min(1.0, double(i) / (0.005 * kSynthRate));
    return attack * std::exp(-4.6 * double(i) / std::max<u32>(1, frames));
}

}  // namespace

PcmSound SynthTone(double frequency, double seconds, double volume) {
    PcmSound sound;
    sound.sampleRate = kSynthRate;
    const u32 frames = FramesOf(seconds);
    sound.samples.resize(frames);
    const double step = 2.0 * std::numbers::pi * frequency / kSynthRate;
    for (u32 i = 0; i < frames; ++i) {
        const double phase = step * i;
        const double wave = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        // 1.4 is the sum of the three partials' weights (1 + 0.3 + 0.1), so the wave cannot exceed
        // `volume`.
        sound.samples[i] = ToSample(volume * Envelope(i, frames) * wave / 1.4);
    }
    return sound;
}

PcmSound SynthClick(std::string_view name, double seconds) {
    SeededRandom random(name);
    // The pitch, 400 to 1200 Hz, is the first draw and the noise takes the later ones; reordering
    // the draws would change every click.
    PcmSound sound = SynthTone(400.0 + random.Between(0, 800), seconds, 0.3);
    for (u32 i = 0; i < sound.samples.size(); ++i) {
        // The noise fades over a quarter of the tone: 0.08 s is 1764 frames, so the noise is down
        // to 1% near frame 442.
        const double noise = (random.Unit() * 2.0 - 1.0) * 0.4 * Envelope(i, u32(sound.samples.size() / 4 + 1));
        sound.samples[i] = ToSample(sound.samples[i] / 32767.0 + noise);
    }
    return sound;
}

PcmSound SynthSilence(double seconds) {
    PcmSound sound;
    sound.sampleRate = kSynthRate;
    sound.samples.assign(FramesOf(seconds), 0);
    return sound;
}

PcmSound SynthTune(const std::vector<Note>& notes, double volume) {
    // Starting from an empty silence sets the sample rate, since Append copies samples only.
    PcmSound tune = SynthSilence(0);
    for (const Note& n : notes)
        Append(tune, n.frequency > 0 ? SynthTone(n.frequency, n.seconds, volume) : SynthSilence(n.seconds));
    return tune;
}

void Append(PcmSound& a, const PcmSound& b) { a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end()); }
